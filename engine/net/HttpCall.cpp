// The transport-independent half of the HTTP client: calls and their
// results, the addresses refused, and the client http() answers with.
#include "engine/net/Http.h"
#include "engine/net/HttpResult.h"
#include "engine/platform/base/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace pw {

// ---- HttpCall -------------------------------------------------------------

HttpCall::HttpCall() : result_(std::make_shared<detail::HttpResult>()) {
    // Uses fail() directly, so a default-made call is finished at once and nothing is logged.
    result_->fail("no request");
}

HttpCall::State HttpCall::state() const {
    return result_->state;
}
const std::string& HttpCall::body() const {
    return result_->body;
}
const std::string& HttpCall::error() const {
    return result_->error;
}
long HttpCall::status() const {
    return result_->status;
}
const std::string& HttpCall::url() const {
    return result_->url;
}

WaitUntil HttpCall::untilDone() const {
    // Holds the result, not the client: a client that shuts down fails its
    // calls, so a waiting sequence always moves on.
    return WaitUntil{[r = result_] { return r->state != State::Pending; }};
}

namespace detail {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    // `prefix` is lower case.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char p, char t) { return std::tolower(static_cast<unsigned char>(t)) == p; });
}

}  // namespace

// Looks at the scheme alone; the rest of the address is left to the transport.
std::string httpRefusal(const std::string& url) {
    if (url.empty()) return "no address given";
    if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://"))
        return fmt::format("refused '{}': only http:// and https:// addresses are fetched", url);
    return {};
}

std::shared_ptr<HttpResult> beginGet(const std::string& url, bool registered) {
    auto result = std::make_shared<HttpResult>();
    result->url = url;
    if (std::string why = httpRefusal(url); !why.empty())
        failHttpResult(*result, std::move(why));
    else if (!registered)
        failHttpResult(*result, fmt::format("cannot fetch {}: no HTTP client is running", url));
    return result;
}

// Logs result.error, since `why` has been moved from by then.
void failHttpResult(HttpResult& result, std::string why) {
    result.fail(std::move(why));
    log::warn("http: {}", result.error);
}

void cancelHttpResult(HttpResult& result) {
    result.fail(fmt::format("cancelled: the HTTP client shut down before {} answered", result.url));
}

// Returns a reference so that becomeCurrent() and stepDown() can assign through it.
HttpClient*& currentHttpClient() {
    static HttpClient* current = nullptr;
    return current;
}

}  // namespace detail

HttpClient* HttpClient::current() {
    return detail::currentHttpClient();
}

// Each client remembers the one it displaced: with A made and then B, ending B first makes A
// current again.
void HttpClient::becomeCurrent() {
    previous_ = detail::currentHttpClient();
    detail::currentHttpClient() = this;
}

void HttpClient::stepDown() {
    if (registered_ && detail::currentHttpClient() == this) detail::currentHttpClient() = previous_;
}

void HttpClient::setTimeout(float seconds) {
    limits_.timeoutSeconds = seconds;
}
void HttpClient::setMaxBodyBytes(size_t bytes) {
    limits_.maxBodyBytes = bytes;
}

HttpClient& http() {
    if (HttpClient* c = detail::currentHttpClient()) return *c;
    static HttpClient standin{HttpClient::Standin{}};
    return standin;
}

}  // namespace pw
