#pragma once
// A headless engine on the virtual clock, one 1/60 s frame per Step().

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        engine::Log::SetStderrLevel(engine::LogLevel::Error);
        _sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
            logLines.emplace_back(std::string(engine::Log::LevelName(level)) + ": " + std::string(line));
        });
    }
    ~EngineTest() override { engine::Log::RemoveSink(_sink); }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) eng.Step();
    }
    bool Logged(const std::string& part) const {
        for (const auto& l : logLines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    // Declared before the engine so objects may still write here while it shuts down.
    std::vector<std::string> journal;
    std::vector<std::string> logLines;
    engine::Engine eng{engine::EngineOptions{}};

private:
    std::uint64_t _sink;
};
