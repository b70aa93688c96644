/*
 * Turns one row of a balance report into a PNG: the level the row was played on, with catch counts
 * and standing spots laid over its floor and the row's figures written on top. DrawBalancePicture
 * runs the steps in order and the helpers before it each check, count or add one layer. CheckRow
 * comes first, which lets the later code read the required figures without testing them again.
 * Cells turns points into counts per cell, and those counts with their maxima feed the heat map,
 * the rings and the legend alike. The scene has to be complete, camera included, before Shoot is
 * called.
 */
#include "app/lab/BalancePicture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "app/lab/PictureWindow.h"
#include "app/level/LevelBuilder.h"
#include "app/level/LevelFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/json/JsonReader.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/window/Window.h"

namespace app::lab {

namespace {

using nlohmann::json;

// Cells divides by this and the two drawing functions multiply by it, so counting and drawing
// share one grid.
constexpr float kCell = 1.0f;  // heat map cells, world units
constexpr int kWidth = 1000, kHeight = 800;

// The ramp: one hue (orange), from pale for a single catch to deep for the most caught cell.
engine::Color Ramp(float t) {
    // t is expected in 0..1 and is not clamped; both callers keep to that. Alpha rises with the
    // colour from 0.55 to 0.95, so a cell with few catches lets more of the floor show through.
    const engine::Color pale = engine::ColorRGB(0xfdd49e), deep = engine::ColorRGB(0x7f2704);
    return {pale.r + (deep.r - pale.r) * t, pale.g + (deep.g - pale.g) * t, pale.b + (deep.b - pale.b) * t,
            0.55f + 0.4f * t};
}

std::string FixedText(double v, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// Throws std::runtime_error naming the first field of the row that the picture cannot use: the
// report is a file, and a damaged one must fail with a reason rather than abort the picture.
void CheckRow(const json& row) {
    // fail always throws, so each check below may rely on the ones above it.
    const auto fail = [](const std::string& what) { throw std::runtime_error(what); };
    if (!row.is_object()) fail("the row is not an object");
    // On a const json, [] with a missing key is undefined behaviour, so contains has to be asked
    // first, here and in the checks below.
    const json* mode = row.contains("mode") ? &row["mode"] : nullptr;
    if (!mode || (*mode != "hide" && *mode != "seek" && *mode != "still")) fail("'mode' is not hide, seek or still");
    for (const char* key : {"level", "games"})
        if (!row.contains(key) || !engine::JsonFitsInt(row[key]) || row[key].get<int>() < 0) fail(std::string("'") + key + "' is not a count");
    // The 1e9 bound also keeps the legend's numbers inside FixedText's 32 bytes: "%.*f" writes out
    // every digit, and a value near 1e300 would need some 300 of them.
    for (const char* key : {"winRate", "winLow", "winHigh", "lengthMean", "lengthSd", "rescuesPerGame", "coinsPerGame",
                            "caughtPerGame"})
        if (!row.contains(key) || !engine::JsonIsFiniteNumber(row[key]) || std::fabs(row[key].get<double>()) > 1e9)
            fail(std::string("'") + key + "' is not a number");
    // Missing and null are both accepted: a row whose games had no catch has no mean, and the
    // legend then shows "-".
    if (row.contains("firstCatchMean") && !row["firstCatchMean"].is_null() &&
        (!engine::JsonIsFiniteNumber(row["firstCatchMean"]) || std::fabs(row["firstCatchMean"].get<double>()) > 1e9))
        fail("'firstCatchMean' is not a number");
    if (!row.contains("results") || !row["results"].is_array()) fail("'results' is not a list");
    // A game may lack either list, which Cells takes as empty. The points inside are not judged
    // here, as Cells skips unusable ones singly.
    for (const json& g : row["results"]) {
        if (!g.is_object()) fail("a game of 'results' is not an object");
        for (const char* key : {"catches", "still"})
            if (g.contains(key) && !g[key].is_array()) fail(std::string("a game's '") + key + "' is not a list");
    }
}

// Cells of the points, counted: key (column, row) in kCell units. Points off any level (a
// damaged report) are left out.
std::map<std::pair<int, int>, int> Cells(const json& games, const char* key) {
    std::map<std::pair<int, int>, int> cells;
    // The 1e4 bound also keeps the conversion to int in range. floor is needed because a plain
    // cast rounds toward zero and would put -0.3 and 0.3 in the same column; the point (-0.3, 2.7)
    // counts for cell (-1, 2).
    for (const json& g : games)
        for (const json& p : g.value(key, json::array()))
            if (p.is_array() && p.size() == 2 && engine::JsonIsFiniteNumber(p[0]) && engine::JsonIsFiniteNumber(p[1]) &&
                std::fabs(p[0].get<double>()) < 1e4 && std::fabs(p[1].get<double>()) < 1e4)
                ++cells[{static_cast<int>(std::floor(p[0].get<float>() / kCell)),
                         static_cast<int>(std::floor(p[1].get<float>() / kCell))}];
    return cells;
}

// Builds a single mesh with one coloured quad per cell. `most` must be the highest count in
// `cells`, or the ramp is left at its upper end. An empty map creates no object.
void AddHeat(const std::map<std::pair<int, int>, int>& cells, int most) {
    if (cells.empty()) return;
    std::vector<glm::vec3> verts;
    std::vector<engine::Color> colors;
    std::vector<std::uint32_t> idx;
    for (const auto& [cell, n] : cells) {
        // Counts 1..most map to 0..1: with a most of 5, a cell of 3 gets (3 - 1) / (5 - 1) = 0.5.
        // With a most of 1 the divisor would be zero, so the cells take the deep end.
        const float t = most > 1 ? static_cast<float>(n - 1) / static_cast<float>(most - 1) : 1.0f;
        const engine::Color c = Ramp(t);
        // The rings lie at 0.16, a little above this height, so they come out on top of the heat.
        const float x0 = cell.first * kCell, z0 = cell.second * kCell, y = 0.12f;
        // Taken before the four corners are pushed, so it is the index of this quad's first
        // vertex: 0, 4, 8 and so on.
        const auto base = static_cast<std::uint32_t>(verts.size());
        for (const glm::vec3& v : {glm::vec3(x0, y, z0), glm::vec3(x0 + kCell, y, z0), glm::vec3(x0 + kCell, y, z0 + kCell),
                                   glm::vec3(x0, y, z0 + kCell)}) {
            verts.push_back(v);
            colors.push_back(c);
        }
        // Two triangles sharing the diagonal from corner 0 to corner 2, wound the same way so that
        // their normals agree.
        for (std::uint32_t k : {0u, 2u, 1u, 0u, 3u, 2u}) idx.push_back(base + k);
    }
    auto mesh = std::make_shared<engine::Mesh>("CatchHeat");
    mesh->SetVertices(verts);
    mesh->SetColors(colors);
    mesh->SetTriangles(idx);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    auto mat = engine::Material::Transparent(engine::Color{1.0f, 1.0f, 1.0f, 1.0f}, false);
    mat->doubleSided = true;
    engine::MeshRenderer::Attach(engine::GameObject::Create("Catch heat map"), mesh, mat);
}

// A ring per cell where hiders stood still, wider where they did so more often.
void AddStillMarkers(const std::map<std::pair<int, int>, int>& cells, int most) {
    const auto mat = engine::Material::Unlit(engine::ColorRGB(0x1f4e99));
    for (const auto& [cell, n] : cells) {
        // Here a most of 1 gives the smallest ring, not the largest as in the heat map. The radii
        // go from 0.16 and 0.3 to 0.26 and 0.45; staying under half a cell keeps neighbouring
        // rings apart.
        const float t = most > 1 ? static_cast<float>(n - 1) / static_cast<float>(most - 1) : 0.0f;
        engine::GameObject* go = engine::GameObject::Create("Still marker");
        // The half moves from the cell's corner to its centre: cell (-1, 2) gets its ring at x =
        // -0.5, z = 2.5.
        go->transform()->SetPosition({(cell.first + 0.5f) * kCell, 0.16f, (cell.second + 0.5f) * kCell});
        engine::MeshRenderer::Attach(go, engine::MeshBuilder::Ring(0.16f + 0.1f * t, 0.3f + 0.15f * t, 24), mat);
    }
}

// `x` is not a point but the left edge and the width, and `y` is the distance down from the top.
// The label is placed by its centre, so the default {24, 960} gives a centre of 504.
engine::Text* Line(engine::RectTransform* root, const std::string& text, float y, float size, glm::vec2 x = {24, 960}) {
    engine::Text* label = engine::UIFactory::Label("Legend line", root, text, size);
    engine::UIFactory::Place(label->gameObject()->GetComponent<engine::RectTransform>(), {0.0f, 1.0f},
                             {x.x + x.y * 0.5f, -y}, {x.y, size * 1.3f});
    label->alignment = engine::TextAnchor::MiddleLeft;
    label->SetColor(engine::ColorRGB(0xffffff));
    return label;
}

// Unlike in Line, `at` is the centre and its y points up, so callers pass a negative y to go down
// from the top left corner.
void Swatch(engine::RectTransform* root, glm::vec2 at, glm::vec2 size, engine::Color color) {
    engine::RectTransform* rt = engine::CreateUIObject("Swatch", root);
    engine::UIFactory::Place(rt, {0.0f, 1.0f}, at, size);
    rt->gameObject()->AddComponent<engine::Image>()->SetColor(color);
}

void AddLegend(const json& row, int mostCaught, int mostStill) {
    engine::Canvas* canvas = engine::UIFactory::ScreenCanvas("Balance legend", 10);
    engine::RectTransform* root = engine::UIFactory::Root(canvas);
    const std::string mode = row["mode"].get<std::string>();
    // The report holds rates as fractions with three decimals, so one decimal of a percentage
    // loses nothing: 0.473 becomes "47.3".
    const auto pct = [&](const char* k) { return FixedText(100.0 * row[k].get<double>(), 1); };
    Line(root, "Level" + std::to_string(row["level"].get<int>()) + ", " +
                   (mode == "still" ? std::string("hide mode, the player never moves") : mode + " mode") + ", " +
                   std::to_string(row["games"].get<int>()) + " games" +
                   (row.contains("bot") ? ", " + row["bot"].get<std::string>() + " bot" : std::string()),
         30, 34);
    Line(root, "player wins " + pct("winRate") + "% (95% CI " + pct("winLow") + "-" + pct("winHigh") + "%)", 70, 26);
    Line(root, "length " + FixedText(row["lengthMean"].get<double>(), 1) + " s ± " + FixedText(row["lengthSd"].get<double>(), 1) +
                   ", first catch " +
                   (row.contains("firstCatchMean") && row["firstCatchMean"].is_number()
                        ? FixedText(row["firstCatchMean"].get<double>(), 1) + " s"
                        : "-"),
         102, 26);
    Line(root, "per game: " + FixedText(row["rescuesPerGame"].get<double>(), 2) + " rescues, " +
                   FixedText(row["coinsPerGame"].get<double>(), 1) + " coins, " +
                   FixedText(row["caughtPerGame"].get<double>(), 2) + " catches",
         134, 26);
    // Ramp: five steps from one catch to the most in a cell.
    const float y = 176;
    Line(root, "catches per cell:", y, 22, {24, 220});
    // The swatches as the cells look on a pale floor: the ramp's colour over it at the ramp's alpha.
    const engine::Color floor = engine::ColorRGB(0xf1e9dc);
    // k / 4 gives 0, 0.25, 0.5, 0.75 and 1, so the first swatch matches a single catch and the
    // last the fullest cell.
    for (int k = 0; k < 5; ++k) {
        const engine::Color c = Ramp(k / 4.0f);
        // Ordinary alpha blending done by hand, with an opaque result, so the scene behind the
        // legend cannot tint the swatches.
        const engine::Color seen{floor.r + (c.r - floor.r) * c.a, floor.g + (c.g - floor.g) * c.a,
                                 floor.b + (c.b - floor.b) * c.a, 1.0f};
        // 18 is half a swatch's width, which puts the first left edge at 230; steps of 40 leave
        // gaps of 4, and the fifth ends at 426.
        Swatch(root, {230 + 18 + 40.0f * k, -y}, {36, 24}, seen);
    }
    Line(root, "1", y + 26, 18, {240, 40});
    // Without any catch the maximum is 0; the ramp's end is then labelled 1, never below its
    // start.
    Line(root, std::to_string(std::max(1, mostCaught)), y + 26, 18, {400, 80});
    Line(root, "rings: a hider stood still 3 s+ (max " + std::to_string(mostStill) + " in a cell)", y, 22,
         {440, 550});
}

}  // namespace

std::string PictureName(int level, const std::string& mode) {
    return "balance-Level" + std::to_string(level) + "-" + mode + ".png";
}

// The report and the level are checked before a window is opened, so a bad file gives 1 even where
// there is no display.
int DrawBalancePicture(const std::string& reportFile, int rowIndex, const std::string& png, const std::string& levelFile) {
    json row;
    try {
        const json report = engine::ReadJsonFile(reportFile);
        // A negative index becomes a huge unsigned one, so at() throws for it as for an index past
        // the end. The row is copied, as `report` ends with this block.
        row = report.at("rows").at(static_cast<std::size_t>(rowIndex));
        CheckRow(row);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hideandseek: picture: %s: %s\n", reportFile.c_str(), e.what());
        return 1;
    }
    const std::string name = "Level" + std::to_string(row["level"].get<int>());
    level::CheckedLevel checked = level::CheckLevelFile(levelFile.empty() ? level::LevelPath(name) : levelFile);
    if (!checked.level) {
        std::fprintf(stderr, "hideandseek: picture: %s does not load\n", name.c_str());
        return 1;
    }
    // Copied now because `checked` is moved into BuildLevel, and the camera needs the size after
    // that.
    const glm::vec2 floor = checked.level->floorSize;

    std::unique_ptr<PictureWindow> picture;
    try {
        picture = std::make_unique<PictureWindow>("Balance " + name, kWidth, kHeight, png);
    } catch (const engine::WindowError& e) {
        std::fprintf(stderr, "hideandseek: picture: %s (the pictures need a display)\n", e.what());
        return 2;
    }

    level::BuildLevel(std::move(checked));
    const json& games = row["results"];
    const auto caught = Cells(games, "catches"), still = Cells(games, "still");
    int mostCaught = 0, mostStill = 0;
    for (const auto& [c, n] : caught) mostCaught = std::max(mostCaught, n);
    for (const auto& [c, n] : still) mostStill = std::max(mostStill, n);
    AddHeat(caught, mostCaught);
    AddStillMarkers(still, mostStill);
    AddLegend(row, mostCaught, mostStill);

    // Straight down from above, the legend's band at the top left clear.
    engine::GameObject* camGo = engine::GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->SetFieldOfView(45.0f);
    cam->backgroundColor = engine::ColorRGB(0x2b2d42);
    // 0.8 is the picture's height over its width, 800 / 1000, so width and depth are compared by
    // the room they need. A floor of 20 x 12 gives max(16, 12) = 16, hence a camera height of 25.6
    // and a z of -7.2.
    const float extent = std::max(floor.x * 0.8f, floor.y);
    camGo->transform()->SetPosition({0.0f, extent * 1.6f, -extent * 0.45f});
    camGo->transform()->LookAt({0.0f, 0.0f, extent * 0.04f});

    // The result is kept in a flag because the window is destroyed before the message is printed.
    const bool failed = !picture->Shoot();
    picture.reset();
    if (failed) std::fprintf(stderr, "hideandseek: picture: %s could not be written\n", png.c_str());
    return failed ? 1 : 0;
}

}  // namespace app::lab
