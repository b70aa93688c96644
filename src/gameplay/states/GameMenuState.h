#pragma once
// The short intro before a game: the characters are dressed in their skins, the camera moves
// in, and after the intro the machine goes to the play state of the chosen mode.

#include <memory>

#include "engine/core/Routine.h"
#include "gameplay/core/GameConfig.h"
#include "gameplay/core/GameView.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/states/GameState.h"
#include "gameplay/states/GameStateManager.h"
#include "meta/SkinData.h"

namespace Game::States {

class GameMenuState : public GameState {
    HS_INJECTABLE;

public:
    static constexpr float kIntroWait = 1.1f;
    static constexpr float kCoverFade = 0.8f;
    static constexpr float kHideZoomWait = 1.2f;

    void Initialize() override;
    void Dispose() override;

    // A skin of that family, uniformly at random in catalogue order; none is an error.
    std::shared_ptr<SkinItem> GetRandomSkin(SkinType skinType) const;
    void OnBtnHideClicked();
    void OnBtnSeekClicked();

private:
    engine::Routine C_StartGame(bool hideMode);
    void DressInProfileSkin(UnitView* unit, const std::string& skinID) const;

    ::GameView* _gameView = nullptr;
    GameStateManager* _gameStateManager = nullptr;
    Game::Config::GameConfig* _gameConfig = nullptr;
    LevelView* _levelView = nullptr;
    ::SkinData* _skinData = nullptr;
};

}  // namespace Game::States

HS_INJECT_FIELDS(Game::States::GameMenuState, Game::States::GameState, _gameView, _gameStateManager,
                 _gameConfig, _levelView, _skinData)
