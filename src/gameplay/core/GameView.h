#pragma once
// The gameplay scene's view on the bootstrap object: the HUDs, the joystick, the camera
// follower, the pools of short-lived effects and the outline materials of the player's unit.
// Each HUD's factory (next to its class in gameplay/ui) sets its field here; a HUD class
// declares its field only once it exists.

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {
class Button;
class Joystick;
}  // namespace engine
namespace Game::UI {
class MenuHud;
class GameHud;
class UnitsHolderHud;
class EndGameHud;
class PauseHud;
}  // namespace Game::UI
namespace Game::UI::Pool {
class ComponentPoolFactory;
}
namespace Game {
class CameraFollower;
}

class GameView : public engine::Component {
public:
    Game::UI::MenuHud* MenuHud = nullptr;
    Game::UI::GameHud* GameHud = nullptr;
    Game::UI::UnitsHolderHud* UnitsHolderHud = nullptr;
    Game::UI::EndGameHud* EndGameHud = nullptr;
    // The game HUD's joystick (its `Joystick`, set with the HUD): the one input that steers the
    // player's unit. The keys, the autoplay bot, a replay and any later controller write into
    // it; the player's live state reads it here, below the HUD.
    engine::Joystick* Joystick = nullptr;
    Game::UI::PauseHud* PauseHud = nullptr;
    Game::CameraFollower* CameraFollower = nullptr;
    Game::UI::Pool::ComponentPoolFactory* CagesPool = nullptr;
    Game::UI::Pool::ComponentPoolFactory* SparksEffectPool = nullptr;
    Game::UI::Pool::ComponentPoolFactory* StepsEffectPool = nullptr;
    Game::UI::Pool::ComponentPoolFactory* BonusGoldPool = nullptr;
    std::vector<engine::MaterialPtr> OutlineMaterials;
    // The end screen's restart button; the lose panel holds it back while it is shown.
    engine::Button* restartButton = nullptr;
};
