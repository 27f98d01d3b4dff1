// The web transport of the HTTP client: the browser's own requests, through
// Emscripten's fetch. The browser calls back between frames; a finished
// request is only noted there, and poll() hands it to its call in the frame,
// like the desktop transport does.
#include "engine/net/Http.h"
#include "engine/net/HttpResult.h"

#include "engine/platform/base/Log.h"

#include <emscripten/fetch.h>
#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <map>

namespace pw {

namespace {

using SteadyClock = std::chrono::steady_clock;

// The browser holds this object's address as `userData`, so it must stay in place until its fetch
// is closed.
struct Transfer {
    std::shared_ptr<detail::HttpResult> result;
    emscripten_fetch_t* fetch = nullptr;
    size_t maxBody = 0;
    float timeout = 0;
    SteadyClock::time_point started = SteadyClock::now();
    bool ended = false;  // the browser called back; `fetch` is ours to read and close
    bool succeeded = false;
};

void ended(emscripten_fetch_t* fetch, bool succeeded) {
    auto* t = static_cast<Transfer*>(fetch->userData);
    t->ended = true;
    t->succeeded = succeeded;
}
void onSuccess(emscripten_fetch_t* fetch) {
    ended(fetch, true);
}
void onError(emscripten_fetch_t* fetch) {
    ended(fetch, false);
}

}  // namespace

struct HttpClient::Impl {
    std::map<Transfer*, std::unique_ptr<Transfer>> transfers;

    // Settles the call from the ended request. Everything needed from `f` is read before the
    // close, which frees it.
    static void finish(Transfer& t) {
        detail::HttpResult& r = *t.result;
        emscripten_fetch_t* f = t.fetch;
        r.status = long(f->status);
        const float elapsed = std::chrono::duration<float>(SteadyClock::now() - t.started).count();
        if (t.succeeded && f->numBytes > t.maxBody) {
            r.fail(fmt::format("response body over {} bytes from {}", t.maxBody, r.url));
        } else if (!t.succeeded && f->status == 0 && elapsed + 0.05f >= t.timeout) {
            r.fail(fmt::format("timed out after {} s fetching {}", t.timeout, r.url));
        } else if (!t.succeeded && f->status == 0) {
            r.fail(fmt::format("cannot fetch {}: the browser refused or could not reach it", r.url));
        } else {
            // An empty response may have null `data`, which gives an empty body.
            r.body.assign(f->data ? f->data : "", f->data ? size_t(f->numBytes) : 0);
            // Successful bodies over the limit were failed above, so this drops only an oversized
            // error body; the call still reports its HTTP status.
            if (r.body.size() > t.maxBody) r.body.clear();
            if (r.status >= 400 || !t.succeeded) r.fail(fmt::format("HTTP {} from {}", r.status, r.url));
            else r.state = HttpCall::State::Done;
        }
        if (!r.error.empty()) log::warn("http: {}", r.error);
        emscripten_fetch_close(f);
        t.fetch = nullptr;
    }
};

HttpClient::HttpClient(HttpLimits limits) : impl_(std::make_unique<Impl>()), limits_(limits) {
    becomeCurrent();
}

HttpClient::~HttpClient() {
    // Closing a running request can call onError, which writes to the Transfer; cancelTransfers()
    // empties the map only after the closes. A request that ended but was not yet polled is
    // cancelled too.
    detail::cancelTransfers(impl_->transfers, [](Transfer*, Transfer& t) {
        if (t.fetch) emscripten_fetch_close(t.fetch);  // aborts a request still running
    });
    stepDown();
}

HttpCall HttpClient::get(const std::string& url) {
    auto result = detail::beginGet(url, registered_);
    HttpCall call(result);
    if (result->state == HttpCall::State::Failed) return call;
    auto t = std::make_unique<Transfer>();
    t->result = result;
    t->maxBody = limits_.maxBodyBytes;
    t->timeout = limits_.timeoutSeconds;
    // A non-finite or non-positive timeout would mean "wait forever" to the browser.
    const double timeoutMs =
        std::isfinite(t->timeout) && t->timeout > 0 ? std::ceil(double(t->timeout) * 1000) : 1;

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    // Without this flag `data` stays null and finish() would see no body.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = unsigned(timeoutMs);
    attr.onsuccess = onSuccess;
    attr.onerror = onError;
    // Stays valid after the move into the map, which moves the owner and not the Transfer.
    attr.userData = t.get();
    t->fetch = emscripten_fetch(&attr, url.c_str());
    if (!t->fetch) {
        detail::failHttpResult(*result,
                               fmt::format("cannot fetch {}: the browser would not start the request", url));
        return call;
    }
    // Taken before the move, which leaves `t` null.
    Transfer* key = t.get();
    impl_->transfers.emplace(key, std::move(t));
    return call;
}

void HttpClient::poll() {
    for (auto it = impl_->transfers.begin(); it != impl_->transfers.end();) {
        if (!it->second->ended) {
            ++it;
            continue;
        }
        Impl::finish(*it->second);
        // erase() returns the next entry, so the walk goes on. Transfers still running stay for a
        // later poll.
        it = impl_->transfers.erase(it);
    }
}

size_t HttpClient::pendingCount() const {
    return impl_->transfers.size();
}

// Being unregistered makes beginGet() fail each call before a fetch starts, so its map stays
// empty, and makes stepDown() do nothing.
HttpClient::HttpClient(Standin) : impl_(std::make_unique<Impl>()), registered_(false) {}

}  // namespace pw
