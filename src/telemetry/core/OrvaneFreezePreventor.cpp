#include "telemetry/core/OrvaneFreezePreventor.h"

#include <chrono>
#include <thread>

#include "telemetry/core/OrvaneThreadUtils.h"
#include "telemetry/core/ThreadException.h"

void OrvaneFreezePreventor::Wait(const std::function<bool()>& waitTill, const std::string& waitingFor,
                                 int checkInterval) {
    if (checkInterval <= 0) checkInterval = 1;
    // A kit thread waiting here queues nothing until the main thread answers.
    const OrvaneThreadUtils::Waiting waiting;
    int elapsed = 0;
    while (true) {
        if (waitTill()) return;
        // Once the app is quitting nothing on the main thread will answer: give up at once
        // rather than hold the exit for a second per hand-off.
        if (OrvaneThreadUtils::Stopping()) throw ThreadException(waitingFor + " stopped: the app is quitting", true);
        std::this_thread::sleep_for(std::chrono::milliseconds(checkInterval));
        elapsed += checkInterval;
        if (elapsed > MaxWaitTimeTime) break;
    }
    throw ThreadException(waitingFor + " not responding");
}
