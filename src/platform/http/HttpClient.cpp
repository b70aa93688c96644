/*
 * Runs blocking HTTP exchanges with libcurl. Send and Download check the URL, borrow a handle
 * through Easy, set the common options in Prepare, add their own body sink and call Perform, which
 * throws HttpError for a failed transfer and otherwise returns the status. The destructor of Easy
 * hands the handle back to the process-wide pool, after a throw as well. The request, the sink and
 * the Easy object must live until Perform returns, because libcurl holds plain pointers into them.
 */
#include "platform/http/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {
namespace {

// A pool of transfer handles that every thread borrows from. Open connections live in the
// handles; DNS answers and TLS sessions are shared between all of them.
struct Shared {
    CURLSH* share = nullptr;
    // One mutex per kind of shared data, indexed by curl_lock_data, so a DNS lookup does not wait
    // for a TLS session.
    std::mutex locks[CURL_LOCK_DATA_LAST];
    std::mutex poolMutex;
    std::vector<CURL*> idle;
    // Limits the handles kept idle, not the requests running at once: a ninth handle coming back
    // to a full pool is closed.
    static constexpr std::size_t kMaxIdle = 8;

    Shared() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        share = curl_share_init();
        curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &Lock);
        curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &Unlock);
        // The lock callbacks get this address back, so the object must not move.
        curl_share_setopt(share, CURLSHOPT_USERDATA, this);
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }
    CURL* Borrow() {
        {
            std::lock_guard lock(poolMutex);
            if (!idle.empty()) {
                // The handle returned last goes out first, as its connection is the likeliest to
                // be still open.
                CURL* h = idle.back();
                idle.pop_back();
                return h;
            }
        }
        // Created outside the lock. The result may be null, which Prepare turns into an HttpError.
        return curl_easy_init();
    }
    void Return(CURL* h) {
        // Also drops the pointers into the finished request, such as its error buffer and body,
        // before another thread can borrow the handle.
        curl_easy_reset(h);  // options go, open connections stay
        {
            std::lock_guard lock(poolMutex);
            if (idle.size() < kMaxIdle) {
                idle.push_back(h);
                return;
            }
        }
        curl_easy_cleanup(h);
    }
    void CloseIdle() {
        std::vector<CURL*> handles;
        {
            std::lock_guard lock(poolMutex);
            // Taken out under the lock but closed after it, so closing connections does not hold
            // up other threads. Borrowed handles are not in the list and stay untouched.
            handles.swap(idle);
        }
        for (CURL* h : handles) curl_easy_cleanup(h);
    }
    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
        static_cast<Shared*>(user)->locks[data].lock();
    }
    static void Unlock(CURL*, curl_lock_data data, void* user) {
        static_cast<Shared*>(user)->locks[data].unlock();
    }
};

// Never destroyed: worker threads may still be finishing a request while statics go away.
Shared& Share() {
    static Shared* s = new Shared();
    return *s;
}

std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    const std::size_t n = size * count;
    // Returning less than was offered makes libcurl abort the transfer, and Perform then reports
    // Kind::Failed. A body of exactly 33554432 bytes passes, and one byte more fails.
    if (body->size() + n > HttpClient::kMaxBody) return 0;
    body->append(data, n);
    return n;
}

std::size_t WriteFile(char* data, std::size_t size, std::size_t count, void* user) {
    auto* out = static_cast<std::ofstream*>(user);
    out->write(data, static_cast<std::streamsize>(size * count));
    // A failed write, such as on a full disk, aborts the transfer in the same way.
    return *out ? size * count : 0;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancel = static_cast<const std::atomic<bool>*>(user);
    // Anything but zero ends the transfer with CURLE_ABORTED_BY_CALLBACK, which Perform reports as
    // Cancelled.
    return cancel && *cancel ? 1 : 0;
}

// Owns what one transfer needs: the borrowed handle, the header list and the error buffer. libcurl
// copies neither the list nor the buffer, so they live as long as the handle is on loan.
struct Easy {
    CURL* h = Share().Borrow();
    curl_slist* headers = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    ~Easy() {
        if (headers) curl_slist_free_all(headers);
        if (h) Share().Return(h);
    }
    void Header(const std::string& line) { headers = curl_slist_append(headers, line.c_str()); }
};

