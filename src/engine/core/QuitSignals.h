#pragma once
// SIGTERM, SIGINT and SIGHUP end a run through the normal quit path in every mode (headless,
// fast or windowed): the first one asks the running Engine to quit at the end of its frame, so
// queues are persisted, preferences saved and threads joined; a second one ends the process
// at once (status 128 + signal), for a quit path that hangs.

namespace engine {

class QuitSignals {
public:
    static void Install();
    static void Uninstall();  // back to the default actions
    // The signal that asked to quit, 0 while none has.
    static int Received();
    static void Reset();  // tests
};

}  // namespace engine
