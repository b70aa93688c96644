#pragma once
// A headless engine on the real clock (the kit's workers live in real time) with the kit's
// dispatcher in place, a log capture, and helpers to run frames until something happens.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "telemetry/core/OrvaneSceneObjectUtils.h"
#include "telemetry/core/OrvaneThreadUtils.h"

class KitTest : public ::testing::Test {
protected:
    KitTest() {
        engine::Log::SetStderrLevel(engine::LogLevel::Exception);
        _sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
            std::lock_guard lock(_logMutex);
            _lines.push_back({level, std::string(line)});
        });
        // Every host on a closed loopback port unless a test points it at a backend.
        UseHost("http://127.0.0.1:9");
    }
    ~KitTest() override {
        OrvaneThreadUtils::Shutdown();
        engine::Log::RemoveSink(_sink);
    }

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

    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    std::vector<Line> Lines() {
        std::lock_guard lock(_logMutex);
        return _lines;
    }
    int CountLogged(const std::string& part, engine::LogLevel level) {
        int n = 0;
        for (auto& l : Lines())
            if (l.level == level && l.text.find(part) != std::string::npos) ++n;
        return n;
    }
    bool Logged(const std::string& part) {
        for (auto& l : Lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
    void ClearLog() {
        std::lock_guard lock(_logMutex);
        _lines.clear();
    }

    engine::Engine eng{engine::EngineOptions{.virtualClock = false, .headless = true, .targetFrameRate = 60}};

private:
    std::mutex _logMutex;
    std::vector<Line> _lines;
    std::uint64_t _sink = 0;
};
