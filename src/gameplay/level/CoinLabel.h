#pragma once
// What the cages manager asks of a floating coin label from the coin-label pool: the label is
// placed by the caller, then shown for a number of coins and handed back to its pool when it
// is done. The HUD's coin effect (BonusGoldFX) is the label the game uses; the level world
// knows it only through this.

#include "engine/core/Component.h"

namespace Game::UI::Pool {
class ComponentPoolFactory;
}

namespace Game {

class CoinLabel : public engine::Component {
public:
    // Shows "+" followed by `ratevalue` from where the caller has placed the label. `pool` is
    // remembered the first time only.
    virtual void OnSpawn(int ratevalue, Game::UI::Pool::ComponentPoolFactory* pool) = 0;
};

}  // namespace Game
