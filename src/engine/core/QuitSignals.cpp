/*
 * Records the first quit signal in an atomic that Received() reports.
 */
#include "engine/core/QuitSignals.h"

#include <unistd.h>

#include <atomic>
#include <csignal>

namespace engine {
namespace {

std::atomic<int> g_received{0};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
static_assert(std::atomic<int>::is_always_lock_free, "read from a signal handler");

void OnSignal(int sig) {
    int none = 0;
    // The exchange succeeds only while the value is 0. A second signal finds it set and exits at
    // once, with 143 for SIGTERM (128 + 15); _exit may be called in a handler.
    if (!g_received.compare_exchange_strong(none, sig)) _exit(128 + sig);
}

}  // namespace

void QuitSignals::Install() {
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    // Restarts many interrupted system calls instead of failing them with EINTR.
    sa.sa_flags = SA_RESTART;
    for (int sig : kSignals) sigaction(sig, &sa, nullptr);
}

void QuitSignals::Uninstall() {
    for (int sig : kSignals) std::signal(sig, SIG_DFL);
}

int QuitSignals::Received() { return g_received.load(std::memory_order_relaxed); }

void QuitSignals::Reset() { g_received.store(0); }

}  // namespace engine
