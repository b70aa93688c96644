/*
 * Runs two command-line jobs over level files, both fed by CheckLevelFile, whose result holds
 * either a usable level with its mesh or the issues that refused it. The batch check turns each
 * result into one report and folds them all into a single exit code. The viewer checks its
 * arguments first, then the file, and only then creates an engine, a window and the scene.
 * Building the level consumes the checked result, and the overlay and spawn rings come after it
 * because they read what the build leaves behind.
 */
#include "app/level/LevelTools.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/level/LevelBuilder.h"
#include "app/level/LevelFile.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshData.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/Window.h"

namespace app::level {

// Carries on after a refusal, so one run reports every broken level. The failure count is reduced
// to 0 or 1 at the end, which keeps it usable as an exit code.
int CheckLevels(std::FILE* out, const std::vector<std::string>& files) {
    int failed = 0;
    std::vector<std::pair<std::string, std::string>> levels;  // name, path
    for (const std::string& name : LevelNames()) levels.emplace_back(name, LevelPath(name));
    // Explicit files replace the game's levels rather than adding to them, and each serves as both
    // its own name and its path.
    if (!files.empty()) {
        levels.clear();
        for (const std::string& f : files) levels.emplace_back(f, f);
    }
    for (const auto& [name, path] : levels) {
        CheckedLevel c = CheckLevelFile(path);
        if (!c.level) {
            ++failed;
            for (const LevelIssue& issue : c.issues) std::fprintf(out, "%s\n", FormatIssue(c.file, issue).c_str());
            std::fprintf(out, "%s: refused (%zu problem%s)\n", name.c_str(), c.issues.size(), c.issues.size() == 1 ? "" : "s");
            continue;
        }
        const LevelData& L = *c.level;
        // The start values are inverted so that the first vertex sets both corners; a mesh without
        // vertices would print them unchanged.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const glm::vec3& v : c.mesh->CalculateTriangulation().vertices) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        std::fprintf(out,
                     "%s: ok, %zu rooms, %zu coins, %zu doors, %zu puddles, %zu pickups, %zu characters, %.0f s, "
                     "mesh %d polygons (%.1f ms), bounds x %.2f..%.2f z %.2f..%.2f\n",
                     name.c_str(), L.rooms.size(), L.coins.size(), L.doors.size(), L.puddles.size(), L.pickups.size(),
                     L.spawns.size(), L.duration, c.mesh->polygonCount(), c.mesh->buildMilliseconds(), lo.x, hi.x, lo.z,
                     hi.z);
    }
    return failed ? 1 : 0;
}

namespace {

// The navigation mesh as a translucent sheet just above the floor, each polygon's triangles
// in a slightly different shade so the polygon structure shows.
void AddNavOverlay() {
    const engine::NavMeshTriangulation tri = engine::NavMesh::CalculateTriangulation();
    std::vector<glm::vec3> verts;
    std::vector<engine::Color> colors;
    std::vector<std::uint32_t> idx;
    // Triangle t takes shade step (t * 7) % 5, which runs 0, 2, 4, 1, 3 and repeats, giving 0.75,
    // 0.875, 1.0, 0.8125 and 0.9375. Consecutive triangles therefore never match.
    for (std::size_t t = 0; t * 3 < tri.indices.size(); ++t) {
        const float shade = 0.75f + 0.25f * static_cast<float>((t * 7) % 5) / 4.0f;
        for (int k = 0; k < 3; ++k) {
            // Corners are copied per triangle instead of shared: a shared vertex holds one colour,
            // so the shades would blend across the edges.
            glm::vec3 v = tri.vertices[static_cast<std::size_t>(tri.indices[t * 3 + static_cast<std::size_t>(k)])];
            // Flattened to one height, just below the 0.08 of the spawn rings, so the two never
            // lie in the same plane.
            v.y = 0.06f;
            idx.push_back(static_cast<std::uint32_t>(verts.size()));
            verts.push_back(v);
            colors.push_back({shade, shade, shade, 1.0f});
        }
    }
    auto mesh = std::make_shared<engine::Mesh>("NavMeshOverlay");
    mesh->SetVertices(verts);
    mesh->SetColors(colors);
    mesh->SetTriangles(idx);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    engine::GameObject* go = engine::GameObject::Create("NavMesh overlay");
    auto mat = engine::Material::Transparent(engine::ColorRGB(0x2ec4b6, 0.45f), false);
    mat->doubleSided = true;
    engine::MeshRenderer::Attach(go, mesh, mat);
}

// A ring under every spawn: red for the seeker's, blue for the hiders'.
void AddSpawnMarkers(engine::GameObject* root) {
    for (SpawnPoint* s : root->GetComponentsInChildren<SpawnPoint>()) {
        engine::GameObject* go = engine::GameObject::Create("Spawn marker");
        // The ring takes only x and z from the spawn and is not parented to it, so it would stay
        // behind if the spawn moved.
        const glm::vec3 p = s->transform()->position();
        go->transform()->SetPosition({p.x, 0.08f, p.z});
        const engine::Color c = s->seeker ? engine::ColorRGB(0xe63946) : engine::ColorRGB(0x1d4ed8);
        engine::MeshRenderer::Attach(go, engine::MeshBuilder::Ring(0.55f, 0.85f), engine::Material::Unlit(c));
        for (auto* r : s->gameObject()->GetComponentsInChildren<engine::MeshRenderer>())
            if (r->sharedMaterial()) r->material()->SetColor(s->seeker ? engine::ColorRGB(0xff6b6b) : engine::ColorRGB(0x74a9ff));
    }
}

}  // namespace

