/*
 * Drives the HTTP client against a small loopback server and checks that calls succeed, fail with
 * a telling message or get cancelled. A call is a handle that shares its state with the client:
 * get() returns at once, and the result shows up in the handle as the client is polled. Tests poll
 * by hand through pollUntilFinished, while the sequence test leaves that to a World that owns the
 * client and runs frames until the awaiting sequence is done.
 */
#include "engine/net/Http.h"
#include "engine/object/Component.h"
#include "engine/object/World.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// A loopback server on its own thread; the client under test stays on the
// test's thread and is only ever polled.
class LocalServer {
  public:
    LocalServer() {
        server_.Get("/time", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("2026-12-23/15:30:00", "text/plain");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'x'), "text/plain");
        });
        // No Content-Length: the size is only known as the bytes arrive.
        server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // Eight parts of 700 bytes make 5600, so a limit of 1000 is passed with the second
            // part.
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                std::string part(700, 'y');
                for (int i = 0; i < 8; ++i) sink.write(part.data(), part.size());
                sink.done();
                return true;
            });
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        server_.Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://127.0.0.1/time");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            // Holds the answer back for 10 seconds, or until the destructor sets stopping_. The
            // predicate also covers a spurious wake-up and a flag set before the wait began.
            released_.wait_for(lock, std::chrono::seconds(10), [this] { return stopping_; });
            res.set_content("too late", "text/plain");
        });
        // Binding comes before the thread starts, so the port is known without waiting for the
        // thread. The loop below then holds the constructor until the server is running.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Wakes a held /slow handler first: the server thread ends only once its handlers have, so
    // join() could otherwise wait out the 10 seconds. The flag changes under the mutex so that the
    // handler cannot miss it between its check and its sleep.
    ~LocalServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
};

