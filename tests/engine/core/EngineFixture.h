#pragma once
// A headless engine on the virtual clock, one 1/60 s frame per Step().

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/LogCapture.h"

class EngineTest : public ::testing::Test {
protected:
    EngineTest() { engine::Log::SetStderrLevel(engine::LogLevel::Error); }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) eng.Step();
    }
    bool Logged(const std::string& part) const { return logCapture.Contains(part); }

    // Declared before the engine so objects may still write here while it shuts down.
    std::vector<std::string> journal;
    testsupport::LogCapture logCapture;
    engine::Engine eng{engine::EngineOptions{}};
};
