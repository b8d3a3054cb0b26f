/*
 * Drives the process-wide HttpClient against servers on loopback and checks what reaches the
 * callbacks. A typical test builds a request with the fixture's request(), sends it, then drains
 * the completion queue on its own thread; draining runs the callback, which copies the response
 * into answers_. Because the callbacks run inside that drain, answers_ needs no lock, while the
 * captured log lines have one. The client and the queue outlive a test, so pending work, the
 * observer and the loopback setting have to be cleared before the next test starts.
 */
#include "engine/net/http_client.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/task_queue.h"
#include "engine/core/headless_stage.h"
#include "tests/support/http_test_server.h"
#include "tests/support/scoped_env.h"
#include "voice/voice_test_support.h"

namespace engine {
namespace {

using Method = HttpRequest::Method;
using namespace std::chrono_literals;

// What a callback saw, copied out of the response.
struct Answer {
    std::string tag;
    bool succeeded = false;
    // A transfer that failed without an HTTP status is answered with 0, so -1 cannot be mistaken
    // for a real result.
    long code = -1;
    std::string body;
    std::string error;
    std::thread::id thread;
};

// Waits (bounded, so that a fault fails the test instead of hanging it) for a condition that a
// worker thread makes true.
bool waitFor(const std::function<bool()>& done) {
    // The steady clock keeps the limit at ten seconds even if the system time is changed
    // meanwhile.
    auto deadline = std::chrono::steady_clock::now() + 10s;
    // The condition is tested before the clock, so one that already holds returns without
    // sleeping. It runs on the calling thread, which is why callers may drain the completion queue
    // inside it.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// Holds what one test needs around the shared client: a server, the recorded answers and the
// captured log. Callbacks and the log listener capture `this`, so none of them may outlive the
// fixture; TearDown sees to that.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        logListener_ = addLogListener([this](const std::string& line) {
            // The lock lets a line arrive from another thread while logLines() is copying the
            // list.
            std::lock_guard<std::mutex> lock(logMutex_);
            logLines_.push_back(line);
        });
    }

    void TearDown() override {
        // The order matters. Shutdown answers whatever is still pending, the drain then runs those
        // callbacks while answers_ still exists, and the log listener goes last so that it can
        // still record lines from both steps.
        HttpClient::shared().shutdown();
        completionQueue().drain();
        HttpClient::shared().setResponseObserver(nullptr);
        removeLogListener(logListener_);
        setLogToStderr(true);
    }

    // A request whose callback records its answer in `answers_` (read on this, the drawing, thread).
    RefPtr<HttpRequest> request(Method method, const std::string& url, const std::string& body = "",
                                const std::string& tag = "tag") {
        // A new object starts with one reference, which adopt takes over instead of adding a
        // second. A second one would never be released and the request would leak.
        auto request = RefPtr<HttpRequest>::adopt(new HttpRequest);
        request->setMethod(method);
        request->setUrl(url);
        // Pointer and size are passed, so a zero byte inside the body does not end it.
        request->setBody(body.data(), body.size());
        request->setTag(tag);
        request->setCallback([this](HttpResponse* response) {
            const auto& bytes = response->body();
            answers_.push_back({response->request()->tag(), response->succeeded(), response->responseCode(),
                                std::string(bytes.begin(), bytes.end()), response->errorText(),
                                std::this_thread::get_id()});
        });
        return request;
    }

    // Drains the completion queue, as the scheduler does each frame, until `count` answers came.
    bool drainUntilAnswers(size_t count) {
        // `count` is the total held in answers_, not the number still to come: a test that has one
        // answer and awaits another passes 2. More answers than asked for also end the wait, so
        // tests that care check the exact size afterwards.
        return waitFor([&] {
            completionQueue().drain();
            return answers_.size() >= count;
        });
    }

    std::vector<std::string> logLines() {
        // The list is copied under the lock, so the caller can read its copy while new lines come
        // in.
        std::lock_guard<std::mutex> lock(logMutex_);
        return logLines_;
    }

    // gtest builds a new fixture for each test, so received() starts out empty and its size counts
    // this test's requests.
    testsupport::HttpTestServer server_;
    std::vector<Answer> answers_;