int ViewLevel(const ViewOptions& o) {
    // A game level by name, or a level file named as one ("out/house.json"): a name is never
    // turned into a path.
    const bool isFile = o.level.size() > 5 && o.level.compare(o.level.size() - 5, 5, ".json") == 0;
    // A bare ".json" is exactly five characters long, so it counts as a name and is refused here.
    if (!isFile && std::find(LevelNames().begin(), LevelNames().end(), o.level) == LevelNames().end()) {
        std::string known;
        for (const std::string& n : LevelNames()) known += (known.empty() ? "" : ", ") + n;
        std::fprintf(stderr, "hideandseek: --view-level: unknown level '%s' (known: %s)\n", o.level.c_str(), known.c_str());
        return 2;
    }
    // Tested before the level is loaded and run, so an unwritable path fails at once instead of
    // after `frames` frames.
    if (!o.screenshot.empty())
        if (const std::string why = engine::AtomicFile::CannotWrite(o.screenshot); !why.empty()) {
            std::fprintf(stderr, "hideandseek: --screenshot: %s: %s\n", o.screenshot.c_str(), why.c_str());
            return 2;
        }
    CheckedLevel checked = CheckLevelFile(isFile ? o.level : LevelPath(o.level));
    if (!checked.level) {
        for (const LevelIssue& issue : checked.issues) std::fprintf(stderr, "%s\n", FormatIssue(checked.file, issue).c_str());
        std::fprintf(stderr, "hideandseek: --view-level: %s does not load\n", o.level.c_str());
        return 1;
    }
    // Copied now because `checked` is moved into BuildLevel further down, while the camera
    // placement still needs the size.
    const glm::vec2 floor = checked.level->floorSize;

    engine::EngineOptions eo;
    eo.virtualClock = false;
    eo.headless = o.headless;
    eo.targetFrameRate = 60;
    eo.drawEvery = o.drawEvery;
    engine::Engine eng(eo);
    // Stays null in a headless run, which is why the code after Run tests it.
    std::unique_ptr<engine::Window> window;
    if (!o.headless) {
        try {
            window = std::make_unique<engine::Window>(engine::WindowOptions{"Hide & Seek: " + o.level, 1000, 800, true, false});
        } catch (const engine::WindowError& e) {
            std::fprintf(stderr, "hideandseek: %s (--view-level needs a display)\n", e.what());
            return 2;
        }
        window->Attach(eng);
        if (!o.screenshot.empty()) {
            // The hook keeps a raw pointer, which holds because the window is destroyed only after
            // Run has returned. Frame and path are captured by value.
            engine::Window* w = window.get();
            const std::string path = o.screenshot;
            const std::uint64_t frame = o.frames;
            eng.AddHook(engine::Engine::Phase::Input, engine::Engine::HookSlot::FrameRequests, [w, frame, path] {
                if (engine::Time::frameCount() == frame) w->RequestScreenshot(path);
            });
        }
    }
    engine::RenderSystem::Install(eng);

    engine::GameObject* root = BuildLevel(std::move(checked));
    AddNavOverlay();
    AddSpawnMarkers(root);

    // From above and a little south, far enough for the whole floor to fit the view.
    engine::GameObject* camGo = engine::GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->SetFieldOfView(45.0f);
    cam->backgroundColor = engine::ColorRGB(0x2b2d42);
    // The window is 1000 by 800, so a floor's width counts for 0.8 of its depth. A 30 by 20 floor
    // gives max(24, 20) = 24, which puts the camera at height 34.8 and z -13.2, looking at z
    // -0.48.
    const float extent = std::max(floor.x * 0.8f, floor.y);
    camGo->transform()->SetPosition({0.0f, extent * 1.45f, -extent * 0.55f});
    camGo->transform()->LookAt({0.0f, 0.0f, -extent * 0.02f});

    eng.Run(o.frames);
    engine::RenderSystem::Uninstall();
    // Read while the window still exists. The window is then detached before it is destroyed, with
    // the engine still alive.
    const bool shotFailed = window && window->screenshotFailures() > 0;
    if (window) window->Detach();
    window.reset();
    engine::NavMesh::Clear();
    if (shotFailed) std::fprintf(stderr, "hideandseek: --screenshot: the picture could not be written (see the log)\n");
    return shotFailed ? 1 : 0;
}

}  // namespace app::level
