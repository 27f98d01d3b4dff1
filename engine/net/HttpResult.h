#pragma once
// What the HTTP client's transports share (engine/net: libcurl on the
// desktop, the browser's fetch on the web): the result a call reads, the rule
// for which addresses are fetched, the opening of a GET and the cancelling of
// transfers at shutdown, and the client that http() answers with. Each
// transport keeps only its own start, poll and finish.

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

/// The opening of every transport's get(): the result of a new call to
/// `url`, already failed (and logged) when the address is refused or the
/// client is not `registered` (the stand-in), pending otherwise for the
/// transport to start.
std::shared_ptr<HttpResult> beginGet(const std::string& url, bool registered);
/// Fails a call and logs why.
void failHttpResult(HttpResult& result, std::string why);
/// Fails a call still running when its client shuts down.
void cancelHttpResult(HttpResult& result);

/// A client's shutdown of the transfers it still runs (a map to owners of
/// transfers that hold their `result`): fails each call as cancelled, lets
/// `close(key, transfer)` end the transfer itself, and empties the map.
template <class Transfers, class Close>
void cancelTransfers(Transfers& transfers, Close close) {
    for (auto& [key, transfer] : transfers) {
        cancelHttpResult(*transfer->result);
        close(key, *transfer);
    }
    transfers.clear();
}

/// The most recently made client still alive.
HttpClient*& currentHttpClient();

}  // namespace pw::detail