private:
    int logListener_ = 0;
    std::mutex logMutex_;
    std::vector<std::string> logLines_;
};

struct ExchangeCase {
    const char* name;
    Method method;
    const char* path;
    std::string body;
    bool succeeded;
    long code;
    std::string responseBody;
    std::string error;
};

TEST_F(HttpClientTest, AnswersCarryStatusBodyAndErrorAndTheServerGetsTheExactBody) {
    const std::string form = "appId=341&fetchGroup=1&categoryName=plinkor&resourceType=5&pageFetchId=-1";
    // The length is given because a plain literal would end at the zero: the five bytes are a, =,
    // 1, zero and b, where a C string would stop after three.
    const std::string withZero("a=1\0b", 5);
    // The 404 row shows that an error status still delivers its code and body; only `succeeded`
    // and the error text mark it as a failure.
    const ExchangeCase cases[] = {
        {"get", Method::Get, "/echo", "", true, 200, "GET\n", ""},
        {"post form", Method::Post, "/echo", form, true, 200, "POST\n" + form, ""},
        {"post with a zero byte", Method::Post, "/echo", withZero, true, 200, "POST\n" + withZero, ""},
        {"empty post", Method::Post, "/echo", "", true, 200, "POST\n", ""},
        {"not found", Method::Get, "/missing", "", false, 404, "not found", "HTTP status 404"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers_.clear();
        // The server keeps its list across the cases, so each case compares with the size it
        // found. Exactly one more means the request was neither lost nor sent twice.
        size_t before = server_.received().size();
        HttpClient::shared().send(request(c.method, server_.url(c.path), c.body, c.name).get());
        ASSERT_TRUE(drainUntilAnswers(1));

        ASSERT_EQ(answers_.size(), 1u);
        const Answer& answer = answers_[0];
        EXPECT_EQ(answer.tag, c.name);
        EXPECT_EQ(answer.succeeded, c.succeeded);
        EXPECT_EQ(answer.code, c.code);
        EXPECT_EQ(answer.body, c.responseBody);
        EXPECT_EQ(answer.error, c.error);

        auto received = server_.received();
        ASSERT_EQ(received.size(), before + 1);
        EXPECT_EQ(received.back().method, methodName(c.method));
        EXPECT_EQ(received.back().path, c.path);
        // Byte for byte: the length is the body's own, with no terminating zero sent after it.
        EXPECT_EQ(received.back().body, c.body);
    }
}

TEST_F(HttpClientTest, PostAddsNoHeadersOfItsOwn) {
    const std::string form = "appId=341&fetchGroup=1";
    HttpClient::shared().send(request(Method::Post, server_.url("/echo"), form).get());
    ASSERT_TRUE(drainUntilAnswers(1));

    auto received = server_.received();
    ASSERT_EQ(received.size(), 1u);
    // These are the headers libcurl adds to a POST by itself, in lower case to match the names the
    // test server records. Anything else would have been added by the client.
    const std::set<std::string> libcurlDefaults = {"host", "accept", "content-length", "content-type"};
    for (const auto& [name, value] : received[0].headers) {
        EXPECT_TRUE(libcurlDefaults.count(name)) << "unexpected header " << name << ": " << value;
        if (name == "content-length") {
            // For this form the value is 22, the number of its characters.
            EXPECT_EQ(value, std::to_string(form.size()));
        }
    }
}

TEST_F(HttpClientTest, FailedTransfersAreAnsweredWithErrorTextAndLogged) {
    testsupport::RefusingPort refusing;
    // Each row fails in a different place: connecting, the loopback rule, the time limit, or
    // reading the address. The checks in the loop are the same for all five.
    struct FailureCase {
        const char* name;
        std::string url;
        bool loopbackOnly = false;
    };
    // A host off this machine is refused before any name lookup, so the test sends nothing out.
    const FailureCase cases[] = {
        {"refused", refusing.url("/echo")},
        {"host off this machine", "http://merrivale-test.invalid/echo", true},
        {"timeout", server_.url("/slow")},
        {"malformed url", "not a url at all"},
        {"empty url", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, because the client is shared and would otherwise keep the
        // previous row's value.
        HttpClient::shared().setLoopbackOnly(c.loopbackOnly);
        answers_.clear();
        auto failing = request(Method::Get, c.url, "", c.name);
        // The total limit of 300 ms is the shorter one and ends the /slow request; the limit for
        // connecting is 1000 ms.
        failing->setTimeouts(1000ms, 300ms);
        HttpClient::shared().send(failing.get());
        ASSERT_TRUE(drainUntilAnswers(1));

        ASSERT_EQ(answers_.size(), 1u);
        EXPECT_EQ(answers_[0].tag, c.name);
        EXPECT_FALSE(answers_[0].succeeded);
        // No HTTP status was received, unlike the 404 answer, which fails but carries its code.
        EXPECT_EQ(answers_[0].code, 0);
        EXPECT_FALSE(answers_[0].error.empty());
        // The text names what failed but not how long it took, so a run's log is the same every time.
        EXPECT_EQ(answers_[0].error.find(" ms"), std::string::npos) << answers_[0].error;
        EXPECT_EQ(answers_[0].error.find(" milliseconds"), std::string::npos) << answers_[0].error;

        // The log grows over the cases, so the newest line is the one that belongs to this
        // failure. It must hold both the request's tag and the same error text the callback got.
        auto lines = logLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find(c.name), std::string::npos) << lines.back();
        EXPECT_NE(lines.back().find(answers_[0].error), std::string::npos) << lines.back();
    }
    HttpClient::shared().setLoopbackOnly(false);
}

TEST(LoopbackUrl, OnlyAddressesNamingThisMachinesLoopbackAreLoopback) {
    struct Case {
        const char* url;
        bool loopback;
    };
    // The host is judged by its parsed form, not by how the address begins. Text before an @ is
    // user information, 127.0.0.1.example is a name, and 256 does not fit an address byte. The
    // whole 127.x.x.x block counts, letter case in localhost does not matter, and an address
    // without a scheme is refused.
    const Case cases[] = {
        {"http://localhost/feed", true},
        {"http://LocalHost:8080/feed", true},
        {"http://127.0.0.1:4000/a?b", true},
        {"https://127.255.3.9/", true},
        {"http://[::1]:9/", true},
        {"http://127.0.0.1@resources.example/", false},
        {"http://127.0.0.1.example/", false},
        {"http://localhost.example/", false},
        {"http://128.0.0.1/", false},
        {"http://127.0.0.256/", false},
        {"http://0.0.0.0/", false},
        {"http://[::2]/", false},
        {"https://resources.example/api?", false},
        {"localhost/feed", false},
        {"not a url at all", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isLoopbackUrl(c.url), c.loopback) << c.url;
}

// Loopback only, an address off the loopback fails at once with no connection: 0.0.0.0 would reach
// this machine's server, and does when the client is let reach everywhere. A proxy named in the
// environment is not used, so a loopback request goes straight to its server.
TEST_F(HttpClientTest, LoopbackOnlyKeepsEveryRequestOnThisMachine) {
    // Plays the proxy that must not be used: if the client obeyed the environment, the loopback
    // request would show up in this server's list.
    testsupport::HttpTestServer proxy;
    const std::string proxyUrl = proxy.url("");
    const std::string offLoopback = "http://0.0.0.0:" + std::to_string(server_.port()) + "/echo";
    struct Case {
        bool loopbackOnly;
        std::string url;
        bool reachesServer;
    };
    const Case cases[] = {
        {true, offLoopback, false},
        {true, server_.url("/echo"), true},
        {false, offLoopback, true},
    };
    // Running total of requests that should have arrived; it goes 0, 1, 2 over the three cases.
    // Comparing it after each one also shows that a refused request never reached the server.
    std::size_t served = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url + (c.loopbackOnly ? ", loopback only" : ", anywhere"));
        // The name is in lower case because libcurl reads the proxy for http addresses from that
        // form only. The object lives until the end of the iteration, so the variable is set
        // during the whole transfer.
        const testsupport::ScopedEnv httpProxy("http_proxy", c.loopbackOnly ? proxyUrl.c_str() : nullptr);
        HttpClient::shared().setLoopbackOnly(c.loopbackOnly);
        answers_.clear();
        HttpClient::shared().send(request(Method::Post, c.url, "hello").get());
        ASSERT_TRUE(drainUntilAnswers(1));
        EXPECT_EQ(answers_[0].succeeded, c.reachesServer) << answers_[0].error;
        served += c.reachesServer ? 1 : 0;
        EXPECT_EQ(server_.received().size(), served);
        if (!c.reachesServer) {
            EXPECT_EQ(answers_[0].code, 0);
            EXPECT_EQ(answers_[0].error,
                      "Could not connect to 0.0.0.0: this run sends no request off this machine");
        }
    }
    HttpClient::shared().setLoopbackOnly(false);
    EXPECT_TRUE(proxy.received().empty());
}

