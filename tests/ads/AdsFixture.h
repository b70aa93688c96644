/*
 * Steps the ad components frame by frame so that a test can check what they do and when. AdsTest
 * puts settings, preferences and reachability in place before a test adds any component. The test
 * then adds the controller, advances frames, and reads the outcome from the fake's call list, the
 * event journal or the captured log. FakeMediation never changes its own readiness or raises an
 * event, so the test does both. Its factory has to be installed before the controller asks for a
 * service.
 */
#pragma once
// Ads under test: a headless engine on the virtual clock (1/60 s a frame), the ad settings of a
// quick desktop run, a clean preference store and event journal, and a scriptable mediation
// service for the controller's own rules (FakeMediation) next to the real stand-ins.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "ads/AdsController.h"
#include "ads/AdsManager.h"
#include "ads/AnalyticsManager.h"
#include "ads/AppOpenAdManager.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "platform/os/OsServices.h"
#include "platform/sdk/EventJournal.h"
#include "platform/sdk/ads/AdMediationStandIn.h"
#include "platform/sdk/appopen/AppOpenStandIn.h"
#include "support/LogCapture.h"

// Records what the controller asks and lets a test raise the service's events itself.
class FakeMediation final : public platform::IAdMediation {
public:
    // The text is the call's name, followed for the show calls by a space and the placement, as in
    // "ShowInterstitial EndLevel". Count and Times search on exactly this text.
    struct Call {
        std::string what;
        double at;  // Time::time when asked
    };
    std::vector<Call> calls;
    // Changed by the test alone: LoadInterstitial only records the request, so however often it is
    // called this stays false until a test sets it.
    bool interReady = false;
    bool rewardedAvailable = false;

    void SetClientSideCallbacks(bool) override {}
    std::string AdvertiserId() const override { return "fake"; }
    void ValidateIntegration() override {}
    std::string PluginVersion() const override { return "fake"; }
    void Init(const std::string&) override { Record("Init"); }
    // True even before Init is called, so a caller that checks this first is not held back.
    bool IsInitialized() const override { return true; }
    void LoadInterstitial() override { Record("LoadInterstitial"); }
    bool IsInterstitialReady() const override { return interReady; }
    void ShowInterstitial(const std::string& placement) override { Record("ShowInterstitial " + placement); }
    bool IsRewardedVideoAvailable() const override { return rewardedAvailable; }
    void ShowRewardedVideo(const std::string& placement) override { Record("ShowRewardedVideo " + placement); }
    void LoadBanner(platform::BannerPosition) override { Record("LoadBanner"); }
    void DisplayBanner() override { Record("DisplayBanner"); }
    void HideBanner() override { Record("HideBanner"); }
    void OnApplicationPause(bool paused) override { Record(paused ? "Pause true" : "Pause false"); }

    int Count(const std::string& prefix) const {
        int n = 0;
        // Searching back from position 0 can match only at the start of the text:
        // "ShowInterstitial" counts the shows of every placement, "ShowInterstitial EndLevel" just
        // those whose placement begins that way.
        for (const auto& c : calls) n += c.what.rfind(prefix, 0) == 0;
        return n;
    }
    // Unlike Count this compares the whole text, so a show call is found only with its placement
    // included.
    std::vector<double> Times(const std::string& what) const {
        std::vector<double> out;
        for (const auto& c : calls)
            if (c.what == what) out.push_back(c.at);
        return out;
    }
    platform::MediationEvents& raise() { return _events; }

private:
    void Record(std::string what) { calls.push_back({std::move(what), engine::Time::time()}); }
};

