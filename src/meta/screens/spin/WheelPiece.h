#pragma once
// One piece of the prize wheel: what it pays, its weight, and (for a skin piece) the skin it
// offers now.

#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace engine {
class RectTransform;
}
class SkinItem;

enum class SpinRewardType { Money = 0, Like = 1, Skin = 2 };

class WheelPiece {
public:
    engine::SpritePtr Icon;  // the wheel's default sprite when empty
    std::string Label;
    SpinRewardType rewardType = SpinRewardType::Money;
    engine::RectTransform* mainRect = nullptr;  // set when drawn
    int Amount = 0;
    float Chance = 100.0f;  // relative weight; 0 is never chosen
    int Index = 0;
    double _weight = 0.0;  // cumulative weight up to and including this piece

    const std::shared_ptr<SkinItem>& CurrentRewardSkin() const { return _currentRewardSkin; }

    // A skin piece offers the first skin not owned yet; with every skin owned it turns into a
    // 1000-coin piece for the rest of the scene. Other pieces are left alone.
    void InitializeSkin();

    static constexpr int kAllOwnedAmount = 1000;

private:
    void ShowSkinLook(bool skin);
    std::shared_ptr<SkinItem> _currentRewardSkin;
};
