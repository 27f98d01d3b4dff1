#pragma once
// What the HTTP client's transports share (engine/net: libcurl on the
// desktop, the browser's fetch on the web): the result a call reads, the rule
// for which addresses are fetched, and the client that http() answers with.

#include "engine/net/Http.h"

#include <memory>
#include <string>

namespace pw::detail {

struct HttpResult {
    std::string url;
    HttpCall::State state = HttpCall::State::Pending;
    std::string body;
    std::string error;
    long status = 0;

    void fail(std::string why) {
        state = HttpCall::State::Failed;
        error = std::move(why);
    }
};

/// Why `url` is not fetched, or empty when it may be.
std::string httpRefusal(const std::string& url);

/// The result of a new call to `url`: pending, or already failed (and
/// logged) when the address is refused.
std::shared_ptr<HttpResult> startHttpResult(const std::string& url);
/// Fails a call and logs why.
void failHttpResult(HttpResult& result, std::string why);
/// Fails a call still running when its client shuts down.
void cancelHttpResult(HttpResult& result);

/// The most recently made client still alive.
HttpClient*& currentHttpClient();

}  // namespace pw::detail
