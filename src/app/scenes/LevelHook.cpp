#include "app/scenes/LevelHook.h"

#include "app/level/LevelBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/units/UnitView.h"

namespace app::scenes {
namespace {

// A name over a character's head, on a small world canvas that faces the camera.
engine::Text* NameLabel(engine::GameObject* character) {
    engine::RectTransform* canvasRt = engine::CreateUIObject("NameLabel", nullptr);
    canvasRt->transform()->SetParent(character->transform(), false);
    canvasRt->transform()->SetLocalPosition({0.0f, 2.5f, 0.0f});
    canvasRt->SetSizeDelta({360.0f, 90.0f});
    auto* canvas = canvasRt->gameObject()->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::WorldSpace;
    canvas->worldScale = 0.01f;
    canvas->faceCamera = true;
    engine::Text* label = engine::UIFactory::Label("Name", canvasRt, "", 56.0f);
    label->SetEnabled(false);
    return label;
}

}  // namespace

void InstallLevelHook() {
    app::level::SetLevelRootHook([](engine::GameObject& root, const app::level::LevelData& level) {
        auto* view = root.AddComponent<Game::LevelView>();
        view->Duration = level.duration;
        for (auto* spawn : root.GetComponentsInChildren<app::level::SpawnPoint>(true)) {
            engine::GameObject* character = spawn->gameObject();
            auto* unit = character->GetComponent<Game::UnitView>();
            if (!unit) unit = character->AddComponent<Game::UnitView>();
            // The level's own model is the look until the first skin is put on.
            if (engine::Transform* body = character->transform()->Find("Body"))
                unit->AdoptModel(body->gameObject());
            if (!unit->Username) unit->Username = NameLabel(character);
        }
    });
}

}  // namespace app::scenes
