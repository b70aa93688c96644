#pragma once
// A headless engine on the real clock (the kit's workers live in real time) with the kit's
// dispatcher in place, a fresh memory-only preference store, a log capture, and helpers to run
// frames until something happens.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Routine.h"
#include "engine/core/Settings.h"
#include "support/LogCapture.h"
#include "telemetry/core/OrvaneSceneObjectUtils.h"
#include "telemetry/core/OrvaneThreadUtils.h"
#include "telemetry/core/OrvaneTimings.h"

class KitTest : public ::testing::Test {
protected:
    KitTest() {
        engine::Log::SetStderrLevel(engine::LogLevel::Exception);
        engine::PlayerPrefs::DeleteAll();
        // Every host on a closed loopback port unless a test points it at a backend.
        UseHost("http://127.0.0.1:9");
    }
    ~KitTest() override {
        OrvaneThreadUtils::Shutdown();
        OrvaneTimings::ShortenForTests(1);
    }

    // The kit's schedule (first delivery, periods, the checker's tick, the pool's growth, the
    // counters' flush) a tenth as long, for a test about what the kit sends rather than when; the
    // tests of those times keep the real ones. Call before the kit starts delivering.
    static void ShortenKitTimings() { OrvaneTimings::ShortenForTests(10); }

    static void UseHost(const std::string& base) {
        engine::Settings::Set("endpoints.dataWarehouse", base);
        engine::Settings::Set("endpoints.configGateway", base);
        engine::Settings::Set("endpoints.probe.default", base + "/probe");
        engine::Settings::Set("endpoints.probe.fa", base + "/probe");
        engine::Settings::Set("endpoints.probe.zh", base + "/probe");
    }

    // Creates the kit object and its dispatcher (the main thread becomes known).
    // Like the app's start-up, the thread that starts the kit is taken as the main thread.
    void StartDispatcher() {
        OrvaneSceneObjectUtils::MainThread = std::this_thread::get_id();
        OrvaneSceneObjectUtils::Instance();
        eng.Step();
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) eng.Step();
    }
    // Runs frames until `done` holds or `timeout` passes; returns whether it held.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            eng.Step();
        }
        return true;
    }
    void RunFor(std::chrono::milliseconds span) {
        RunUntil([] { return false; }, span);
    }
    // For a test that something does not happen when a kit routine wakes: runs frames until a
    // routine asked for now has waited `seconds` of real time. Routines start in the order they
    // are asked for, and a later one waits until a later moment, so by then every kit routine
    // asked for before with that wait or a shorter one has woken (and gone back to waiting).
    bool RunPastKitRoutines(double seconds) {
        auto woke = std::make_shared<std::atomic<bool>>(false);
        OrvaneSceneObjectUtils::DoRoutine([seconds, woke] { return WakeAfter(seconds, woke); });
        return RunUntil([&] { return woke->load(); }, std::chrono::seconds(30));
    }
    // For a test that a scheduled job does not do something yet: runs frames until a job
    // scheduled now has run on two ticks of the schedule checker. A job scheduled before it has
    // been started on the first of them at the latest, ahead of it on the worker.
    bool RunPastScheduledJobs() {
        auto runs = std::make_shared<std::atomic<int>>(0);
        OrvaneThreadUtils::Schedule(engine::Delegate<void()>([runs] { ++*runs; }), std::chrono::milliseconds(1));
        return RunUntil([&] { return runs->load() >= 2; }, std::chrono::seconds(30));
    }

    using Line = testsupport::LogCapture::Line;
    std::vector<Line> Lines() { return _log.Lines(); }
    int CountLogged(const std::string& part, engine::LogLevel level) { return _log.Count(part, level); }
    bool Logged(const std::string& part) { return _log.Contains(part); }
    void ClearLog() { _log.Clear(); }

private:
    static engine::Routine WakeAfter(double seconds, std::shared_ptr<std::atomic<bool>> woke) {
        co_await engine::WaitForSecondsRealtime{seconds};
        *woke = true;
    }

    testsupport::LogCapture _log;  // the kit's workers log too; destroyed after the engine

protected:
    engine::Engine eng{engine::EngineOptions{.virtualClock = false, .headless = true, .targetFrameRate = 60}};
};
