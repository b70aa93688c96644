#include "services_kit/QuorrixNet.h"

#include <stdexcept>

#include "telemetry/core/OrvaneNetUtils.h"

namespace QuorrixNet {

Answer Send(const std::string& method, const std::string& url, const std::string& jsonBody,
            std::chrono::milliseconds timeout) {
    Answer a;
    try {
        a.body = jsonBody.empty() ? OrvaneNetUtils::DoRequest(method, url, timeout)
                                  : OrvaneNetUtils::DoRequest(method, url, jsonBody, timeout);
        a.answered = true;
        a.status = 200;
    } catch (const OrvaneHttpException& e) {
        a.answered = true;
        a.status = e.StatusCode;
        a.body = e.Body;
        a.error = e.what();
    } catch (const std::exception& e) {
        a.error = e.what();
    }
    return a;
}

}  // namespace QuorrixNet
