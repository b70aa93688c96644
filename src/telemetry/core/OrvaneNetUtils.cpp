#include "telemetry/core/OrvaneNetUtils.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <curl/curl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

#include "telemetry/core/OrvaneAppInfo.h"

namespace {

constexpr std::size_t kMaxBody = 32u << 20;

// The process's one HTTP client: a pool of transfer handles that every thread borrows from.
// Open connections live in the handles, so a connection made by one worker is reused by the
// next request on any thread; DNS answers and TLS sessions are shared between all handles.
struct Shared {
    CURLSH* share = nullptr;
    std::mutex locks[CURL_LOCK_DATA_LAST];
    std::mutex poolMutex;
    std::vector<CURL*> idle;
    static constexpr std::size_t kMaxIdle = 8;

    Shared() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        share = curl_share_init();
        curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &Lock);
        curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &Unlock);
        curl_share_setopt(share, CURLSHOPT_USERDATA, this);
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }
    CURL* Borrow() {
        {
            std::lock_guard lock(poolMutex);
            if (!idle.empty()) {
                CURL* h = idle.back();
                idle.pop_back();
                return h;
            }
        }
        return curl_easy_init();
    }
    void Return(CURL* h) {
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
    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
        static_cast<Shared*>(user)->locks[data].lock();
    }
    static void Unlock(CURL*, curl_lock_data data, void* user) { static_cast<Shared*>(user)->locks[data].unlock(); }
};

// Never destroyed: kit threads may still be finishing a request while statics go away.
Shared& Share() {
    static Shared* s = new Shared();
    return *s;
}

std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    const std::size_t n = size * count;
    if (body->size() + n > kMaxBody) return 0;
    body->append(data, n);
    return n;
}

std::size_t WriteFile(char* data, std::size_t size, std::size_t count, void* user) {
    auto* out = static_cast<std::ofstream*>(user);
    out->write(data, static_cast<std::streamsize>(size * count));
    return *out ? size * count : 0;
}

int Progress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) { return OrvaneNetUtils::CancelAll ? 1 : 0; }

bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

bool IsLoopbackHost(std::string host) {
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    if (host == "localhost" || host == "[::1]" || host == "::1") return true;
    unsigned a, b, c, d;
    char tail;
    return std::sscanf(host.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &tail) == 4 && a == 127 && b < 256 &&
           c < 256 && d < 256;
}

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

void Prepare(Easy& e, const std::string& url, OrvaneNetUtils::Timeout timeout) {
    if (!e.h) throw OrvaneConnectionException("HTTP client unavailable", false);
    curl_easy_setopt(e.h, CURLOPT_SHARE, Share().share);
    curl_easy_setopt(e.h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e.h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e.h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e.h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e.h, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(e.h, CURLOPT_ERRORBUFFER, e.error);
    curl_easy_setopt(e.h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e.h, CURLOPT_XFERINFOFUNCTION, &Progress);
}

void Perform(Easy& e) {
    const CURLcode rc = curl_easy_perform(e.h);
    if (rc == CURLE_OK) return;
    const std::string detail = e.error[0] ? e.error : curl_easy_strerror(rc);
    if (rc == CURLE_ABORTED_BY_CALLBACK) throw OrvaneConnectionException("Request cancelled", false);
    throw OrvaneConnectionException(detail, rc == CURLE_OPERATION_TIMEDOUT);
}

}  // namespace

OrvaneHttpException::OrvaneHttpException(int statusCode, const std::string& body)
    : std::runtime_error(OrvaneNetUtils::StatusName(statusCode) + body), StatusCode(statusCode), Body(body) {}

void OrvaneNetUtils::CheckUrl(const std::string& url) {
    Share();
    CURLU* u = curl_url();
    if (!u) throw std::invalid_argument("Cannot parse URL " + url);
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> guard(u, &curl_url_cleanup);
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
    throw std::invalid_argument("Refusing to contact " + url + ": plain http is allowed to loopback hosts only");
}

