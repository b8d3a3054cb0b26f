#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "engine/base/log.h"
#include "engine/base/task_queue.h"

namespace engine {

const char* methodName(HttpRequest::Method method) {
    return method == HttpRequest::Method::Post ? "POST" : "GET";
}

HttpResponse::HttpResponse(HttpRequest* request, bool succeeded, long responseCode, std::vector<char> body,
                           std::string errorText)
    : request_(request),
      succeeded_(succeeded),
      responseCode_(responseCode),
      body_(std::move(body)),
      errorText_(std::move(errorText)) {}

namespace {

struct ReceivedBody {
    std::vector<char> bytes;
    std::size_t limit;
    bool tooLong = false;
};

// An answer past the request's limit stops the transfer (a short count makes libcurl fail it).
size_t appendBody(char* data, size_t size, size_t count, void* received) {
    auto* body = static_cast<ReceivedBody*>(received);
    size_t n = size * count;
    if (n > body->limit - body->bytes.size()) {
        body->tooLong = true;
        return 0;
    }
    body->bytes.insert(body->bytes.end(), data, data + n);
    return n;
}

// Called by libcurl while a transfer runs; a non-zero answer aborts it.
int abortWhenAsked(void* abort, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(abort)->load() ? 1 : 0;
}

// libcurl's messages tell how long a transfer ran ("... after 12 ms: ...", "timed out after 300
// milliseconds"); that time differs from run to run and would make a scripted run's event log differ
// too, so the phrase is taken out and the rest of the message kept.
std::string withoutElapsedTime(std::string text) {
    const std::string marker = " after ";
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
        std::size_t end = at + marker.size();
        std::size_t digits = end;
        while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
        if (digits == end) continue;
        for (const char* unit : {" milliseconds", " ms"}) {
            if (text.compare(digits, std::char_traits<char>::length(unit), unit) == 0) {
                text.erase(at, digits + std::char_traits<char>::length(unit) - at);
                break;
            }
        }
    }
    return text;
}

RefPtr<HttpResponse> failure(HttpRequest* request, std::string errorText) {
    return RefPtr<HttpResponse>::adopt(new HttpResponse(request, false, 0, {}, std::move(errorText)));
}

// The host part of an http or https address as libcurl reads it (IPv6 in brackets, lower case);
// empty when the address does not parse or names no host.
std::string hostOf(const std::string& url) {
    CURLU* parts = curl_url();
    if (!parts) return {};
    std::string host;
    char* text = nullptr;
    if (curl_url_set(parts, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parts, CURLUPART_HOST, &text, 0) == CURLUE_OK && text) {
        host = text;
        for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    curl_free(text);
    curl_url_cleanup(parts);
    return host;
}

// A dotted IPv4 address of four numbers 0 ... 255, the first 127.
bool isLoopbackIpv4(const std::string& host) {
    unsigned parts[4];
    char extra = 0;
    if (std::sscanf(host.c_str(), "%3u.%3u.%3u.%3u%c", &parts[0], &parts[1], &parts[2], &parts[3], &extra) !=
        4)
        return false;
    for (unsigned part : parts)
        if (part > 255) return false;
    return parts[0] == 127 && host.find_first_not_of("0123456789.") == std::string::npos;
}

// Runs one transfer on the calling thread; with `loopbackOnly` an address off this machine fails
// before libcurl is asked to connect.
RefPtr<HttpResponse> perform(HttpRequest* request, std::atomic<bool>* abort, bool loopbackOnly) {
    if (loopbackOnly && !isLoopbackUrl(request->url())) {
        const std::string host = hostOf(request->url());
        return failure(request, "Could not connect to " + (host.empty() ? std::string("the address") : host) +
                                    ": this run sends no request off this machine");
    }
    CURL* curl = curl_easy_init();
    if (!curl) return failure(request, "could not start a transfer");

    char errorBuffer[CURL_ERROR_SIZE] = "";
    ReceivedBody body{{}, request->maxBodyBytes()};
    curl_easy_setopt(curl, CURLOPT_URL, request->url().c_str());
    // Only the web's own schemes: a file:// (or any other) address is refused. Redirects are not
    // followed. https verifies the server's certificate (libcurl's default, kept).
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    if (request->maxBodyBytes() <= static_cast<std::size_t>(LONG_MAX))
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request->maxBodyBytes()));
    // A proxy named in the environment would carry a loopback request off the machine.
    if (loopbackOnly) curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request->connectTimeout().count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request->totalTimeout().count()));
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, abortWhenAsked);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, abort);
    if (request->method() == HttpRequest::Method::Post) {
        const std::vector<char>& bytes = request->body();
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, bytes.empty() ? "" : bytes.data());
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }

    CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    std::string errorText;
    if (body.tooLong || result == CURLE_FILESIZE_EXCEEDED) {
        result = CURLE_FILESIZE_EXCEEDED;
        errorText = "the answer is longer than " + std::to_string(request->maxBodyBytes()) + " bytes";
        body.bytes.clear();
    } else if (result != CURLE_OK) {
        errorText = withoutElapsedTime(errorBuffer[0] ? errorBuffer : curl_easy_strerror(result));
    } else if (status != 200) {
        errorText = "HTTP status " + std::to_string(status);
    }
    bool succeeded = result == CURLE_OK && status == 200;
    return RefPtr<HttpResponse>::adopt(
        new HttpResponse(request, succeeded, status, std::move(body.bytes), std::move(errorText)));
}

}  // namespace

