#pragma once
// A headless engine for the services kit: settings from the game's file with every host on a
// closed loopback port, a fresh data folder, a memory-only preference store, the link opener
// recorded, and a log capture. The kit's network work runs in real time on its worker, so
// RunUntil steps frames until something has happened.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Settings.h"
#include "platform/notifications/LocalNotifications.h"
#include "platform/os/OsServices.h"
#include "services_kit/NotificationHandler.h"
#include "services_kit/QuorrixClient.h"
#include "support/LogCapture.h"

class ServicesKitTest : public ::testing::Test {
protected:
    ServicesKitTest() {
        engine::Log::SetStderrLevel(engine::LogLevel::Exception);
        engine::Paths::SetAssets(HS_SOURCE_DIR "/assets");
        engine::Settings::Load(HS_SOURCE_DIR "/assets/settings.json");
        UseHosts("http://127.0.0.1:9", "http://127.0.0.1:9");
        // Parameterised test names hold '/': one flat folder per test.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dataDir = std::filesystem::temp_directory_path() / ("kit-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::Application::SetPersistentDataPath(dataDir.string());
        engine::PlayerPrefs::DeleteAll();
        platform::OsServices::SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
        NotificationHandler::Now = [] { return NotificationHandler::Clock::now(); };
    }
    ~ServicesKitTest() override {
        platform::LocalNotifications::Close();
        platform::OsServices::SetUrlOpener(nullptr);
        engine::PlayerPrefs::DeleteAll();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // The developer server and the connectivity-check sites.
    static void UseHosts(const std::string& developerServer, const std::string& probeBase) {
        engine::Settings::Set("endpoints.developerServer", developerServer);
        for (const char* lang : {"fa", "zh", "default"})
            engine::Settings::Set(std::string("endpoints.probe.") + lang, probeBase + "/probe");
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) eng.Step();
    }
    // Generous by default: the kit's worker may run late on a loaded machine.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            eng.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Lines logged so far that contain `part`.
    std::vector<std::string> Logged(const std::string& part) {
        std::vector<std::string> out;
        for (const auto& l : _log.Lines())
            if (l.text.find(part) != std::string::npos) out.push_back(l.text);
        return out;
    }
    engine::LogLevel LevelOf(const std::string& part) {
        for (const auto& l : _log.Lines())
            if (l.text.find(part) != std::string::npos) return l.level;
        return engine::LogLevel::Info;
    }

private:
    testsupport::LogCapture _log;  // declared first: it outlives the engine

protected:
    engine::Engine eng{engine::EngineOptions{}};
    std::filesystem::path dataDir;
    std::vector<std::string> opened;
};
