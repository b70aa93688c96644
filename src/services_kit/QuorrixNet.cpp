/*
 * Performs one blocking HTTP exchange and folds each outcome into an Answer, so a standard
 * exception from the client becomes error text.
 */
#include "services_kit/QuorrixNet.h"

#include <stdexcept>

#include "platform/http/HttpClient.h"

namespace QuorrixNet {

Answer Send(const std::string& method, const std::string& url, const std::string& jsonBody,
            std::chrono::milliseconds timeout, bool fresh) {
    Answer a;
    platform::HttpRequest request;
    request.method = method;
    request.url = url;
    request.body = jsonBody;
    request.timeout = timeout;
    request.freshConnection = fresh;
    request.cancel = &Cancel;
    try {
        const platform::HttpResponse response = platform::HttpClient::Send(request);
        // Set only once Send has returned. A 404 gives answered = true with ok() false and an
        // "HTTP 404" error, while a time-out that throws leaves answered false and status 0.
        a.answered = true;
        a.status = response.status;
        a.body = response.body;
        if (!a.ok()) a.error = "HTTP " + std::to_string(response.status) + " " + response.body;
    } catch (const std::exception& e) {
        a.error = e.what();
    }
    return a;
}

}  // namespace QuorrixNet
