// The tracker follows a game that a player starts from the home screen, with no game driver and
// no command line: the game ends with its digest on the tracker's output and once in the log.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "app/lab/GameTracker.h"
#include "app/level/LevelBuilder.h"
#include "app/scenes/SceneList.h"
#include "app/scenes/StartupScene.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "gameplay/core/framework/LevelList.h"
#include "gameplay/core/framework/SceneNames.h"
#include "support/LogCapture.h"

namespace {

// Plays one hide game in-process by stepping the engine frame by frame, then compares what the
// tracker wrote to a temporary stream with what reached the log. Settings, saved values and the
// scene list are put in place before the home scene loads, and the tracker is created before the
// button press that starts the game. The helper rewinds the stream first, so it returns the output
// from its first byte.
std::string Contents(std::FILE* f) {
    std::string text;
    std::rewind(f);
    // The int keeps EOF distinct from a 0xFF byte.
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    return text;
}

TEST(GameTracker, AGameStartedFromTheHomeScreenEndsWithItsDigest) {
    engine::Engine eng{engine::EngineOptions{}};
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    engine::Settings::Set("endpoints.developerServer", "http://127.0.0.1:9");
    engine::Settings::Set("endpoints.probe.default", "http://127.0.0.1:9/probe");
    const std::string dir = HS_BINARY_DIR "/tests/app/lab/game-tracker";
    std::filesystem::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir);
    engine::PlayerPrefs::DeleteAll();
    // Set after the wipe, which would otherwise remove it.
    engine::PlayerPrefs::SetInt("BL_PolicyValid", 1);
    engine::AudioDevice::SetDefault(std::make_unique<engine::RecordingAudioDevice>());
    engine::SceneManager::SetBuildList(LevelList::BuildList());
    app::scenes::RegisterGameScenes();
    app::level::RegisterLevelScenes();
    engine::SceneManager::LoadScene(SceneNames::Home);
    eng.Step();
    app::scenes::CreateAppWideObjects();

    // Capturing begins before the tracker exists, so its digest line falls within the capture.
    testsupport::LogCapture log;
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    app::lab::GameTracker::Options options;
    options.out = out;
    options.seed = 5;
    app::lab::GameTracker* tracker = app::lab::GameTracker::Create(options);
    for (int i = 0; i < 12; ++i) eng.Step();

    // The player presses HIDE and then leaves the stick alone: caught, or the time runs out.
    engine::GameObject* hide = engine::GameObject::Find("BtnHide");
    ASSERT_NE(hide, nullptr);
    hide->GetComponent<engine::Button>()->Press();
    // The bound is 14400 frames, or 240 s at 60 frames a second; a game that never ends fails the
    // next check instead of hanging the test.
    for (int frame = 0; frame < 60 * 240 && tracker->GamesEnded() == 0; ++frame) eng.Step();
    ASSERT_EQ(tracker->GamesEnded(), 1);
    EXPECT_EQ(tracker->LastGame().mode, "hide");
    EXPECT_EQ(tracker->LastGame().level, 1);

    // Read before fclose, which deletes a tmpfile. The match results point into this string, so it
    // must outlive them.
    const std::string printed = Contents(out);
    std::fclose(out);
    std::smatch m;
    // regex_match must consume the whole text, so a second line or any other output fails.
    ASSERT_TRUE(std::regex_match(printed, m, std::regex("digest ([0-9a-f]{16})\n"))) << printed;
    EXPECT_EQ(log.Count("digest "), 1);
    EXPECT_TRUE(log.Contains("digest " + m[1].str()));

    // Tweens, the default audio device and the prefs are reached through static calls, so they are
    // reset for later tests in this process.
    engine::Tween::KillAll();
    engine::AudioDevice::SetDefault(nullptr);
    engine::PlayerPrefs::DeleteAll();
}

}  // namespace