bool isLoopbackUrl(const std::string& url) {
    const std::string host = hostOf(url);
    return host == "localhost" || host == "[::1]" || isLoopbackIpv4(host);
}

struct HttpClient::Impl {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<RefPtr<HttpRequest>> queue;
    // Requests announced, queued or in transfer whose answers are not posted yet.
    int outstanding = 0;
    std::condition_variable settled;
    std::thread thread;
    bool stopping = false;
    std::atomic<bool> abort{false};
    std::atomic<bool> loopbackOnly{false};
    ResponseObserver observer;

    void run() {
        for (;;) {
            RefPtr<HttpRequest> request;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return stopping || !queue.empty(); });
                if (stopping) return;
                request = std::move(queue.front());
                queue.pop_front();
            }
            RefPtr<HttpResponse> response = perform(request.get(), &abort, loopbackOnly.load());
            if (response->succeeded() && request->preparation()) request->preparation()(*response);
            // The response now holds the request: the last reference goes on the drawing thread.
            request.reset();
            post(std::move(response));
            answered(1);
        }
    }

    void answered(int count) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            outstanding -= count;
        }
        settled.notify_all();
    }

    void post(RefPtr<HttpResponse> response) {
        completionQueue().post([this, response] { deliver(*response); });
    }

    // On the drawing thread.
    void deliver(HttpResponse& response) {
        ResponseObserver seeResponse;
        {
            std::lock_guard<std::mutex> lock(mutex);
            seeResponse = observer;
        }
        HttpRequest& request = *response.request();
        if (!response.succeeded()) {
            // An address can come from outside and be of any length: the log shows its start.
            log("HTTP %s %.200s (tag \"%s\") failed: %s", methodName(request.method()), request.url().c_str(),
                request.tag().c_str(), response.errorText().c_str());
        }
        if (seeResponse) seeResponse(request, response);
        // A copy, so that the callback may replace its own request's callback.
        HttpRequest::Callback callback = request.callback();
        if (callback) callback(&response);
    }
};

HttpClient::HttpClient() : impl_(new Impl) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

HttpClient& HttpClient::shared() {
    // Never destroyed: responses may still be on their way at exit.
    static HttpClient* client = new HttpClient;
    return *client;
}

void HttpClient::send(HttpRequest* request) {
    announceRequest();
    sendAnnounced(request);
}

void HttpClient::announceRequest() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    ++impl_->outstanding;
}

void HttpClient::withdrawAnnouncedRequest() {
    impl_->answered(1);
}

void HttpClient::sendAnnounced(HttpRequest* request) {
    if (!request) {
        log("HTTP client: asked to send no request");
        withdrawAnnouncedRequest();
        return;
    }
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->queue.emplace_back(request);
    if (!impl_->stopping && !impl_->thread.joinable()) impl_->thread = std::thread([this] { impl_->run(); });
    impl_->wake.notify_one();
}

void HttpClient::waitForTransfers() {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    impl_->settled.wait(lock, [this] { return impl_->outstanding <= 0; });
}

void HttpClient::setResponseObserver(ResponseObserver observer) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->observer = std::move(observer);
}

void HttpClient::setLoopbackOnly(bool on) {
    impl_->loopbackOnly = on;
}

void HttpClient::shutdown() {
    std::thread worker;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->stopping = true;
        impl_->abort = true;
        worker = std::move(impl_->thread);
    }
    impl_->wake.notify_all();
    if (worker.joinable()) worker.join();

    std::deque<RefPtr<HttpRequest>> unanswered;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        unanswered.swap(impl_->queue);
        impl_->stopping = false;
        impl_->abort = false;
    }
    for (RefPtr<HttpRequest>& request : unanswered)
        impl_->post(failure(request.get(), "HTTP client shut down"));
    impl_->answered(static_cast<int>(unanswered.size()));
}

}  // namespace engine