std::string OrvaneNetUtils::DoRequest(const std::string& requestType, const std::string& url, const Headers& headers,
                                      const std::string& jsonBody, Timeout timeout) {
    CheckUrl(url);
    if (timeout.count() <= 0) timeout = DefaultTimeout;
    Easy e;
    Prepare(e, url, timeout);
    const bool withBody = !Blank(jsonBody);
    if (requestType == "POST") {
        curl_easy_setopt(e.h, CURLOPT_POST, 1L);
    } else if (requestType != "GET") {
        curl_easy_setopt(e.h, CURLOPT_CUSTOMREQUEST, requestType.c_str());
    }
    if (withBody) {
        curl_easy_setopt(e.h, CURLOPT_POSTFIELDS, jsonBody.data());
        curl_easy_setopt(e.h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(jsonBody.size()));
        e.Header("Content-Type: application/json; charset=utf-8");
    } else if (requestType == "POST") {
        curl_easy_setopt(e.h, CURLOPT_POSTFIELDS, "");
        curl_easy_setopt(e.h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
        e.Header("Content-Type:");  // no body, no content type
    }
    e.Header("Expect:");
    for (const auto& [name, value] : headers) e.Header(name + ": " + value);
    curl_easy_setopt(e.h, CURLOPT_HTTPHEADER, e.headers);
    std::string body;
    curl_easy_setopt(e.h, CURLOPT_WRITEFUNCTION, &CollectBody);
    curl_easy_setopt(e.h, CURLOPT_WRITEDATA, &body);
    Perform(e);
    long status = 0;
    curl_easy_getinfo(e.h, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 200 && status <= 299) return body;
    throw OrvaneHttpException(static_cast<int>(status), body);
}

std::string OrvaneNetUtils::DoRequest(const std::string& requestType, const std::string& url, const Headers& headers,
                                      Timeout timeout) {
    return DoRequest(requestType, url, headers, std::string{}, timeout);
}

std::string OrvaneNetUtils::DoRequest(const std::string& requestType, const std::string& url,
                                      const std::string& jsonBody, Timeout timeout) {
    return DoRequest(requestType, url, Headers{}, jsonBody, timeout);
}

std::string OrvaneNetUtils::DoRequest(const std::string& requestType, const std::string& url, Timeout timeout) {
    return DoRequest(requestType, url, Headers{}, std::string{}, timeout);
}

bool OrvaneNetUtils::HasInternet(int timeoutMs, const std::string& url) {
    if (url.empty()) return false;
    try {
        const std::string target = OrvaneAppInfo::ProbeUrl();
        CheckUrl(target);
        Easy e;
        Prepare(e, target, Timeout{timeoutMs > 0 ? timeoutMs : 1});
        curl_easy_setopt(e.h, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(e.h, CURLOPT_FRESH_CONNECT, 1L);
        std::string body;
        curl_easy_setopt(e.h, CURLOPT_WRITEFUNCTION, &CollectBody);
        curl_easy_setopt(e.h, CURLOPT_WRITEDATA, &body);
        Perform(e);
        return true;
    } catch (...) {
        return false;
    }
}

void OrvaneNetUtils::GetFile(const std::string& url, const std::string& destination) {
    CheckUrl(url);
    const std::string part = destination + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("Cannot write " + part);
        Easy e;
        Prepare(e, url, DefaultTimeout);
        curl_easy_setopt(e.h, CURLOPT_WRITEFUNCTION, &WriteFile);
        curl_easy_setopt(e.h, CURLOPT_WRITEDATA, &out);
        try {
            Perform(e);
            long status = 0;
            curl_easy_getinfo(e.h, CURLINFO_RESPONSE_CODE, &status);
            if (status < 200 || status > 299) throw OrvaneHttpException(static_cast<int>(status), {});
        } catch (...) {
            out.close();
            std::error_code ec;
            std::filesystem::remove(part, ec);
            throw;
        }
    }
    std::filesystem::rename(part, destination);
}

std::string OrvaneNetUtils::StatusName(int code) {
    switch (code) {
        case 100: return "Continue";
        case 101: return "SwitchingProtocols";
        case 102: return "Processing";
        case 103: return "EarlyHints";
        case 200: return "OK";
        case 201: return "Created";
        case 202: return "Accepted";
        case 203: return "NonAuthoritativeInformation";
        case 204: return "NoContent";
        case 205: return "ResetContent";
        case 206: return "PartialContent";
        case 207: return "MultiStatus";
        case 208: return "AlreadyReported";
        case 226: return "IMUsed";
        case 300: return "MultipleChoices";
        case 301: return "MovedPermanently";
        case 302: return "Found";
        case 303: return "SeeOther";
        case 304: return "NotModified";
        case 305: return "UseProxy";
        case 306: return "Unused";
        case 307: return "TemporaryRedirect";
        case 308: return "PermanentRedirect";
        case 400: return "BadRequest";
        case 401: return "Unauthorized";
        case 402: return "PaymentRequired";
        case 403: return "Forbidden";
        case 404: return "NotFound";
        case 405: return "MethodNotAllowed";
        case 406: return "NotAcceptable";
        case 407: return "ProxyAuthenticationRequired";
        case 408: return "RequestTimeout";
        case 409: return "Conflict";
        case 410: return "Gone";
        case 411: return "LengthRequired";
        case 412: return "PreconditionFailed";
        case 413: return "RequestEntityTooLarge";
        case 414: return "RequestUriTooLong";
        case 415: return "UnsupportedMediaType";
        case 416: return "RequestedRangeNotSatisfiable";
        case 417: return "ExpectationFailed";
        case 421: return "MisdirectedRequest";
        case 422: return "UnprocessableEntity";
        case 423: return "Locked";
        case 424: return "FailedDependency";
        case 426: return "UpgradeRequired";
        case 428: return "PreconditionRequired";
        case 429: return "TooManyRequests";
        case 431: return "RequestHeaderFieldsTooLarge";
        case 451: return "UnavailableForLegalReasons";
        case 500: return "InternalServerError";
        case 501: return "NotImplemented";
        case 502: return "BadGateway";
        case 503: return "ServiceUnavailable";
        case 504: return "GatewayTimeout";
        case 505: return "HttpVersionNotSupported";
        case 506: return "VariantAlsoNegotiates";
        case 507: return "InsufficientStorage";
        case 508: return "LoopDetected";
        case 510: return "NotExtended";
        case 511: return "NetworkAuthenticationRequired";
        default: return std::to_string(code);
    }
}