// Tests and benchmarks step the game on a headless stage: while one is up, nothing leaves the
// machine (the game's own feed address included), and the default comes back with its end.
TEST_F(HttpClientTest, AHeadlessStageKeepsEveryRequestOnThisMachineWhileItIsUp) {
    const std::string offLoopback = "http://0.0.0.0:" + std::to_string(server_.port()) + "/echo";
    // Held by pointer so that the stage can end in the middle of the test.
    auto stage = std::make_unique<HeadlessStage>();
    HttpClient::shared().send(request(Method::Post, offLoopback, "hello").get());
    HttpClient::shared().send(request(Method::Post, server_.url("/echo"), "hello").get());
    // The checks below rely on answers arriving in the order of sending: first the refused
    // request, then the one to the loopback address.
    ASSERT_TRUE(drainUntilAnswers(2));
    EXPECT_FALSE(answers_[0].succeeded);
    EXPECT_EQ(answers_[0].error, "Could not connect to 0.0.0.0: this run sends no request off this machine");
    EXPECT_TRUE(answers_[1].succeeded) << answers_[1].error;
    EXPECT_EQ(server_.received().size(), 1u);

    // With the stage gone, the address refused above is reachable again. The server then counts
    // two requests for three answers, since the refused one never left the client.
    stage.reset();
    HttpClient::shared().send(request(Method::Post, offLoopback, "hello").get());
    ASSERT_TRUE(drainUntilAnswers(3));
    EXPECT_TRUE(answers_[2].succeeded) << answers_[2].error;
    EXPECT_EQ(server_.received().size(), 2u);
}

