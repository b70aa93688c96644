#pragma once
// A headless gameplay scene on the virtual clock: the real scene builder, the real skin
// catalogue, a memory-only preference store, a recording audio device and small test levels
// ("Level1".."Level3") made of a floor with a navigation mesh and a few characters.

#include <gtest/gtest.h>

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace Game::States {
class GameStateManager;
}
namespace Game {
class GameStartBehaviour;
}

struct TestLevel {
    glm::vec3 floorCenter{0.0f};
    float sizeX = 20.0f;
    float sizeZ = 16.0f;
    std::vector<glm::vec3> characters;  // in creation order
};

class GameplayFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Frames of 1/60 s.
    void Frames(int n);
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    void LoadGameplay();
    Game::GameStartBehaviour* Bootstrap() const;
    Game::States::GameStateManager* Machine() const;
    std::string CurrentStateName() const;
    bool Logged(const std::string& line) const;
    std::vector<std::string> LinesStartingWith(const std::string& prefix) const;
    void WriteResource(const std::string& name, const std::string& text);

    engine::Engine eng{engine::EngineOptions{}};
    engine::RecordingAudioDevice* audio = nullptr;
    std::vector<std::string> logs;
    std::vector<std::string> errors;
    TestLevel level;  // what the level builders build
    std::string resourceDir;

private:
    std::uint64_t _sink = 0;
};
