/*
 * Serves prepared HTTP answers over real loopback sockets, so that client code can be tested
 * against delays, cut bodies and refused connections. An acceptor thread gives each connection a
 * thread of its own, which reads one request, records it, picks a reply and sends it. One mutex
 * guards the routes, the recorded requests, the stop flag and the growing list of threads, and it
 * is not held while bytes are sent. Stopping sets the flag first, then wakes the sleeping answers
 * and the acceptor, and joins the acceptor before the connection threads.
 */
#include "tests/support/http_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace testsupport {

namespace {

// Binds a TCP socket to 127.0.0.1 on an ephemeral port; returns the socket and sets `port`.
int bindLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("test server: socket() failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, so tests running side by side cannot collide;
    // getsockname() below reads back which one it chose.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("test server: bind() failed");
    }
    port = ntohs(address.sin_port);
    return fd;
}

std::string lower(std::string text) {
    // The unsigned char parameter matters: tolower() is undefined for negative values, which a
    // plain char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

void sendAll(int connection, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would end the whole test process. A send may take only part of the bytes, hence
        // the loop.
        ssize_t n = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;  // the client has gone (it timed out)
        sent += static_cast<size_t>(n);
    }
}

std::string statusLine(int status) {
    const char* reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Status";
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
}

// A head announcing `length` body bytes, then `sent` (all of them, or fewer for a cut answer).
void respond(int connection, int status, std::size_t length, const std::string& sent) {
    sendAll(connection, statusLine(status) + "Content-Length: " + std::to_string(length) +
                            "\r\nConnection: close\r\n\r\n" + sent);
}

std::string hex(std::size_t n) {
    char digits[32];
    // Chunk sizes are written in hexadecimal without a prefix: 26 gives "1a".
    std::snprintf(digits, sizeof digits, "%zx", n);
    return digits;
}

