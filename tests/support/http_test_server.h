#pragma once

#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

// A small HTTP/1.1 server on 127.0.0.1 with an ephemeral port, answering each connection on its
// own thread (one request per connection). Routes, by the request's whole path (query included):
//   those set with `route`, answered as their Reply says
//   /echo   200, body = the request's method, a newline, then the request body byte for byte
//   /slow   200 "late", but only after `slowDelaySeconds` (cut short when the server stops)
//   other   404 "not found"
class HttpTestServer {
public:
    // How a route answers.
    struct Reply {
        // How an answer can break off: after `sentBytes` of the body the connection closes, either
        // short of the Content-Length it announced, or in a chunked body before its last chunk.
        enum class Cut { none, shortOfLength, chunkedThenClosed };

        int status = 200;
        std::string body;
        // Waits this long before answering (cut short when the server stops).
        double delaySeconds = 0;
        Cut cut = Cut::none;
        std::size_t sentBytes = 0;
    };

    struct Received {
        std::string method;
        std::string path;
        std::vector<std::pair<std::string, std::string>> headers;  // names lower-cased
        std::string body;
    };

    explicit HttpTestServer(int slowDelaySeconds = 10);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    // Answers `path` (query included) with `reply` from now on.
    void route(const std::string& path, Reply reply);

    int port() const { return port_; }
    std::string url(const std::string& path) const;
    // Every request received so far, in arrival order.
    std::vector<Received> received() const;

private:
    void acceptLoop();
    void serve(int connection);
    void answer(int connection, const Reply& reply);

    int listener_ = -1;
    int port_ = 0;
    int slowDelaySeconds_;
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::vector<std::thread> connections_;
    std::vector<Received> received_;
    std::map<std::string, Reply> routes_;
};

// A loopback port that refuses connections: bound, so nothing else takes it, but not listening.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const;

private:
    int socket_ = -1;
    int port_ = 0;
};

}  // namespace testsupport
