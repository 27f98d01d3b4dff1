// The desktop transport of the HTTP client: libcurl's multi interface.
#include "engine/net/Http.h"
#include "engine/net/HttpResult.h"

#include "engine/platform/base/Log.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>

namespace pw {

// ---- HttpClient -----------------------------------------------------------

namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) log::error("http: curl_global_init failed");
    });
}

struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct MultiDeleter {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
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
    MultiHandle multi;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;

    void finish(CURL* easy, CURLcode code) {
        auto it = transfers.find(easy);
        if (it == transfers.end()) return;
        Transfer& t = *it->second;
        detail::HttpResult& r = *t.result;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);

        if (t.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
            r.fail(fmt::format("response body over {} bytes from {}", t.maxBody, r.url));
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            r.fail(fmt::format("timed out after {} s fetching {}", t.timeout, r.url));
        } else if (code != CURLE_OK) {
            r.fail(fmt::format("cannot fetch {}: {}", r.url,
                               t.errorText[0] ? t.errorText : curl_easy_strerror(code)));
        } else if (r.status >= 400) {
            r.body = std::move(t.body);
            r.fail(fmt::format("HTTP {} from {}", r.status, r.url));
        } else {
            r.body = std::move(t.body);
            r.state = HttpCall::State::Done;
        }
        if (!r.error.empty()) log::warn("http: {}", r.error);
        curl_multi_remove_handle(multi.get(), easy);
        transfers.erase(it);
    }
};

HttpClient::HttpClient(HttpLimits limits) : impl_(std::make_unique<Impl>()), limits_(limits) {
    initCurlOnce();
    impl_->multi.reset(curl_multi_init());
    if (!impl_->multi) log::error("http: cannot start libcurl; every request will fail");
    previous_ = detail::currentHttpClient();
    detail::currentHttpClient() = this;
}

HttpClient::~HttpClient() {
    for (auto& [easy, t] : impl_->transfers) {
        detail::cancelHttpResult(*t->result);
        curl_multi_remove_handle(impl_->multi.get(), easy);
    }
    impl_->transfers.clear();
    if (registered_ && detail::currentHttpClient() == this) detail::currentHttpClient() = previous_;
}

HttpCall HttpClient::get(const std::string& url) {
    auto result = detail::startHttpResult(url);
    HttpCall call(result);
    if (result->state == HttpCall::State::Failed) return call;
    if (!impl_->multi) {
        detail::failHttpResult(*result, fmt::format("cannot fetch {}: no HTTP client is running", url));
        return call;
    }

    auto t = std::make_unique<Transfer>();
    t->easy.reset(curl_easy_init());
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
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(std::min<uint64_t>(t->maxBody, INT64_MAX)));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "pinwheel");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);

    if (CURLMcode m = curl_multi_add_handle(impl_->multi.get(), e); m != CURLM_OK) {
        result->fail(fmt::format("cannot fetch {}: {}", url, curl_multi_strerror(m)));
        return call;
    }
    impl_->transfers.emplace(e, std::move(t));
    return call;
}

void HttpClient::poll() {
    if (!impl_->multi || impl_->transfers.empty()) return;
    int running = 0;
    curl_multi_perform(impl_->multi.get(), &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi.get(), &queued))
        if (msg->msg == CURLMSG_DONE) impl_->finish(msg->easy_handle, msg->data.result);
}

size_t HttpClient::pendingCount() const {
    return impl_->transfers.size();
}

HttpClient::HttpClient(Standin) : impl_(std::make_unique<Impl>()), registered_(false) {}


}  // namespace pw
