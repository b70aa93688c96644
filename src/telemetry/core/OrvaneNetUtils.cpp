/*
 * Sends the kit's HTTP requests and sorts their outcomes into three: a 2xx answer returns
 * normally, another status throws OrvaneHttpException, and no answer throws
 * OrvaneConnectionException. KitRequest gives each request its timeout and the shared cancel flag,
 * and Run translates the platform's transport errors. The shorter DoRequest overloads fill in
 * empty headers or an empty body and end in the full one. HasInternet is the exception to this
 * scheme, reporting failures as false. The calls return only once the platform client has
 * finished.
 */
#include "telemetry/core/OrvaneNetUtils.h"

#include <algorithm>
#include <cctype>

#include "platform/http/HttpClient.h"
#include "telemetry/core/OrvaneAppInfo.h"

namespace {

bool BlankBody(const std::string& s) {
    // True for an empty string too. The unsigned char parameter matters because isspace is
    // undefined for negative values, which UTF-8 bytes can be where char is signed.
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

platform::HttpRequest KitRequest(const std::string& method, const std::string& url, OrvaneNetUtils::Timeout timeout) {
    platform::HttpRequest r;
    r.method = method;
    r.url = url;
    // A zero or negative timeout means the default, not "no limit".
    r.timeout = timeout.count() > 0 ? timeout : OrvaneNetUtils::DefaultTimeout;
    // The request holds the flag's address, not a copy, so a cancel raised after this point can
    // still be seen through it.
    r.cancel = &OrvaneNetUtils::CancelAll;
    return r;
}

// Runs a request of the kit, turning "no answer" into the kit's connection failure.
template <typename F>
auto Run(F&& f) {
    // Only HttpError is translated; other exceptions pass through unchanged. The kind becomes two
    // flags, and OrvaneLogUtils::Error uses the cancelled one to log a quit as information.
    try {
        return f();
    } catch (const platform::HttpError& e) {
        throw OrvaneConnectionException(e.what(), e.kind == platform::HttpError::Kind::TimedOut,
                                        e.kind == platform::HttpError::Kind::Cancelled);
    }
}

}  // namespace

// The message is the status name followed directly by the body; both parts are also kept
// separately for callers that must tell them apart.
OrvaneHttpException::OrvaneHttpException(int statusCode, const std::string& body)
    : std::runtime_error(OrvaneNetUtils::StatusName(statusCode) + body), StatusCode(statusCode), Body(body) {}

void OrvaneNetUtils::CheckUrl(const std::string& url) { platform::HttpClient::CheckUrl(url); }

std::string OrvaneNetUtils::DoRequest(const std::string& requestType, const std::string& url, const Headers& headers,
                                      const std::string& jsonBody, Timeout timeout) {
    platform::HttpRequest r = KitRequest(requestType, url, timeout);
    r.headers = headers;
    // A body of nothing but white space counts as none, so the request keeps its default body.
    if (!BlankBody(jsonBody)) r.body = jsonBody;
    platform::HttpResponse answer = Run([&] { return platform::HttpClient::Send(r); });
    // The move is needed because a member of a local is not moved implicitly on return; without it
    // a large answer would be copied.
    if (answer.status >= 200 && answer.status <= 299) return std::move(answer.body);
    // Redirect codes that reach this point count as failures too: a 304 throws just as a 500 does.
    throw OrvaneHttpException(answer.status, answer.body);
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
        // Raised to at least 1 ms, because KitRequest would turn 0 into the much different default
        // timeout.
        platform::HttpRequest r = KitRequest("GET", OrvaneAppInfo::ProbeUrl(), Timeout{timeoutMs > 0 ? timeoutMs : 1});
        r.freshConnection = true;
        // The status is ignored on purpose: even a 500 proves that a server was reached. Only an
        // exception means no connection.
        platform::HttpClient::Send(r);
        return true;
    } catch (...) {
        return false;
    }
}

void OrvaneNetUtils::GetFile(const std::string& url, const std::string& destination) {
    const platform::HttpRequest r = KitRequest("GET", url, DefaultTimeout);
    const int status = Run([&] { return platform::HttpClient::Download(r, destination); });
    // Checked outside Run, as a bad status is an answer and not a connection failure. Download
    // returns only the status, so the exception carries an empty body.
    if (status < 200 || status > 299) throw OrvaneHttpException(status, {});
}

// Supplies the opening of OrvaneHttpException's message, so changing a name changes logged text. A
// code without a name becomes its number: 404 gives "NotFound", 418 gives "418".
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
