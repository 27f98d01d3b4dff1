// The desktop transport of the HTTP client: libcurl's multi interface.
// libcurl (with the TLS, name and authentication libraries it links) is
// loaded at the first request, so that a run that never goes online does
// not load it at start-up.
#include "engine/net/Http.h"
#include "engine/net/HttpResult.h"

#include "engine/platform/base/Log.h"
#include "engine/platform/base/SharedLibrary.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

namespace pw {

// ---- HttpClient -----------------------------------------------------------

namespace {

// The libcurl functions the client calls, named without their "curl_".
#define PW_CURL_FUNCTIONS(X)                                                                       \
    X(global_init) X(easy_init) X(easy_cleanup) X(easy_setopt) X(easy_getinfo) X(easy_strerror) \
        X(multi_init) X(multi_cleanup) X(multi_add_handle) X(multi_remove_handle) X(multi_perform) \
            X(multi_info_read) X(multi_strerror)

struct Curl {
#define PW_CURL_FIELD(name) decltype(&::curl_##name) name = nullptr;
    PW_CURL_FUNCTIONS(PW_CURL_FIELD)
#undef PW_CURL_FIELD
};

// libcurl, loaded and set up once; null, with `error` saying why, when the
// library or one of its functions is missing or it cannot start.
const Curl* curl(std::string& error) {
    static Curl api;
    static const std::string missing = [] {
        static SharedLibrary library("libcurl.so.4");
#define PW_CURL_BOUND(name) &&library.bind(api.name, "curl_" #name)
        if (!(library.loaded() PW_CURL_FUNCTIONS(PW_CURL_BOUND))) return library.error();
#undef PW_CURL_BOUND
        if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return std::string("curl_global_init failed");
        return std::string();
    }();
    error = missing;
    return missing.empty() ? &api : nullptr;
}

// The loaded library, for handles that exist only once it is.
const Curl& loadedCurl() {
    std::string unused;
    return *curl(unused);
}

struct EasyDeleter {
    void operator()(CURL* c) const { loadedCurl().easy_cleanup(c); }
};
struct MultiDeleter {
    void operator()(CURLM* m) const { loadedCurl().multi_cleanup(m); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;

struct Transfer {
    EasyHandle easy;
    std::shared_ptr<detail::HttpResult> result;
    std::string body;
    size_t maxBody = 0;
    float timeout = 0;
    bool overLimit = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (bytes > t.maxBody - t.body.size()) {
        t.overLimit = true;
        return 0;  // anything but `bytes` aborts the transfer
    }
    t.body.append(data, bytes);
    return bytes;
}

}  // namespace

struct HttpClient::Impl {
    const Curl* curl = nullptr;  // set with `multi`, at the first request
    MultiHandle multi;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;
    std::string unavailable;  // why libcurl cannot be used, once that is known

    // Loads libcurl and makes the multi handle, the first time; false (the
    // reason in `unavailable`, logged once) when it cannot.
    bool start() {
        if (multi) return true;
        if (!unavailable.empty()) return false;
        curl = pw::curl(unavailable);
        if (curl) {
            multi.reset(curl->multi_init());
            if (!multi) unavailable = "libcurl could not start";
        }
        if (!multi) log::error("http: {}; every request will fail", unavailable);
        return bool(multi);
    }

    void finish(CURL* easy, CURLcode code) {
        auto it = transfers.find(easy);
        if (it == transfers.end()) return;
        Transfer& t = *it->second;
        detail::HttpResult& r = *t.result;
        curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);

        if (t.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
            r.fail(fmt::format("response body over {} bytes from {}", t.maxBody, r.url));
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            r.fail(fmt::format("timed out after {} s fetching {}", t.timeout, r.url));
        } else if (code != CURLE_OK) {
            r.fail(fmt::format("cannot fetch {}: {}", r.url,
                               t.errorText[0] ? t.errorText : curl->easy_strerror(code)));
        } else if (r.status >= 400) {
            r.body = std::move(t.body);
            r.fail(fmt::format("HTTP {} from {}", r.status, r.url));
        } else {
            r.body = std::move(t.body);
            r.state = HttpCall::State::Done;
        }
        if (!r.error.empty()) log::warn("http: {}", r.error);
        curl->multi_remove_handle(multi.get(), easy);
        transfers.erase(it);
    }
};

HttpClient::HttpClient(HttpLimits limits) : impl_(std::make_unique<Impl>()), limits_(limits) {
    becomeCurrent();
}

HttpClient::~HttpClient() {
    detail::cancelTransfers(impl_->transfers, [this](CURL* easy, Transfer&) {
        impl_->curl->multi_remove_handle(impl_->multi.get(), easy);
    });
    stepDown();
}

HttpCall HttpClient::get(const std::string& url) {
    auto result = detail::beginGet(url, registered_);
    HttpCall call(result);
    if (result->state == HttpCall::State::Failed) return call;
    if (!impl_->start()) {
        detail::failHttpResult(*result, fmt::format("cannot fetch {}: {}", url, impl_->unavailable));
        return call;
    }
    const Curl& curl = *impl_->curl;

    auto t = std::make_unique<Transfer>();
    t->easy.reset(curl.easy_init());
    t->result = result;
    t->maxBody = limits_.maxBodyBytes;
    t->timeout = limits_.timeoutSeconds;
    if (!t->easy) {
        result->fail(fmt::format("cannot fetch {}: libcurl could not make a transfer", url));
        return call;
    }
    // A non-finite or non-positive timeout would mean "wait forever" to curl.
    const long timeoutMs =
        std::isfinite(t->timeout) && t->timeout > 0 ? long(std::ceil(t->timeout * 1000)) : 1;

    CURL* e = t->easy.get();
    curl.easy_setopt(e, CURLOPT_URL, url.c_str());
    curl.easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl.easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(std::min<uint64_t>(t->maxBody, INT64_MAX)));
    curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(e, CURLOPT_USERAGENT, "pinwheel");
    curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBody);
    curl.easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl.easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);

    if (CURLMcode m = curl.multi_add_handle(impl_->multi.get(), e); m != CURLM_OK) {
        result->fail(fmt::format("cannot fetch {}: {}", url, curl.multi_strerror(m)));
        return call;
    }
    impl_->transfers.emplace(e, std::move(t));
    return call;
}

void HttpClient::poll() {
    if (!impl_->multi || impl_->transfers.empty()) return;
    int running = 0;
    impl_->curl->multi_perform(impl_->multi.get(), &running);
    int queued = 0;
    while (CURLMsg* msg = impl_->curl->multi_info_read(impl_->multi.get(), &queued))
        if (msg->msg == CURLMSG_DONE) impl_->finish(msg->easy_handle, msg->data.result);
}

size_t HttpClient::pendingCount() const {
    return impl_->transfers.size();
}

HttpClient::HttpClient(Standin) : impl_(std::make_unique<Impl>()), registered_(false) {}


}  // namespace pw
