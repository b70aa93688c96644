#include "app/lab/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/lab/PictureWindow.h"
#include "app/level/LevelBuilder.h"
#include "app/level/LevelFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/window/Window.h"

namespace app::lab {

namespace {

constexpr int kSheetWidth = 1200, kSheetHeight = 1000;
// World units between two houses' floors: their gardens' fences (7 out) do not cross, and the
// caption has the strip above its floor.
constexpr float kGap = 16.0f;
constexpr float kLabel = 1.0f;
constexpr float kFieldOfView = 40.0f;

std::string Caption(const SheetEntry& e) {
    char text[96];
    std::snprintf(text, sizeof text, "Level%d\nhide %.0f%%  seek %.0f%%", e.number, 100.0 * e.hide, 100.0 * e.seek);
    return text;
}

}  // namespace

int DrawContactSheet(const std::vector<SheetEntry>& entries, const std::string& png) {
    if (entries.empty()) return 0;
    std::vector<level::CheckedLevel> levels;
    glm::vec2 cell{0.0f};
    for (const SheetEntry& e : entries) {
        levels.push_back(level::CheckLevelFile(e.levelFile));
        if (!levels.back().level) {
            std::fprintf(stderr, "hideandseek: contact sheet: %s does not load\n", e.levelFile.c_str());
            return 1;
        }
        cell = glm::max(cell, levels.back().level->floorSize);
    }
    cell += glm::vec2(kGap, kGap + kLabel);
    // Columns so that the grid's shape is near the picture's.
    const int n = static_cast<int>(entries.size());
    const float aspect = static_cast<float>(kSheetWidth) / kSheetHeight;
    int cols = 1;
    while (cols < n) {
        const int rows = (n + cols - 1) / cols;
        if (cols * cell.x / (rows * cell.y) >= aspect) break;
        ++cols;
    }
    const int rows = (n + cols - 1) / cols;
    const glm::vec2 grid{cols * cell.x, rows * cell.y};

    std::unique_ptr<PictureWindow> picture;
    try {
        picture = std::make_unique<PictureWindow>("Contact sheet", kSheetWidth, kSheetHeight, png);
    } catch (const engine::WindowError& e) {
        std::fprintf(stderr, "hideandseek: contact sheet: %s (the picture needs a display)\n", e.what());
        return 2;
    }

    // Level i in row i / cols (the first at the top) and column i % cols, each centred in its
    // cell below the caption's strip.
    std::vector<glm::vec3> centres;
    std::vector<glm::vec2> floors;
    for (int i = 0; i < n; ++i) {
        floors.push_back(levels[static_cast<std::size_t>(i)].level->floorSize);
        const glm::vec3 at{(static_cast<float>(i % cols) + 0.5f) * cell.x - grid.x * 0.5f, 0.0f,
                           grid.y * 0.5f - (static_cast<float>(i / cols) + 0.5f) * cell.y - kLabel * 0.5f};
        engine::GameObject* root = level::BuildLevel(std::move(levels[static_cast<std::size_t>(i)]));
        root->transform()->SetPosition(at);
        // The mesh stays where the level was built: with it in use, the characters' agents would
        // step back onto it, out of their moved house. Standing off any mesh, they stay put.
        engine::NavMesh::Clear();
        centres.push_back(at);
    }

    // Straight down (a hair south, so that the view has an up), high enough for the whole grid.
    engine::GameObject* camGo = engine::GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->SetFieldOfView(kFieldOfView);
    cam->backgroundColor = engine::ColorRGB(0x2b2d42);
    const float half = std::tan(kFieldOfView * 0.5f * 3.14159265f / 180.0f);
    const float height = std::max(grid.y * 0.5f / half, grid.x * 0.5f / (half * aspect)) * 1.04f + 3.0f;
    // Nothing stands higher than a few units: a near plane close to the floors keeps the depth
    // fine enough that the lawns below the floors stay below them.
    cam->nearClipPlane = height * 0.5f;
    cam->farClipPlane = height * 1.5f;
    camGo->transform()->SetPosition({0.0f, height, -height * 0.01f});
    camGo->transform()->LookAt({0.0f, 0.0f, 0.0f});

    // The window gives the screen its size on its first frame; the captions need it now.
    engine::Screen::SetSize(kSheetWidth, kSheetHeight);
    engine::Canvas* canvas = engine::UIFactory::ScreenCanvas("Contact sheet captions", 10);
    engine::RectTransform* ui = engine::UIFactory::Root(canvas);
    for (int i = 0; i < n; ++i) {
        const SheetEntry& e = entries[static_cast<std::size_t>(i)];
        const glm::vec3 top =
            centres[static_cast<std::size_t>(i)] + glm::vec3(0.0f, 0.0f, floors[static_cast<std::size_t>(i)].y * 0.5f + kLabel);
        // Anchored at the point's share of the screen, whatever the canvas's units.
        const glm::vec3 at = cam->WorldToScreenPoint(top);
        const float width = cell.x / grid.x * kSheetWidth;
        const float size = std::clamp(width / 12.0f, 11.0f, 26.0f);
        engine::Text* label = engine::UIFactory::Label("Caption", ui, Caption(e), size);
        engine::UIFactory::Place(label->gameObject()->GetComponent<engine::RectTransform>(),
                                 {at.x / static_cast<float>(kSheetWidth), at.y / static_cast<float>(kSheetHeight)},
                                 {0.0f, size * 1.2f}, {width, size * 2.6f});
        label->SetColor(engine::ColorRGB(0xffffff));
        label->outlineWidth = 1.5f;
    }

    const bool failed = !picture->Shoot();
    picture.reset();
    if (failed) std::fprintf(stderr, "hideandseek: contact sheet: %s could not be written\n", png.c_str());
    return failed ? 1 : 0;
}

}  // namespace app::lab