/// A loopback port nobody listens on.
int closedPort() {
    // Binding with port 0 lets the system pick a free port and getsockname reads which one. The
    // socket is closed without ever listening, so a connection there is refused.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

/// Polls like the frame loop does until the call finishes; returns seconds.
double pollUntilFinished(pw::HttpClient& client, const pw::HttpCall& call, double giveUpAfter = 20) {
    auto start = Clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    // Giving up only ends the loop. The call may still be pending then, so callers check its state
    // and not just the time.
    while (!call.finished() && seconds() < giveUpAfter) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return seconds();
}

class HttpTest : public ::testing::Test {
  protected:
    // A fresh server for each test, started before the test's body and stopped after it, so it
    // outlives the clients made there.
    LocalServer server;
};

TEST_F(HttpTest, BodyArrivesThroughPolling) {
    pw::HttpClient client({.timeoutSeconds = 5, .maxBodyBytes = 1024});
    pw::HttpCall call = client.get(server.url("/time"));
    EXPECT_EQ(call.state(), pw::HttpCall::State::Pending);
    EXPECT_EQ(client.pendingCount(), 1u);

    pollUntilFinished(client, call);
    ASSERT_TRUE(call.ok()) << call.error();
    EXPECT_EQ(call.body(), "2026-12-23/15:30:00");
    EXPECT_EQ(call.status(), 200);
    EXPECT_TRUE(call.error().empty());
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(HttpTest, FailuresSayWhatWentWrong) {
    struct Case {
        std::string url;
        std::string errorPart;
        // The status of the answer is kept even when the call fails: 200 for a body that is too
        // long, 302 for a redirect to a refused scheme.
        long status;
    };
    const Case cases[] = {
        {server.url("/big"), "response body over 1000 bytes", 200},          // refused on its Content-Length
        {server.url("/big-chunked"), "response body over 1000 bytes", 200},  // cut off while arriving
        {server.url("/missing"), "HTTP 404", 404},
        {server.url("/to-ftp"), "cannot fetch", 302},
    };
    pw::HttpClient client({.timeoutSeconds = 5, .maxBodyBytes = 1000});
    for (const Case& c : cases) {
        pw::HttpCall call = client.get(c.url);
        pollUntilFinished(client, call);
        EXPECT_EQ(call.state(), pw::HttpCall::State::Failed) << c.url;
        EXPECT_NE(call.error().find(c.errorPart), std::string::npos) << c.url << ": " << call.error();
        EXPECT_EQ(call.status(), c.status) << c.url;
        // A body that broke the limit is not handed out in part.
        if (c.errorPart.starts_with("response body")) {
            EXPECT_TRUE(call.body().empty()) << c.url;
        }
    }
}

TEST_F(HttpTest, OnlyHttpAddressesAreFetched) {
    pw::HttpClient client;
    for (std::string url :
         {"ftp://127.0.0.1/time", "file:///etc/passwd", "gopher://x", "127.0.0.1/time", ""}) {
        pw::HttpCall call = client.get(url);
        EXPECT_EQ(call.state(), pw::HttpCall::State::Failed) << "refused at once: " << url;
        EXPECT_FALSE(call.error().empty()) << url;
        // No poll has run here: a refused address never becomes a pending call.
        EXPECT_EQ(client.pendingCount(), 0u);
    }
    EXPECT_NE(client.get("file:///etc/passwd").error().find("only http:// and https://"), std::string::npos);
    // The scheme is not case-sensitive.
    pw::HttpCall upper = client.get("HTTP://127.0.0.1:" + server.url("/time").substr(17));
    pollUntilFinished(client, upper);
    EXPECT_TRUE(upper.ok()) << upper.error();
}

TEST_F(HttpTest, SlowServerFailsOnceTheTimeoutRunsOut) {
    const float timeout = 0.5f;
    pw::HttpClient client({.timeoutSeconds = timeout, .maxBodyBytes = 1024});
    pw::HttpCall call = client.get(server.url("/slow"));
    double took = pollUntilFinished(client, call);
    ASSERT_EQ(call.state(), pw::HttpCall::State::Failed);
    EXPECT_NE(call.error().find("timed out"), std::string::npos) << call.error();
    // A much earlier failure would have another cause than the timeout. The upper bound of 5.5 s
    // lies well before the server's own answer at 10 s.
    EXPECT_GE(took, timeout * 0.9);
    EXPECT_LT(took, timeout + 5.0);
}

TEST(HttpNoServer, ClosedPortFailsWithinTheTimeout) {
    const float timeout = 2;
    pw::HttpClient client({.timeoutSeconds = timeout, .maxBodyBytes = 1024});
    pw::HttpCall call = client.get("http://127.0.0.1:" + std::to_string(closedPort()) + "/time");
    double took = pollUntilFinished(client, call);
    ASSERT_EQ(call.state(), pw::HttpCall::State::Failed);
    EXPECT_NE(call.error().find("cannot fetch"), std::string::npos) << call.error();
    EXPECT_EQ(call.status(), 0);
    EXPECT_LT(took, timeout + 5.0);
}

TEST_F(HttpTest, ShuttingTheClientDownFailsItsPendingCalls) {
    // Declared outside the block so that it outlives the client, which has to settle the call as
    // it is destroyed.
    pw::HttpCall call;
    {
        pw::HttpClient client({.timeoutSeconds = 5, .maxBodyBytes = 1024});
        call = client.get(server.url("/slow"));
        client.poll();
    }
    EXPECT_EQ(call.state(), pw::HttpCall::State::Failed);
    EXPECT_NE(call.error().find("cancelled"), std::string::npos) << call.error();
}

TEST(HttpStandin, WithoutAClientCallsFailAtOnce) {
    // Holds only while no client is alive; those of the other tests end with their scope.
    ASSERT_EQ(pw::HttpClient::current(), nullptr);
    pw::HttpCall call = pw::http().get("http://127.0.0.1:1/time");
    EXPECT_EQ(call.state(), pw::HttpCall::State::Failed);
    EXPECT_NE(call.error().find("no HTTP client"), std::string::npos) << call.error();

    // Creating a client is enough to make it the one http() returns.
    pw::HttpClient client;
    EXPECT_EQ(&pw::http(), &client);
}

// A sequence that fetches a page the way the game's time service does.
class Fetcher : public pw::Behaviour<Fetcher> {
  public:
    std::string url;
    std::string body;
    bool finished = false;
    long framesWaited = 0;

    void start() override { startSequence(Fetch()); }

    // Runs up to co_await, then resumes in a later frame once the call is done. finished is set
    // last, so whoever sees it true finds body and framesWaited filled in.
    pw::Sequence Fetch() {
        long startFrame = pw::Time::frameCount();
        pw::HttpCall call = pw::http().get(url);
        co_await call.untilDone();
        framesWaited = pw::Time::frameCount() - startFrame;
        body = call.ok() ? call.body() : "failed: " + call.error();
        finished = true;
    }
};

TEST_F(HttpTest, SequenceAwaitsTheCallWhileFramesRun) {
    pw::World world;
    // The world polls the client as it runs frames; the test never calls poll() itself. The client
    // is added before any frame runs, so http() finds it when the sequence starts.
    world.addSystem(
        std::make_unique<pw::HttpClient>(pw::HttpLimits{.timeoutSeconds = 5, .maxBodyBytes = 1024}));
    Fetcher& fetcher = world.createObject("TimeManager").addComponent<Fetcher>();
    // Set after the component was added, which relies on start() not running before the first
    // frame.
    fetcher.url = server.url("/time");

    // Longer than the call's own 5 seconds, so a request that times out still finishes and shows
    // its error in body.
    auto deadline = Clock::now() + std::chrono::seconds(20);
    while (!fetcher.finished && Clock::now() < deadline) {
        world.runFrame(1 / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(fetcher.finished);
    EXPECT_EQ(fetcher.body, "2026-12-23/15:30:00");
    EXPECT_GE(fetcher.framesWaited, 1) << "the frame went on while the answer was on its way";
}

}  // namespace
