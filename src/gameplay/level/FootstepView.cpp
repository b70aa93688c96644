/*
 * Keeps the wet state of a character's feet and turns it into a trail of pooled prints, and offers
 * rewarded ads for the pickups the player touches. Puddle triggers or the see-all power start the
 * wet time, Update spends it and lays prints by distance walked, and being caught or gaining
 * silent feet ends it. Bind must come first for prints, splash sounds and the see-all power to
 * have any effect, as each checks its pointer and does nothing on null.
 */
#include "gameplay/level/FootstepView.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "ads/AdsBase.h"
#include "ads/AdsController.h"
#include "ads/AdsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "gameplay/core/GameManager.h"
#include "gameplay/core/ModeEvents.h"
#include "gameplay/core/framework/ComponentPoolFactory.h"
#include "gameplay/level/LevelView.h"
#include "gameplay/units/UnitView.h"

namespace Game {

namespace {
constexpr std::size_t kTrailCapacity = 32;  // a trail holds what a hider walks in 2 s
const engine::Color kEternalColor{1.0f, 0.0f, 0.0f, 1.0f};
}  // namespace

void FootstepView::Awake() {
    if (!_unitView) _unitView = GetComponent<UnitView>();
    _lstStep.reserve(kTrailCapacity);
}

void FootstepView::Start() {
    currentColor = originColor;
    _currentFootStep = dryFootStep;
}

glm::vec3 FootstepView::CurrentPos() const {
    const glm::vec3 p = transform()->position();
    return {p.x, 0.0f, p.z};
}

bool FootstepView::IsHider() const { return _unitView && _unitView->IsVictim(); }

void FootstepView::Bind(Game::UI::Pool::ComponentPoolFactory* stepPool, GameManager* gameManager,
                        LevelView* levelView) {
    _stepPool = stepPool;
    _gameManager = gameManager;
    _levelView = levelView;
}

void FootstepView::Unbind() {
    _stepPool = nullptr;
    _gameManager = nullptr;
    _levelView = nullptr;
}

void FootstepView::OnCaught() {
    // Only the list is emptied: the prints are not released here, so they can still call
    // RemoveStep later.
    _lstStep.clear();
    isWetFeet = false;
}

void FootstepView::OnEternalWet() {
    if (!IsHider()) return;
    isWetFeet = true;
    wetTimer = kEternalWetTime;
    // Distance is counted from here, so the first red print comes only after more than 1.5 units
    // of walking.
    lastCreateStep = CurrentPos();
    _currentFootStep = wetFootStep;
    currentColor = kEternalColor;
}

void FootstepView::RemoveFootStep() {
    // Set before the trail is dropped and not cleared in this class; Update and the puddle
    // triggers test it from now on.
    inWettable = true;
    _lstStep.clear();
    isWetFeet = false;
}

void FootstepView::RemoveStep(StepView* step) {
    auto it = std::find(_lstStep.begin(), _lstStep.end(), step);
    // A print that outlived its trail is no longer listed, which is no error.
    if (it != _lstStep.end()) _lstStep.erase(it);
}

void FootstepView::Update() {
    if (inWettable || !IsHider() || !isWetFeet) return;
    // At most one print is laid per frame, however far the feet moved; a distance of exactly 1.5
    // lays none.
    if (glm::distance(lastCreateStep, CurrentPos()) > kStepDistance) {
        CreateStep();
        lastCreateStep = CurrentPos();
    }
    // Tested after the print and before the countdown, so the frame in which the feet dry can
    // still leave a last print.
    if (wetTimer <= 0.0f) {
        isWetFeet = false;
        _currentFootStep = dryFootStep;
    }
    wetTimer -= engine::Time::deltaTime();
}

void FootstepView::CreateStep() {
    if (!_stepPool) return;
    StepView* step = _stepPool->Get<StepView>();
    if (!step) return;
    step->InitializeStep(this, _stepPool);
    step->SetColor(currentColor);
    // Links the previous newest print to this one. It must precede the insertion, after which
    // front() would be the new print itself.
    if (!_lstStep.empty()) _lstStep.front()->NextStep = StepRef(step);
    _lstStep.insert(_lstStep.begin(), step);
}

void FootstepView::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* go = other.gameObject();
    if (go->CompareTag("Puddle")) {
        if (!inWettable) {
            if (IsHider()) {
                lastCreateStep = CurrentPos();
                isWetFeet = true;
                wetTimer = wetDuration;
                _currentFootStep = wetFootStep;
                if (_gameManager) _gameManager->FireSound(CurrentPos());
            }
            // Set for seekers too, whereas wetness and the splash are for hiders.
            isOnPuddle = true;
        }
        return;
    }
    // The power-up pickups are the player's: each is paid for with a rewarded ad, and shows only
    // while one can be shown.
    if (gameObject()->name() != "Player") return;
    const std::string placement = AdsBase::RewardPlacement(go->tag());
    AdsController* ads = AdsController::Instance();
    // An empty placement means the touched object's tag has no reward, so other triggers stop
    // here.
    if (placement.empty() || !ads) return;
    // The reward may arrive after the character or the pickup is gone, so the callback holds
    // references it can test and its own copy of the tag.
    engine::Ref<FootstepView> self(this);
    engine::Ref<engine::GameObject> pickup(go);
    ads->ShowRewardedAd(
        [self, pickup, tag = go->tag()] {
            if (FootstepView* feet = self.get()) feet->OnPowerRewarded(tag, pickup.get());
        },
        nullptr, placement);
}

void FootstepView::OnTriggerStay(engine::Collider& other) {
    // Standing in the puddle keeps refilling the timer, so the 5 seconds effectively run from
    // leaving it.
    if (!inWettable && other.gameObject()->CompareTag("Puddle")) wetTimer = wetDuration;
}

void FootstepView::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject()->CompareTag("Puddle")) isOnPuddle = false;
}

void FootstepView::OnPowerRewarded(const std::string& tag, engine::GameObject* pickup) {
    // The power is still granted when the pickup no longer exists.
    if (pickup) {
        pickup->SetActive(false);
        if (auto* offer = pickup->GetComponent<AdsBase>()) offer->ClearListener();
    }
    if (tag == "AdSpeed") {
        if (AdsManager* pacing = AdsManager::Instance()) pacing->OnRewardSpeed.Invoke();
    } else if (tag == "AdShield") {
        if (_unitView) _unitView->ReceiveShield();
    } else if (tag == "AdBoots") {
        RemoveFootStep();
    } else if (tag == "AdSeeAll") {
        if (_levelView) _levelView->EternalFootStep();
    } else {
        // Leaves before the report, so only the four known powers are counted.
        return;
    }
    Game::ModeEvents::Report("ModeRewardPower");
}

}  // namespace Game
