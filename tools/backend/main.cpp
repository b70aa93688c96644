// hideseek-backend: the local data-warehouse, configuration gateway and developer server
// that the game, its tests and a developer's laptop talk to.

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "BackendOptions.h"
#include "BackendServer.h"

#ifndef HS_DEFAULT_SETTINGS
#define HS_DEFAULT_SETTINGS ""
#endif

namespace {

// assets/settings.json of the working directory, else the one of the source tree.
std::string DefaultSettingsFile() {
    std::error_code ec;
    if (std::filesystem::is_regular_file("assets/settings.json", ec)) return "assets/settings.json";
    return HS_DEFAULT_SETTINGS;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    backend::BackendOptions options;
    try {
        options = backend::ParseOptions(args, DefaultSettingsFile());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hideseek-backend: %s\n", e.what());
        return 2;
    }
    if (options.help) {
        std::fputs(backend::Usage().c_str(), stdout);
        return 0;
    }

    // Stop cleanly on SIGINT/SIGTERM: a dedicated thread waits for them, every other thread
    // has them blocked. A peer that hangs up mid-answer must not kill the server.
    signal(SIGPIPE, SIG_IGN);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        backend::BackendServer server(options);
        const int port = server.Bind();
        std::printf("listening on 127.0.0.1:%d\n", port);
        std::fflush(stdout);

        // Stop has no effect until the server listens, so it is repeated until Run has returned.
        std::atomic<bool> done{false};
        auto stopUntilDone = [&] {
            while (!done) {
                server.Stop();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        };
        std::thread waiter([&] {
            int sig = 0;
            sigwait(&stopSignals, &sig);
            stopUntilDone();
        });
        // A test harness keeps our standard input open while it lives; when it dies, even by a
        // crash, the pipe closes and the server goes with it instead of lingering.
        std::thread watcher;
        if (options.watchStdin) {
            watcher = std::thread([&] {
                while (!done) {
                    pollfd p{STDIN_FILENO, POLLIN, 0};
                    if (poll(&p, 1, 100) <= 0) continue;
                    char buf[256];
                    if (read(STDIN_FILENO, buf, sizeof buf) <= 0) return stopUntilDone();
                }
            });
        }
        const bool served = server.Run();
        done = true;
        pthread_kill(waiter.native_handle(), SIGTERM);  // wakes the waiter when Run ended by itself
        waiter.join();
        if (watcher.joinable()) watcher.join();
        if (!served) {
            std::fprintf(stderr, "hideseek-backend: serving on 127.0.0.1:%d failed\n", port);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hideseek-backend: %s\n", e.what());
        return 1;
    }
    return 0;
}
