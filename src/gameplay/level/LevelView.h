#pragma once
// The level's participants, on the level scene's first root object. Its characters are
// ordered so that index 0 is the one nearest the world origin: the seeker's slot.

#include <span>
#include <vector>

#include "engine/core/Component.h"

class AdsBase;
class AdSpeed;

namespace Game {

class UnitView;
class CoinView;
class DoorView;

class LevelView : public engine::Component {
public:
    std::vector<UnitView*> Units;
    std::vector<CoinView*> Coins;
    std::vector<DoorView*> Doors;
    // Seconds of play (set by the level's author).
    float Duration = 0.0f;
    // The power-up pickups, set by the level's author: candidate places of the speed pickup
    // (exactly one is offered per game), and the pickups of each mode.
    std::vector<AdSpeed*> AdSpeeds;
    std::vector<AdsBase*> adsHiderPower;
    std::vector<AdsBase*> adsSeekerPower;

    // Roles by index: Units[0] is the seeker; when the player hides, Units[1] is the player's
    // hider. Each reads nullptr (or an empty list) while the units are missing.
    UnitView* Seeker() const { return Units.empty() ? nullptr : Units[0]; }
    // The player's character for the profile's play mode: Units[1] in "Hide", else Units[0].
    UnitView* PlayerUnit() const;
    // Every hider: Units[1] and up.
    std::span<UnitView* const> Hiders() const {
        return Units.size() < 2 ? std::span<UnitView* const>() : std::span<UnitView* const>(Units).subspan(1);
    }

    // Chooses the pickups of this game as soon as the level's objects exist.
    void Awake() override;
    // Collects the characters of the loaded scenes once the level has been built.
    void Start() override;
    // The pickups of the profile's play mode follow the availability of rewarded ads from now
    // on (starting hidden unless an ad can be shown); the other mode's are hidden for good. One
    // speed pickup, drawn at random, is offered; the other places stay empty.
    void OfferPickups();
    // Fills Units from the loaded scenes (scene order) and moves the one nearest the origin to
    // index 0 (the first of equally near ones). Idempotent once it has found characters.
    void CollectUnits();
    // Every hider gets wet feet for 30 s and leaves red footprints (the see-all power).
    void EternalFootStep();
};

}  // namespace Game
