#pragma once
// The star rating: clicking star i lights stars 0..i and dims the rest; submitting with four
// stars or more sends the player to the store page, fewer shows a thank-you message. Either
// way the rating is remembered ("RateStatus" = 1) and the prompt goes.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class RateItemHandler;

class RateController : public engine::Component {
public:
    static constexpr int MINIMUM_RATE_SUBMIT = 4;

    std::vector<engine::Ref<RateItemHandler>> m_RateItems;
    // The popup destroyed after a rating (the whole popup canvas); this object when unset.
    engine::Ref<engine::GameObject> popupRoot;

    void Start() override;
    void OnDestroy() override;

    void OnRateItemClick(int index);
    void Rate();
    int LitStars() const;

private:
    bool _subscribed = false;
};
