#pragma once
// HTTP GET without blocking the frame. HttpClient runs libcurl's multi
// interface: get() starts a transfer and returns a call handle at once; the
// client's poll() (run every frame as the System's late step, or by hand)
// moves every transfer forward without waiting. A sequence waits for a call
// with `co_await call.untilDone();`.
//
// Every transfer is bounded: it fails after the timeout, and a body longer
// than the size limit is refused. Only http:// and https:// addresses are
// fetched (the address comes from the settings), redirects included.

#include "engine/object/World.h"
#include "engine/time/Sequence.h"

#include <cstddef>
#include <memory>
#include <string>

namespace pw {

namespace detail {
struct HttpResult;
}

/// A started GET: pending until the client finishes or fails it.
class HttpCall {
  public:
    enum class State { Pending, Done, Failed };

    /// A call that was never made: failed, "no request".
    HttpCall();

    State state() const;
    bool finished() const { return state() != State::Pending; }
    bool ok() const { return state() == State::Done; }
    /// The response body, once done (also kept for an HTTP error status).
    const std::string& body() const;
    /// What went wrong, once failed; empty otherwise.
    const std::string& error() const;
    /// The HTTP status code, 0 when no response came.
    long status() const;
    const std::string& url() const;

    /// Awaitable in a sequence: resumes in the first frame the call has
    /// finished (done or failed).
    WaitUntil untilDone() const;

  private:
    friend class HttpClient;
    explicit HttpCall(std::shared_ptr<detail::HttpResult> result) : result_(std::move(result)) {}
    std::shared_ptr<detail::HttpResult> result_;
};

struct HttpLimits {
    float timeoutSeconds = 10;        // whole transfer, connecting included
    size_t maxBodyBytes = 64 * 1024;  // longer bodies are refused
};

class HttpClient : public System {
  public:
    explicit HttpClient(HttpLimits limits = {});
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// The most recently made client still alive, or null.
    static HttpClient* current();

    /// Limits for transfers started from now on.
    void setTimeout(float seconds);
    void setMaxBodyBytes(size_t bytes);
    const HttpLimits& limits() const { return limits_; }

    /// Starts a GET of `url`. A refused address gives a call that has
    /// already failed, saying why.
    HttpCall get(const std::string& url);

    /// Moves every transfer forward without waiting and finishes the ones
    /// that completed, failed or ran out of time.
    void poll();
    void lateStep(float) override { poll(); }

    /// Transfers still running.
    size_t pendingCount() const;

  private:
    friend HttpClient& http();
    struct Standin {};
    explicit HttpClient(Standin);  // unregistered, without libcurl: calls fail

    // The registration behind current(), shared by both transports: a new
    // client becomes current; one shutting down hands back to the previous.
    void becomeCurrent();
    void stepDown();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    HttpLimits limits_;
    bool registered_ = true;
    HttpClient* previous_ = nullptr;
};

/// The current client. With none made, a stand-in whose calls fail at once
/// ("no HTTP client is running").
HttpClient& http();

}  // namespace pw