// Reads one request: the head up to the blank line, then Content-Length bytes of body.
bool readRequest(int connection, HttpTestServer::Received& request) {
    std::string data;
    char buffer[4096];
    size_t headEnd;
    // The search covers all the data so far, because the blank line may be split between two
    // reads.
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        data.append(buffer, static_cast<size_t>(n));
    }
    size_t lineEnd = data.find("\r\n");
    std::string requestLine = data.substr(0, lineEnd);
    size_t space1 = requestLine.find(' ');
    // For "GET /echo HTTP/1.1" the spaces are at 3 and 9, so the path is the 5 characters from 4.
    // With no space at all, npos + 1 wraps to 0 and this search fails too, which the check below
    // catches.
    size_t space2 = requestLine.find(' ', space1 + 1);
    if (space1 == std::string::npos || space2 == std::string::npos) return false;
    request.method = requestLine.substr(0, space1);
    request.path = requestLine.substr(space1 + 1, space2 - space1 - 1);

    size_t contentLength = 0;
    // headEnd is where the last header line's own line break starts, so each search for a line end
    // succeeds; a request without headers has lineEnd equal to headEnd and skips the loop.
    for (size_t at = lineEnd + 2; at < headEnd;) {
        size_t end = data.find("\r\n", at);
        std::string line = data.substr(at, end - at);
        size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string name = lower(line.substr(0, colon));
            size_t valueStart = line.find_first_not_of(' ', colon + 1);
            std::string value = valueStart == std::string::npos ? "" : line.substr(valueStart);
            if (name == "content-length") contentLength = std::strtoul(value.c_str(), nullptr, 10);
            request.headers.emplace_back(name, value);
        }
        at = end + 2;
    }
    // The reads for the head may have taken some of the body already, so only the remainder is
    // awaited. Without a Content-Length nothing more is read.
    request.body = data.substr(headEnd + 4);
    while (request.body.size() < contentLength) {
        ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        request.body.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

HttpTestServer::HttpTestServer(int slowDelaySeconds) : slowDelaySeconds_(slowDelaySeconds) {
    listener_ = bindLoopback(port_);
    // The destructor does not run when a constructor throws, so the socket has to be closed here.
    if (::listen(listener_, 16) != 0) {
        ::close(listener_);
        throw std::runtime_error("test server: listen() failed");
    }
    // The thread starts last, once the socket it accepts on is listening.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

HttpTestServer::~HttpTestServer() {
    {
        // Setting the flag under the mutex keeps a delayed answer from testing it just before the
        // change and then sleeping through the notification.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    ::shutdown(listener_, SHUT_RDWR);  // wakes the blocked accept()
    // Only the acceptor adds to connections_, so after this join the list can be walked without
    // the lock.
    acceptor_.join();
    ::close(listener_);
    for (std::thread& connection : connections_) connection.join();
}

std::string HttpTestServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void HttpTestServer::route(const std::string& path, Reply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = std::move(reply);
}

std::vector<HttpTestServer::Received> HttpTestServer::received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

void HttpTestServer::acceptLoop() {
    for (;;) {
        int connection = ::accept(listener_, nullptr, nullptr);
        // The lock is taken after accept() returns, so waiting for a client does not block route()
        // or received(). A connection that arrives during the stop is closed unanswered.
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) {
            if (connection >= 0) ::close(connection);
            return;
        }
        if (connection < 0) continue;
        connections_.emplace_back([this, connection] { serve(connection); });
    }
}

void HttpTestServer::serve(int connection) {
    Received request;
    // A request that breaks off early is neither recorded nor answered; its connection is just
    // closed.
    if (readRequest(connection, request)) {
        Reply reply;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Recording comes before answering, so a test that has its reply will find the request
            // in received().
            received_.push_back(request);
            // Set routes are looked up first and can therefore replace /echo and /slow. The reply
            // is copied, so a later route() call cannot change it while it is being sent.
            auto routed = routes_.find(request.path);
            if (routed != routes_.end()) {
                reply = routed->second;
            } else if (request.path == "/echo") {
                reply.body = request.method + "\n" + request.body;
            } else if (request.path == "/slow") {
                reply.body = "late";
                reply.delaySeconds = slowDelaySeconds_;
            } else {
                reply.status = 404;
                reply.body = "not found";
            }
        }
        answer(connection, reply);
    }
    ::close(connection);
}

void HttpTestServer::answer(int connection, const Reply& reply) {
    if (reply.delaySeconds > 0) {
        std::unique_lock<std::mutex> lock(mutex_);
        stopped_.wait_for(lock, std::chrono::duration<double>(reply.delaySeconds),
                          [this] { return stopping_; });
        // A stop during the delay sends nothing, and serve() then closes the connection.
        if (stopping_) return;
    }
    // With the body "hello" and sentBytes 2, shortOfLength announces 5 bytes and sends "he", while
    // chunkedThenClosed sends one chunk of 2 and no last chunk. A count beyond the body's size
    // sends all of it.
    const std::string sent = reply.body.substr(0, reply.sentBytes);
    switch (reply.cut) {
        case Reply::Cut::none:
            respond(connection, reply.status, reply.body.size(), reply.body);
            break;
        case Reply::Cut::shortOfLength:
            respond(connection, reply.status, reply.body.size(), sent);
            break;
        case Reply::Cut::chunkedThenClosed:
            // An empty part is sent as no chunk at all, because a chunk of size 0 marks the end of
            // a chunked body and the cut answer would begin to look complete.
            sendAll(connection, statusLine(reply.status) +
                                    "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n" +
                                    (sent.empty() ? "" : hex(sent.size()) + "\r\n" + sent + "\r\n"));
            break;
    }
}

RefusingPort::RefusingPort() {
    socket_ = bindLoopback(port_);
}

RefusingPort::~RefusingPort() {
    ::close(socket_);
}

std::string RefusingPort::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace testsupport