TEST_F(HttpClientTest, OnlyWebAddressesCompleteAnswersWithinTheLimitSucceed) {
    using Reply = testsupport::HttpTestServer::Reply;
    // The body is 1024 bytes, so the limits of 1024 and 1023 below test both sides of the
    // boundary, and the limit itself is still allowed.
    const std::string kilobyte(1024, 'k');
    server_.route("/kilobyte", Reply{200, kilobyte});
    server_.route("/short-of-length", Reply{200, kilobyte, 0, Reply::Cut::shortOfLength, 100});
    server_.route("/chunked-then-closed", Reply{200, kilobyte, 0, Reply::Cut::chunkedThenClosed, 100});
    voicetest::TempDir scratch;
    voicetest::writeFile(scratch.file("secret.txt"), "not for the network");
    struct LimitCase {
        const char* name;
        std::string url;
        std::size_t limit;
        bool succeeded;
        std::string body;
        const char* error;
    };
    const char* tooLong = "longer than";
    // The cut-off replies run with a limit of 4096, more than the whole body, so it is the missing
    // end that fails them and not their size. The same chunked reply with a limit of 50 fails for
    // its length instead.
    const LimitCase cases[] = {
        {"at the limit", server_.url("/kilobyte"), 1024, true, kilobyte, ""},
        {"one byte past the announced limit", server_.url("/kilobyte"), 1023, false, "", tooLong},
        {"chunks past the limit", server_.url("/chunked-then-closed"), 50, false, "", tooLong},
        {"short of its length", server_.url("/short-of-length"), 4096, false, "", ""},
        {"chunks cut off", server_.url("/chunked-then-closed"), 4096, false, "", ""},
        {"a file address", "file://" + scratch.file("secret.txt"), 4096, false, "", ""},
        {"another scheme", "ftp://127.0.0.1:" + std::to_string(server_.port()) + "/kilobyte", 4096, false, "",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers_.clear();
        auto limited = request(Method::Get, c.url, "", c.name);
        limited->setMaxBodyBytes(c.limit);
        HttpClient::shared().send(limited.get());
        ASSERT_TRUE(drainUntilAnswers(1));
        EXPECT_EQ(answers_[0].succeeded, c.succeeded) << answers_[0].error;
        if (c.succeeded) {
            EXPECT_EQ(answers_[0].body, c.body);
        } else {
            EXPECT_FALSE(answers_[0].error.empty());
            // An empty expected text accepts any error, because searching for an empty string
            // finds it at position 0. Rows with an empty text therefore only require that some
            // error is given.
            EXPECT_NE(answers_[0].error.find(c.error), std::string::npos) << answers_[0].error;
            // Even a failed answer must not carry the file's content to the callback.
            EXPECT_EQ(answers_[0].body.find("not for the network"), std::string::npos);
        }
    }
}

// `openssl s_server` on loopback with a certificate made for 127.0.0.1 that no authority signed.
class UntrustedTlsServer {
public:
    // Makes the key and certificate first, then starts the server in a child process. If openssl
    // cannot make them, pid_ stays at -1 and ready() reports false at once.
    UntrustedTlsServer() {
        const std::string cert = scratch_.file("cert.pem"), key = scratch_.file("key.pem");
        const std::string make =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
            "-addext subjectAltName=IP:127.0.0.1 -keyout " +
            key + " -out " + cert + " >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) return;
        {
            testsupport::RefusingPort unused;  // a port nothing listens on, for the server to take
            port_ = unused.port();
        }
        // The inner block has ended, so `unused` has let go of the port before the child tries to
        // listen on it.
        pid_ = fork();
        if (pid_ == 0) {
            int devnull = open("/dev/null", O_RDWR);
            dup2(devnull, 0), dup2(devnull, 1), dup2(devnull, 2);
            const std::string accept = "127.0.0.1:" + std::to_string(port_);
            // The second "openssl" is the program's own argv[0]. The list has to end with a null
            // of pointer type, since a variadic call does not convert it.
            execlp("openssl", "openssl", "s_server", "-quiet", "-www", "-accept", accept.c_str(), "-cert",
                   cert.c_str(), "-key", key.c_str(), static_cast<char*>(nullptr));
            // Reached only when execlp fails. _exit leaves without running the exit handlers and
            // flushing the buffers copied from the test process; 127 is the shell's code for a
            // command not found.
            _exit(127);
        }
    }
    ~UntrustedTlsServer() {
        // The guard is essential: kill with -1 would signal every process this user may signal.
        // Waiting afterwards reaps the child, and scratch_ is destroyed only after this body, so
        // the certificate files outlast the server.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    // Waits (bounded) until the server takes connections.
    bool ready() const {
        if (pid_ <= 0) return false;
        return waitFor([this] {
            // Each try takes a new socket, because one whose connect failed cannot be relied on
            // for another attempt. An accepted TCP connection is enough here; no TLS handshake is
            // made.
            int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(static_cast<uint16_t>(port_));
            bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            ::close(fd);
            return connected;
        });
    }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    voicetest::TempDir scratch_;
    int port_ = 0;
    pid_t pid_ = -1;
};

TEST_F(HttpClientTest, AnHttpsServerWithACertificateNoAuthoritySignedIsRefused) {
    UntrustedTlsServer server;
    ASSERT_TRUE(server.ready()) << "openssl could not start a server";
    HttpClient::shared().send(request(Method::Get, server.url(), "", "untrusted").get());
    ASSERT_TRUE(drainUntilAnswers(1));
    EXPECT_FALSE(answers_[0].succeeded);
    EXPECT_NE(answers_[0].error.find("certificate"), std::string::npos) << answers_[0].error;
}

TEST(HttpRequestTimeouts, ATimeoutThatIsNotPositiveKeepsTheDefault) {
    // Expected defaults are read from an untouched request, so the table stays right if the
    // default values change.
    const HttpRequest defaults;
    struct Case {
        std::chrono::milliseconds connect, total, expectedConnect, expectedTotal;
    };
    // The two limits are judged separately: 250 ms with -5 ms keeps the 250 and falls back to the
    // default for the total only. Zero counts as not positive.
    const Case cases[] = {
        {-1ms, -1ms, defaults.connectTimeout(), defaults.totalTimeout()},
        {0ms, -60000ms, defaults.connectTimeout(), defaults.totalTimeout()},
        {250ms, -5ms, 250ms, defaults.totalTimeout()},
        {-5ms, 1ms, defaults.connectTimeout(), 1ms},
        {2000ms, 90000ms, 2000ms, 90000ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.connect.count()) + " / " + std::to_string(c.total.count()));
        HttpRequest request;
        request.setTimeouts(c.connect, c.total);
        EXPECT_EQ(request.connectTimeout(), c.expectedConnect);
        EXPECT_EQ(request.totalTimeout(), c.expectedTotal);
    }
    EXPECT_GT(defaults.connectTimeout().count(), 0);
    EXPECT_GT(defaults.totalTimeout().count(), 0);
}

TEST_F(HttpClientTest, WaitingForTransfersCoversAnAnnouncedRequestWhoseThreadHasNotSentYet) {
    std::atomic<bool> go{false};
    // Announced before the thread starts, so the wait below cannot find the client idle, whatever
    // the threads' timing.
    HttpClient::shared().announceRequest();
    std::thread sender([&] {
        while (!go) std::this_thread::yield();
        auto late = request(Method::Post, server_.url("/echo"), "late", "announced");
        HttpClient::shared().sendAnnounced(late.get());
    });
    // Holds the sender back for 50 ms, so that the wait normally begins while the request is
    // announced but not yet sent.
    std::thread releaser([&] {
        std::this_thread::sleep_for(50ms);
        go = true;
    });
    HttpClient::shared().waitForTransfers();
    // Nothing was sent when the wait began; its answer is posted when the wait ends.
    EXPECT_FALSE(completionQueue().empty());
    completionQueue().drain();
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_EQ(answers_[0].body, "POST\nlate");
    sender.join();
    releaser.join();

    // A withdrawn announcement (its thread never started) is not waited for.
    HttpClient::shared().announceRequest();
    // Each announcement is settled once, by sendAnnounced or by this call. Without it, the next
    // wait would go on for a request that never comes.
    HttpClient::shared().withdrawAnnouncedRequest();
    HttpClient::shared().waitForTransfers();
    EXPECT_TRUE(completionQueue().empty());
}

TEST_F(HttpClientTest, CallbackRunsOnlyWhenTheDrawingThreadDrains) {
    std::thread sender([&] { HttpClient::shared().send(request(Method::Get, server_.url("/echo")).get()); });
    sender.join();

    // The answer waits in the completion queue; nothing runs until this thread drains it.
    ASSERT_TRUE(waitFor([] { return !completionQueue().empty(); }));
    EXPECT_TRUE(answers_.empty());
    completionQueue().drain();

    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_TRUE(answers_[0].succeeded);
    EXPECT_EQ(answers_[0].thread, std::this_thread::get_id());
}

TEST_F(HttpClientTest, SeveralThreadsSendingFirstEachGetOneAnswer) {
    constexpr int kSenders = 8;
    std::atomic<bool> go{false};
    std::vector<std::thread> senders;
    for (int i = 0; i < kSenders; ++i) {
        senders.emplace_back([&, i] {
            // The request is built before the spin on `go`, so that the threads reach send() as
            // close together as possible. The previous test's shutdown stopped the client, so
            // these sends may also compete to start it.
            auto mine =
                request(Method::Post, server_.url("/echo"), "n=" + std::to_string(i), std::to_string(i));
            while (!go) std::this_thread::yield();
            HttpClient::shared().send(mine.get());
        });
    }
    go = true;
    for (auto& sender : senders) sender.join();
    ASSERT_TRUE(drainUntilAnswers(kSenders));
    // The wait ends at eight answers; draining once more picks up a duplicate already posted,
    // which the size check then catches.
    completionQueue().drain();

    ASSERT_EQ(answers_.size(), static_cast<size_t>(kSenders));
    std::set<std::string> tags;
    for (const Answer& answer : answers_) {
        EXPECT_TRUE(answer.succeeded) << answer.error;
        // Answers may come in any order, so each body is matched with its own tag: tag 3 must
        // bring back n=3.
        EXPECT_EQ(answer.body, "POST\nn=" + answer.tag);
        tags.insert(answer.tag);
    }
    EXPECT_EQ(tags.size(), static_cast<size_t>(kSenders));
}

// Counts how many of its kind are alive, to see who keeps whom.
template <class Base>
class Counted : public Base {
public:
    // Adds itself to a counter owned by the test, which has to outlive the object because only a
    // reference is kept.
    explicit Counted(int& alive) : alive_(alive) { ++alive_; }
    ~Counted() override { --alive_; }

private:
    int& alive_;
};

class Target : public Ref {
public:
    int answers = 0;
};

TEST_F(HttpClientTest, RequestKeepsItsTargetUntilAnsweredThenBothGo) {
    int targetsAlive = 0;
    int requestsAlive = 0;
    auto* target = new Counted<Target>(targetsAlive);
    auto* sent = new Counted<HttpRequest>(requestsAlive);
    sent->setUrl(server_.url("/echo"));
    // The capture takes its own reference to the target. Once the creating reference is released
    // below, the callback is the target's only owner.
    sent->setCallback([held = RefPtr<Target>(target)](HttpResponse*) { ++held->answers; });
    target->release();

    // Sent from a worker thread that lets go of its own reference right away.
    std::thread sender([sent] {
        // The client must take a reference of its own during send(), since the next line gives up
        // the one from `new`.
        HttpClient::shared().send(sent);
        sent->release();
    });
    sender.join();

    ASSERT_TRUE(waitFor([] { return !completionQueue().empty(); }));
    // The transfer has finished, but the queued answer still keeps the request, and through its
    // callback the target. Draining runs the callback and lets both go.
    EXPECT_EQ(targetsAlive, 1);
    EXPECT_EQ(requestsAlive, 1);
    completionQueue().drain();
    EXPECT_EQ(targetsAlive, 0);
    EXPECT_EQ(requestsAlive, 0);
}

TEST_F(HttpClientTest, ObserverSeesEachResponseJustBeforeItsCallback) {
    std::vector<std::string> seen;
    HttpClient::shared().setResponseObserver([&](const HttpRequest& request, const HttpResponse& response) {
        seen.push_back(std::string(methodName(request.method())) + " " + request.url() + " " + request.tag() +
                       " " + std::to_string(response.responseCode()));
        // Runs before this response's callback, so answers_ is one behind: at the first response
        // `seen` holds one entry and answers_ none.
        EXPECT_EQ(answers_.size(), seen.size() - 1);
    });
    HttpClient::shared().send(request(Method::Post, server_.url("/echo"), "x", "recommendlist").get());
    ASSERT_TRUE(drainUntilAnswers(1));
    HttpClient::shared().send(request(Method::Get, server_.url("/missing"), "", "RecommendImg.jpg").get());
    ASSERT_TRUE(drainUntilAnswers(2));

    EXPECT_EQ(seen, (std::vector<std::string>{"POST " + server_.url("/echo") + " recommendlist 200",
                                              "GET " + server_.url("/missing") + " RecommendImg.jpg 404"}));
}

// A request's preparation runs on the network thread for an answer that succeeded, and is done
// before the callback runs; a failed answer goes to its callback unprepared.
TEST_F(HttpClientTest, APreparationRunsOffTheDrawingThreadBeforeTheCallback) {
    struct Prepared {
        std::thread::id thread;
        std::string body;
    };
    std::vector<std::string> seen;
    for (const char* path : {"/echo", "/missing"}) {
        // Shared by the preparation and the callback, because this loop's own pointer is gone
        // before they run. A default thread id means the preparation did not run.
        auto prepared = std::make_shared<Prepared>();
        auto sent = request(Method::Post, server_.url(path), "list", path);
        sent->setPreparation([prepared](const HttpResponse& response) {
            prepared->thread = std::this_thread::get_id();
            prepared->body.assign(response.body().begin(), response.body().end());
        });
        sent->setCallback([prepared, &seen](HttpResponse* response) {
            // For /echo the id is set and the answer succeeded, so both sides are false; for
            // /missing both are true.
            EXPECT_EQ(prepared->thread == std::thread::id(), !response->succeeded());
            EXPECT_NE(prepared->thread, std::this_thread::get_id());
            seen.push_back(response->request()->tag() + ": " + prepared->body);
        });
        HttpClient::shared().send(sent.get());
    }
    // These callbacks replace the recording one from request(), so answers_ stays empty and the
    // wait counts `seen` instead.
    ASSERT_TRUE(waitFor([&] {
        completionQueue().drain();
        return seen.size() == 2;
    }));
    EXPECT_EQ(seen, (std::vector<std::string>{"/echo: POST\nlist", "/missing: "}));
}

TEST_F(HttpClientTest, CallbackMaySendTheNextRequest) {
    auto feed = request(Method::Post, server_.url("/echo"), "list", "recommendlist");
    feed->setCallback([this](HttpResponse* response) {
        answers_.push_back({response->request()->tag(), response->succeeded(), response->responseCode(), "",
                            "", std::this_thread::get_id()});
        // Sends from inside a callback, that is, while the queue is being drained. This must not
        // block, and the second answer must still arrive through a later or the same drain.
        HttpClient::shared().send(request(Method::Get, server_.url("/echo"), "", "RecommendImg.jpg").get());
    });
    HttpClient::shared().send(feed.get());
    ASSERT_TRUE(drainUntilAnswers(2));

    EXPECT_EQ(answers_[0].tag, "recommendlist");
    EXPECT_EQ(answers_[1].tag, "RecommendImg.jpg");
    EXPECT_TRUE(answers_[1].succeeded);
    EXPECT_EQ(answers_[1].body, "GET\n");
}

TEST_F(HttpClientTest, ShutdownAnswersTheTransferInFlightAndTheQueuedOnes) {
    HttpClient::shared().send(request(Method::Get, server_.url("/slow"), "", "in flight").get());
    HttpClient::shared().send(request(Method::Get, server_.url("/echo"), "", "queued").get());
    // Once the server has seen a request, the slow transfer is under way and the other one is
    // still waiting behind it. Shutting down earlier could find both merely queued.
    ASSERT_TRUE(waitFor([&] { return !server_.received().empty(); }));

    HttpClient::shared().shutdown();
    // A single drain must deliver both answers, so shutdown() has to post them before it returns.
    completionQueue().drain();

    ASSERT_EQ(answers_.size(), 2u);
    EXPECT_EQ(answers_[0].tag, "in flight");
    EXPECT_EQ(answers_[1].tag, "queued");
    for (const Answer& answer : answers_) {
        EXPECT_FALSE(answer.succeeded);
        EXPECT_FALSE(answer.error.empty());
    }

    // The client starts again on the next send.
    answers_.clear();
    HttpClient::shared().send(request(Method::Get, server_.url("/echo")).get());
    ASSERT_TRUE(drainUntilAnswers(1));
    EXPECT_TRUE(answers_[0].succeeded);
}

}  // namespace
}  // namespace engine
