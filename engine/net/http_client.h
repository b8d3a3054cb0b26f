#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/ref.h"

namespace engine {

class HttpResponse;

// One HTTP transfer to make. Fill it in, then hand it to `HttpClient::send`; it is not changed
// after that. The callback, and whatever it captures, lives as long as the request: capture a
// RefPtr to the callback's target so that the request keeps its target alive until answered.
// A request made on a thread other than the drawing thread is made with `new` and released
// explicitly, never put into the end-of-frame release pool.
class HttpRequest : public Ref {
public:
    enum class Method { Get, Post };
    using Callback = std::function<void(HttpResponse* response)>;

    HttpRequest() = default;

    Method method() const { return method_; }
    void setMethod(Method method) { method_ = method; }
    const std::string& url() const { return url_; }
    void setUrl(std::string url) { url_ = std::move(url); }
    // The POST body: exactly `length` bytes, sent without a terminating zero.
    const std::vector<char>& body() const { return body_; }
    void setBody(const char* data, std::size_t length) { body_.assign(data, data + length); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    const Callback& callback() const { return callback_; }
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // Work on a successful answer that has no place on the drawing thread (parsing a long body,
    // writing it to a file): it runs on the client's network thread before the callback is queued,
    // so the callback, which shares its results through what both capture, sees all it did.
    using Preparation = std::function<void(const HttpResponse& response)>;
    const Preparation& preparation() const { return preparation_; }
    void setPreparation(Preparation preparation) { preparation_ = std::move(preparation); }

    // The most body bytes the answer may have; a longer answer fails the transfer.
    std::size_t maxBodyBytes() const { return maxBodyBytes_; }
    void setMaxBodyBytes(std::size_t bytes) { maxBodyBytes_ = bytes; }

    std::chrono::milliseconds connectTimeout() const { return connectTimeout_; }
    std::chrono::milliseconds totalTimeout() const { return totalTimeout_; }
    // A time-out that is not positive (which the transfer library would take as none) keeps the
    // default, so that no request waits for ever.
    void setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total) {
        connectTimeout_ = connect.count() > 0 ? connect : kDefaultConnectTimeout;
        totalTimeout_ = total.count() > 0 ? total : kDefaultTotalTimeout;
    }

private:
    Method method_ = Method::Get;
    std::string url_;
    std::vector<char> body_;
    std::string tag_;
    Callback callback_;
    Preparation preparation_;
    static constexpr std::size_t kDefaultMaxBodyBytes = 8 << 20;
    std::size_t maxBodyBytes_ = kDefaultMaxBodyBytes;
    static constexpr std::chrono::milliseconds kDefaultConnectTimeout{10000};
    static constexpr std::chrono::milliseconds kDefaultTotalTimeout{30000};
    std::chrono::milliseconds connectTimeout_ = kDefaultConnectTimeout;
    std::chrono::milliseconds totalTimeout_ = kDefaultTotalTimeout;
};

// "GET" or "POST".
const char* methodName(HttpRequest::Method method);

// Whether an http or https address names this machine's loopback: localhost, 127.0.0.0/8 or
// [::1]. A malformed address names no host, so none.
bool isLoopbackUrl(const std::string& url);

// The answer to one request.
class HttpResponse : public Ref {
public:
    HttpResponse(HttpRequest* request, bool succeeded, long responseCode, std::vector<char> body,
                 std::string errorText);

    HttpRequest* request() const { return request_.get(); }
    // True only for a completed transfer with HTTP status 200.
    bool succeeded() const { return succeeded_; }
    // The HTTP status, 0 when no answer came.
    long responseCode() const { return responseCode_; }
    // The received bytes, not zero-terminated.
    const std::vector<char>& body() const { return body_; }
    // Why the request failed; empty on success.
    const std::string& errorText() const { return errorText_; }

private:
    RefPtr<HttpRequest> request_;
    bool succeeded_;
    long responseCode_;
    std::vector<char> body_;
    std::string errorText_;
};

// The asynchronous HTTP client. `send` may be called from any thread; transfers run one at a time
// on the client's own network thread, and every request gets exactly one callback, on the
// drawing thread when it drains `completionQueue()`. Failures (no connection, unknown host,
// timeout, a status other than 200, an address that is not http or https, an answer longer than
// the request allows) come through the callback with succeeded() false.
class HttpClient {
public:
    // The process-wide client; safe to reach first from any thread.
    static HttpClient& shared();

    // Queues the request, holding it until its callback has run. Starts the network thread when
    // it is not running.
    void send(HttpRequest* request);

    // A thread that is about to be started to send one request announces it first (on the thread
    // that starts it), so that `waitForTransfers` already counts it; that thread then sends with
    // `sendAnnounced`. When the thread cannot be started, the announcement is withdrawn.
    void announceRequest();
    void withdrawAnnouncedRequest();
    void sendAnnounced(HttpRequest* request);

    // Blocks until every request sent or announced so far has been answered and its answer posted,
    // so the next drain delivers it. Headless runs call it before each frame to stay deterministic.
    void waitForTransfers();

    // Sees every response on the drawing thread, just before the request's callback.
    using ResponseObserver = std::function<void(const HttpRequest& request, const HttpResponse& response)>;
    void setResponseObserver(ResponseObserver observer);

    // On: a request whose address names a host other than this machine's loopback (localhost,
    // 127.0.0.0/8, ::1) fails at once, as one to an unreachable server does, without a connection or
    // a name lookup; no proxy is used either. Headless runs turn it on, so no test or tool reaches
    // outside the machine. Off (the default) every address is tried.
    void setLoopbackOnly(bool on);

    // Aborts the transfer in progress, answers every queued request as failed and joins the
    // network thread. The callbacks still come on the next drain; a later `send` starts afresh.
    void shutdown();

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    HttpClient();
    ~HttpClient() = delete;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
