/*
 * Gives each UI test its own engine, installed UI system and root canvas, since gtest constructs a
 * new fixture object per test. Tests hang boxes on the canvas and either read the layout directly
 * or send pointer events. Down, Move and Up only inject an event, so a test must step the engine
 * afterwards, while Tap does its own stepping.
 */
#pragma once
// A headless engine with the UI installed on a portrait screen; pointer helpers take screen
// points (pixels, origin bottom left) and inject them as the window would (origin top left).

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        engine::Screen::SetSize(1080, 1920);
        engine::UISystem::Install(eng);
        canvas = engine::CreateUIObject("Canvas", nullptr);
        canvas->gameObject()->AddComponent<engine::Canvas>();
    }
    // The destructor body runs before members are destroyed, so the UI is uninstalled while eng
    // still exists.
    ~UiTest() override { engine::UISystem::Uninstall(); }

    engine::Image* Box(const char* name, engine::RectTransform* parent, glm::vec2 at, glm::vec2 pos, glm::vec2 size) {
        engine::RectTransform* rt = engine::CreateUIObject(name, parent);
        rt->Place(at, pos, size);
        return rt->gameObject()->AddComponent<engine::Image>();
    }
    // Only y is flipped: on the 1920 high screen, y = 300 becomes 1620.
    glm::vec2 Window(glm::vec2 screen) const { return {screen.x, static_cast<float>(engine::Screen::height()) - screen.y}; }
    void Down(glm::vec2 p, int id = 0) { eng.input().InjectPointer(engine::PointerPhase::Down, Window(p), id); }
    void Move(glm::vec2 p, int id = 0) { eng.input().InjectPointer(engine::PointerPhase::Move, Window(p), id); }
    void Up(glm::vec2 p, int id = 0) { eng.input().InjectPointer(engine::PointerPhase::Up, Window(p), id); }
    // The step in between puts press and release in separate frames.
    void Tap(glm::vec2 p) {
        Down(p);
        eng.Step();
        Up(p);
        eng.Step();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) eng.Step();
    }

    engine::Engine eng{engine::EngineOptions{}};
    engine::RectTransform* canvas = nullptr;
};