class AdsTest : public ::testing::Test {
protected:
    AdsTest() {
        engine::Log::SetStderrLevel(engine::LogLevel::Error);
        dataDir = std::filesystem::temp_directory_path() /
                  ("hs-ads-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier run may have left if it ended before its destructor. The
        // directory carries the test's name without its suite, so tests running at the same time
        // need different names.
        std::filesystem::remove_all(dataDir);
        engine::Application::SetPersistentDataPath(dataDir.string());
        platform::OsServices::SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine::PlayerPrefs::DeleteAll();
        engine::Settings::SetDocument(nlohmann::json::parse(R"({
          "ads": {"appKey": "a1b2c3d4e", "initSeconds": 0.1, "loadSeconds": 0.5, "bannerLoadSeconds": 0.2,
                  "retrySeconds": 1.0, "interstitialSeconds": 2.0, "rewardedSeconds": 3.0, "rewardedCloseAfter": 1.0,
                  "network": "test_network",
                  "appOpen": {"initSeconds": 0.1, "loadSeconds": 0.3, "seconds": 2.0, "closeAfter": 1.0,
                              "valueMicros": 12345, "currency": "EUR"}},
          "analytics": {"dependencyCheckSeconds": 0.05, "mediationPlatformName": "test_mediation",
                        "appOpenNetworkName": "test_appopen"}
        })"));
    }
    ~AdsTest() override {
        // The constructor sets neither the factory nor the time scale, so both are put back here
        // for the next test. The factory may also hold a pointer to this fixture, which is about
        // to go.
        platform::AdMediation::SetFactory({});
        engine::Time::SetTimeScale(1.0f);
        std::filesystem::remove_all(dataDir);
    }

    // The controller over the fake service (owned by the controller).
    AdsController* ControllerWithFake() {
        // The fake pointer is filled in when the factory runs, not when it is installed, and does
        // not own the service: it is valid only while the controller keeps it.
        platform::AdMediation::SetFactory([this] {
            auto fake = std::make_unique<FakeMediation>();
            this->fake = fake.get();
            return fake;
        });
        return AddController();
    }
    AdsController* AddController() {
        auto* go = engine::GameObject::Create("AdsController");
        return go->AddComponent<AdsController>();
    }
    platform::AdMediationStandIn* StandIn() {
        // Null when the controller runs over the fake. A controller must already exist, since the
        // instance is used unchecked.
        return dynamic_cast<platform::AdMediationStandIn*>(AdsController::Instance()->sdk());
    }
    template <class T>
    T* Add(const char* name) {
        return engine::GameObject::Create(name)->AddComponent<T>();
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) eng.Step();
    }
    // Frames covering `seconds` of (virtual) real time.
    void Seconds(double seconds) { Steps(static_cast<int>(seconds * 60.0 + 0.5)); }
    template <class Pred>
    bool RunUntil(Pred done, double maxSeconds = 30.0) {
        // The condition is tested before each frame and once more after the last, so one that
        // already holds costs no frame, and a limit of 1.0 allows 60 frames and 61 tests.
        for (int i = 0; i < static_cast<int>(maxSeconds * 60.0); ++i) {
            if (done()) return true;
            eng.Step();
        }
        return done();
    }
    // For work on other threads: frames until `done` holds, up to `realSeconds` of wall time
    // (generous: a loaded machine may run those threads late).
    template <class Pred>
    bool RunUntilReal(Pred done, double realSeconds = 20.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            eng.Step();
            // Gives the other threads real time to work; without it the loop would race through
            // virtual frames while they wait for a processor.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // `part` may include the level: "Warning: ...".
    bool Logged(const std::string& part) const {
        for (const auto& l : logCapture.Formatted())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    static std::vector<std::string> Journal(const std::string& service) {
        return platform::EventJournal::Shared().Names(service);
    }

    FakeMediation* fake = nullptr;
    std::filesystem::path dataDir;
    // Lines come from the analytics check's worker too; the capture is thread-safe.
    testsupport::LogCapture logCapture;
    // Declared last, so it is built after the log capture and destroyed before it, and the capture
    // is still there while the engine shuts down. The bodies of the fixture's constructor and
    // destructor both run with the engine alive.
    engine::Engine eng{engine::EngineOptions{}};
};
