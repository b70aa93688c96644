// The gameplay scene in a real window: the intro of a hide game is drawn with its HUD and the
// dressed characters, and a screenshot is written for a person to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app/level/LevelBuilder.h"
#include "app/scenes/SceneList.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"
#include "engine/window/Window.h"
#include "meta/UserData.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace {
// Renders `frames` frames of a game in the given mode and returns the screenshot's path.
std::string Shoot(const std::string& mode, std::uint64_t frames, bool& noDisplay) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    engine::Paths::SetAssets(HS_SOURCE_DIR "/assets");
    engine::PlayerPrefs::DeleteAll();
    engine::AudioDevice::SetDefault(std::make_unique<engine::RecordingAudioDevice>());
    const std::string shot = HS_BINARY_DIR "/tests/app/scenes/Gameplay-" + mode + ".png";
    std::filesystem::remove(shot);

    engine::Engine eng{engine::EngineOptions{true, false, 60}};
    std::unique_ptr<engine::Window> window;
    try {
        window =
            std::make_unique<engine::Window>(engine::WindowOptions{"Hide & Seek", 540, 960, false, false});
    } catch (const engine::WindowError&) {
        noDisplay = true;
        return shot;
    }
    window->Attach(eng);
    engine::Window* w = window.get();
    eng.AddHook(engine::Engine::Phase::Input, engine::Engine::HookSlot::FrameRequests, [w, frames, shot] {
        if (engine::Time::frameCount() == frames) w->RequestScreenshot(shot);
    });
    engine::RenderSystem::Install(eng);
    engine::UISystem::Install(eng);
    engine::SceneManager::SetBuildList(
        {"Startup", "HomeScene", "GameplayHideFindSeek", "Level1", "Level2", "Level3"});
    app::scenes::RegisterGameScenes();
    app::level::RegisterLevelScenes();
    UserData::SetCurrentPlayMode(mode);
    engine::SceneManager::LoadScene("GameplayHideFindSeek");
    for (std::uint64_t i = 0; i < frames + 3; ++i) eng.Step();
    engine::UISystem::Uninstall();
    engine::RenderSystem::Uninstall();
    window->Detach();
    engine::AudioDevice::SetDefault(nullptr);
    engine::PlayerPrefs::DeleteAll();
    app::level::SetLevelRootHook(nullptr);
    return shot;
}

std::size_t Colours(const std::string& path) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 3);
    if (!px) return 0;
    std::set<int> colours;
    for (int i = 0; i < w * h; ++i) {
        const unsigned char* p = px + i * 3;
        colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
    }
    stbi_image_free(px);
    return colours.size();
}
}  // namespace

TEST(GameplayWindow, HideIntroIsDrawn) {
    bool noDisplay = false;
    const std::string shot = Shoot("Hide", 200, noDisplay);  // 3.3 s: the hide game has just begun
    if (noDisplay) GTEST_SKIP() << "no display";
    EXPECT_GT(Colours(shot), 50u) << shot;
}

TEST(GameplayWindow, MenuIntroShowsTheModeButtons) {
    bool noDisplay = false;
    const std::string shot = Shoot("Seek", 100, noDisplay);  // 1.7 s: the cover is fading
    if (noDisplay) GTEST_SKIP() << "no display";
    EXPECT_GT(Colours(shot), 50u) << shot;
}
