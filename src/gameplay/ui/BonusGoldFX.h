#pragma once
// A floating coin label ("+10") above a character: it pops up, rises a unit, fades out and
// goes back to the pool it came from. It lives 1.05 s.

#include "gameplay/level/CoinLabel.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine
namespace Game::UI::Pool {
class ComponentPoolFactory;
}

namespace Game::UI {

class BonusGoldFX : public Game::CoinLabel {
public:
    static constexpr float kPopDuration = 0.15f;
    static constexpr float kRiseDuration = 0.6f;
    static constexpr float kFadeDuration = 0.3f;

    // Set by the template.
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Text* valueText = nullptr;

    // Shows "+" followed by `ratevalue`, from where the caller has placed the label. `pool` is
    // remembered the first time only.
    void OnSpawn(int ratevalue, Game::UI::Pool::ComponentPoolFactory* pool) override;

    Game::UI::Pool::ComponentPoolFactory* Pool() const { return _pool; }

private:
    void Finish();

    Game::UI::Pool::ComponentPoolFactory* _pool = nullptr;
};

}  // namespace Game::UI