void Prepare(Easy& e, const HttpRequest& r) {
    if (!e.h) throw HttpError("HTTP client unavailable", HttpError::Kind::Failed);
    // libcurl takes 0 as no time limit, so zero and negative timeouts become 1 ms.
    const long timeoutMs = r.timeout.count() > 0 ? static_cast<long>(r.timeout.count()) : 1L;
    curl_easy_setopt(e.h, CURLOPT_SHARE, Share().share);
    curl_easy_setopt(e.h, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e.h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e.h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e.h, CURLOPT_SSL_VERIFYHOST, 2L);
    // A redirect comes back to the caller as its 3xx status. Following it could lead to a URL that
    // CheckUrl has not seen.
    curl_easy_setopt(e.h, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for time-outs, which does not work with requests on several
    // threads.
    curl_easy_setopt(e.h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e.h, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(e.h, CURLOPT_ERRORBUFFER, e.error);
    // Progress is called only when this is 0, and cancelling depends on it.
    curl_easy_setopt(e.h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e.h, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(e.h, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(r.cancel));
    if (r.freshConnection) {
        curl_easy_setopt(e.h, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(e.h, CURLOPT_FRESH_CONNECT, 1L);
    }
    if (r.method == "POST") {
        curl_easy_setopt(e.h, CURLOPT_POST, 1L);
    } else if (r.method != "GET") {
        curl_easy_setopt(e.h, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    }
    if (!r.body.empty()) {
        curl_easy_setopt(e.h, CURLOPT_POSTFIELDS, r.body.data());
        // The explicit size lets a body with zero bytes in it go out whole. The data itself is not
        // copied.
        curl_easy_setopt(e.h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        e.Header("Content-Type: " + r.contentType);
    } else if (r.method == "POST") {
        curl_easy_setopt(e.h, CURLOPT_POSTFIELDS, "");
        // Without data set for a POST, libcurl would ask its read callback for a body.
        curl_easy_setopt(e.h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
        e.Header("Content-Type:");  // no body, no content type
    }
    // A name with nothing after the colon removes a header libcurl would add itself. Without
    // Expect, a larger POST does not pause for the server's go-ahead before its body.
    e.Header("Expect:");
    for (const auto& [name, value] : r.headers) e.Header(name + ": " + value);
    curl_easy_setopt(e.h, CURLOPT_HTTPHEADER, e.headers);
}

int Perform(Easy& e) {
    const CURLcode rc = curl_easy_perform(e.h);
    if (rc != CURLE_OK) {
        if (rc == CURLE_ABORTED_BY_CALLBACK) throw HttpError("Request cancelled", HttpError::Kind::Cancelled);
        // The buffer has the more specific text, but libcurl may leave it empty.
        const std::string detail = e.error[0] ? e.error : curl_easy_strerror(rc);
        throw HttpError(detail,
                        rc == CURLE_OPERATION_TIMEDOUT ? HttpError::Kind::TimedOut : HttpError::Kind::Failed);
    }
    // Any status counts as an answer, so a 404 or 500 is returned and not thrown.
    long status = 0;
    curl_easy_getinfo(e.h, CURLINFO_RESPONSE_CODE, &status);
    return static_cast<int>(status);
}

}  // namespace

bool HttpClient::IsLoopbackHost(std::string host) {
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    if (host == "localhost" || host == "[::1]" || host == "::1") return true;
    unsigned a, b, c, d;
    char tail;
    return std::sscanf(host.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &tail) == 4 && a == 127 && b < 256 &&
           c < 256 && d < 256;
}

void HttpClient::CloseIdleConnections() { Share().CloseIdle(); }

void HttpClient::CheckUrl(const std::string& url) {
    // Called for its side effect: libcurl's global setup must come before its other functions.
    Share();
    CURLU* u = curl_url();
    if (!u) throw std::invalid_argument("Cannot parse URL " + url);
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> guard(u, &curl_url_cleanup);
    // With no flags set, libcurl guesses no scheme, so a bare host name is refused.
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        throw std::invalid_argument("Not an absolute URL: '" + url + "' (is its host setting missing?)");
    char* scheme = nullptr;
    char* host = nullptr;
    curl_url_get(u, CURLUPART_SCHEME, &scheme, 0);
    curl_url_get(u, CURLUPART_HOST, &host, 0);
    const std::string s = scheme ? scheme : "", h = host ? host : "";
    curl_free(scheme);
    curl_free(host);
    if (s == "https") return;
    if (s == "http" && IsLoopbackHost(h)) return;
    throw std::invalid_argument("Refusing to contact " + url +
                                ": plain http is allowed to loopback hosts only");
}

HttpResponse HttpClient::Send(const HttpRequest& request) {
    CheckUrl(request.url);
    Easy e;
    Prepare(e, request);
    HttpResponse response;
    curl_easy_setopt(e.h, CURLOPT_WRITEFUNCTION, &CollectBody);
    curl_easy_setopt(e.h, CURLOPT_WRITEDATA, &response.body);
    response.status = Perform(e);
    return response;
}

int HttpClient::Download(const HttpRequest& request, const std::string& destination) {
    CheckUrl(request.url);
    const std::string part = destination + ".part";
    int status = 0;
    {
        // The stream lives in this inner block, so the file is closed before it is removed or
        // renamed below.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("Cannot write " + part);
        Easy e;
        Prepare(e, request);
        curl_easy_setopt(e.h, CURLOPT_WRITEFUNCTION, &WriteFile);
        curl_easy_setopt(e.h, CURLOPT_WRITEDATA, &out);
        try {
            status = Perform(e);
        } catch (...) {
            out.close();
            // The error_code form does not throw, so a failed clean-up cannot replace the error
            // being passed on.
            std::error_code ec;
            std::filesystem::remove(part, ec);
            throw;
        }
    }
    // The part file now holds the server's error page, so it goes and the old destination stays.
    if (status < 200 || status > 299) {
        std::error_code ec;
        std::filesystem::remove(part, ec);
        return status;
    }
    std::filesystem::rename(part, destination);
    return status;
}

}  // namespace platform
