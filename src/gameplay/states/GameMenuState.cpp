/*
 * Prepares the level's characters and camera for the chosen mode, then plays a timed intro that
 * ends in the matching play state. Initialize does the dressing at once and starts a coroutine for
 * the fade, the level name and the last zoom. The coroutine leaves through the same two handlers
 * as the menu buttons, so both routes make the same switch. The order of the units carries their
 * roles: index 0 is the seeker, and in a hide game index 1 is the player's hider.
 */
#include "gameplay/states/GameMenuState.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "gameplay/core/GameStartBehaviour.h"
#include "gameplay/core/ModeEvents.h"
#include "gameplay/level/CameraFollower.h"
#include "gameplay/states/GamePlayHideState.h"
#include "gameplay/states/GamePlaySeekState.h"
#include "gameplay/ui/GameHud.h"
#include "gameplay/ui/MenuHud.h"
#include "gameplay/units/UnitView.h"
#include "meta/UserData.h"

namespace Game::States {

using Game::Config::GameParam;

namespace {
// A unit may come without a name label; it is then passed over.
void SetLabelEnabled(UnitView* unit, bool enabled) {
    if (unit->Username) unit->Username->SetEnabled(enabled);
}
}  // namespace

// Collects the matching items first, so the draw is even within the family however the catalogue
// mixes the types. The result is the catalogue's own shared item, not a clone.
std::shared_ptr<SkinItem> GameMenuState::GetRandomSkin(SkinType skinType) const {
    std::vector<std::shared_ptr<SkinItem>> family;
    for (const auto& item : _skinData->SkinItems)
        if (item->Type == skinType) family.push_back(item);
    if (family.empty())
        throw std::out_of_range(std::string("GameMenuState: the skin catalogue has no ") +
                                (skinType == SkinType::Hide ? "Hide" : "Seek") + " skin");
    // The family's size is passed as the upper bound, so this relies on Range leaving that bound
    // out: three skins give index 0, 1 or 2.
    return family[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(family.size())))];
}

void GameMenuState::DressInProfileSkin(UnitView* unit, const std::string& skinID) const {
    if (auto skin = _skinData->CloneSkinItem(skinID)) {
        unit->SetSkin(*skin);
        return;
    }
    // A profile naming a skin the catalogue does not have keeps the character's current look.
    engine::Log::Warning("GameMenuState: the profile's skin \"" + skinID + "\" is not in the catalogue");
}

void GameMenuState::Initialize() {
    Game::CameraFollower* camera = _gameView->CameraFollower;
    camera->ResetToDefaultPosition();
    // With a time of zero the camera starts from the menu zoom at once; the short zoom further
    // down then moves on from there.
    camera->ZoomTo(_gameConfig->GetValue(GameParam::CameraMenuZoom), 0.0f);

    UI::MenuHud* menu = _gameView->MenuHud;
    _gameView->GameHud->gameObject()->SetActive(false);
    menu->gameObject()->SetActive(true);
    menu->BtnHide->onClick += engine::Delegate<void()>(this, &GameMenuState::OnBtnHideClicked);
    menu->BtnSeek->onClick += engine::Delegate<void()>(this, &GameMenuState::OnBtnSeekClicked);
    menu->TxtLevelName->SetEnabled(false);
    ModeEvents::Report("ModeStarted");

    const std::string mode = UserData::CurrentPlayMode();
    // Any stored mode other than "Hide", an empty one included, starts a seek game.
    const bool hideMode = mode == "Hide";
    std::vector<UnitView*>& units = _levelView->Units;
    if (units.empty()) throw std::out_of_range("GameMenuState: the level has no characters");
    UnitView* cameraTarget = nullptr;
    std::string levelName;
    if (hideMode) {
        if (units.size() < 2)
            throw std::out_of_range("GameMenuState: a hide game needs at least two characters");
        for (UnitView* unit : units) SetLabelEnabled(unit, false);
        // Starts at 2 because the seeker and the player's hider are dressed separately below: with
        // six units, indices 2 to 5 get random hider skins.
        for (std::size_t i = 2; i < units.size(); ++i) units[i]->SetSkin(*GetRandomSkin(SkinType::Hide));
        DressInProfileSkin(units[1], UserData::CurrentHideSkin());
        units[0]->SetSkin(*GetRandomSkin(SkinType::Seek));
        levelName = "Hide";
        cameraTarget = units[1];
    } else {
        // Here the player is the seeker at index 0, so all the others are random hiders. A level
        // with one unit passes this branch, unlike the hide branch.
        for (std::size_t i = 1; i < units.size(); ++i) {
            units[i]->SetSkin(*GetRandomSkin(SkinType::Hide));
            SetLabelEnabled(units[i], false);
        }
        units[0]->SetOutline(&_gameView->OutlineMaterials);
        DressInProfileSkin(units[0], UserData::CurrentSeekSkin());
        SetLabelEnabled(units[0], false);
        levelName = "Seek";
        cameraTarget = units[0];
    }

    camera->ZoomTo(_gameConfig->GetValue(GameParam::CameraSeekZoom), 0.1f);
    camera->SetTarget(cameraTarget->gameObject());
    menu->TxtLevelName->SetText(levelName);

    // Started last, when the units are dressed and the camera has its target; a throw above leaves
    // no intro running.
    GameStartBehaviour::Instance()->StartCoroutine(C_StartGame(hideMode));
}

// Until the switch a hide game takes 1.1 + 0.8 + 1.2 = 3.1 seconds and a seek game 1.1 + 0.8 =
// 1.9.
engine::Routine GameMenuState::C_StartGame(bool hideMode) {
    co_await engine::WaitForSeconds{kIntroWait};
    UI::GameHud* hud = _gameView->GameHud;
    engine::GameObject* cover = hud->ImgLoadTransition;
    if (cover) {
        // The lambdas hold the group as a raw pointer, so the tween is linked to the cover object
        // that owns it.
        if (auto* group = cover->GetComponent<engine::CanvasGroup>())
            engine::Tween::To([group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); },
                              0.0f, kCoverFade)
                .SetTarget(group)
                .SetLink(cover);
    }
    // Lasts as long as the fade, so the cover is switched off only when it should be transparent.
    // The wait also runs without a cover, which keeps the timing the same.
    co_await engine::WaitForSeconds{kCoverFade};
    if (cover) cover->SetActive(false);
    _gameView->MenuHud->TxtLevelName->SetEnabled(true);
    if (hideMode) {
        _gameView->CameraFollower->ZoomTo(_gameConfig->GetValue(GameParam::CameraGameZoom), 0.6f);
        // Twice the 0.6 seconds of the zoom, so the camera has settled before play begins.
        co_await engine::WaitForSeconds{kHideZoomWait};
        OnBtnHideClicked();
    } else {
        OnBtnSeekClicked();
    }
}

void GameMenuState::OnBtnHideClicked() { _gameStateManager->SwitchToState<GamePlayHideState>(); }

void GameMenuState::OnBtnSeekClicked() { _gameStateManager->SwitchToState<GamePlaySeekState>(); }

void GameMenuState::Dispose() {
    UI::MenuHud* menu = _gameView->MenuHud;
    menu->gameObject()->SetActive(false);
    // Clears the whole listener list of both buttons, including listeners added elsewhere.
    menu->BtnHide->onClick.RemoveAllListeners();
    menu->BtnSeek->onClick.RemoveAllListeners();
}

}  // namespace Game::States
