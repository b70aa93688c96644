#pragma once
// The bounded polling wait behind every thread hand-off of the kit: a worker never waits
// more than about a second for the main thread.

#include <functional>
#include <string>

class OrvaneFreezePreventor {
public:
    static constexpr int MaxWaitTimeTime = 1000;  // milliseconds

    // Polls `waitTill` every `checkInterval` ms; throws ThreadException with
    // `waitingFor` + " not responding" once more than MaxWaitTimeTime has passed.
    static void Wait(const std::function<bool()>& waitTill, const std::string& waitingFor, int checkInterval = 10);
};
