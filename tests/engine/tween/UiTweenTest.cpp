// Tween shortcuts for UI components, sprites, tints and the camera's zoom.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/ui/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Each test gets a fresh fixture, and so its own engine, but tweens are reached through static
// calls on Tween and have to be cleared separately.
class UiTweens : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the engine still exists while leftover
    // tweens are killed.
    void TearDown() override { Tween::KillAll(); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) eng.Step();
    }
    Engine eng{EngineOptions{}};
};

TEST_F(UiTweens, EachShortcutLandsOnItsEndAndTargetsItsComponent) {
    GameObject* panel = GameObject::Create("Panel");
    auto* rect = panel->AddComponent<RectTransform>();
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* image = panel->AddComponent<Image>();
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    auto* sprite = GameObject::Create("Shield")->AddComponent<SpriteRenderer>();
    group->SetAlpha(0.0f);
    image->SetFillAmount(0.0f);
    // The y of 40 must survive, since only x is tweened below.
    rect->SetAnchoredPosition({-200.0f, 40.0f});
    cam->SetFieldOfView(60.0f);

    TweenFade(*group, 1.0f, 0.4f);
    // OutBack overshoots before settling, so the exact 0.73 expected later also shows that no
    // overshoot is left behind.
    TweenFillAmount(*image, 0.73f, 0.25f).SetEase(Ease::OutBack);
    TweenAnchorPosX(*rect, 310.5f, 1.8f);
    TweenFieldOfView(*cam, 42.0f, 0.6f);
    TweenFade(*sprite, 0.0f, 4.0f).SetDelay(11.0f);
    TweenColor(*image, ColorRGB(0xFF8800, 0.5f), 0.3f);
    EXPECT_TRUE(Tween::IsTweening(group));
    EXPECT_TRUE(Tween::IsTweening(image));
    EXPECT_TRUE(Tween::IsTweening(rect));
    EXPECT_TRUE(Tween::IsTweening(cam));

    Steps(1 + 9);  // the first frame has no time; 0.15 s
    EXPECT_GT(image->fillAmount(), 0.0f);
    EXPECT_LT(rect->anchoredPosition().x, 310.5f);
    // 120 frames so far, 119 of them timed: about 1.98 s, just past the longest undelayed tween,
    // 1.8 s.
    Steps(110);  // 2 s
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_EQ(image->fillAmount(), 0.73f);
    EXPECT_EQ(rect->anchoredPosition(), glm::vec2(310.5f, 40.0f));
    EXPECT_EQ(cam->fieldOfView(), 42.0f);
    EXPECT_EQ(image->color(), ColorRGB(0xFF8800, 0.5f));
    // The shield's sprite: untouched for 11 s, transparent at 15 s.
    Steps(535);  // 10.9 s
    EXPECT_EQ(sprite->alpha(), 1.0f);
    // 720 timed frames make 12 s, one second into the four-second fade that follows the 11 s
    // delay, so alpha must lie strictly between its ends.
    Steps(66);  // 12 s
    EXPECT_GT(sprite->alpha(), 0.0f);
    EXPECT_LT(sprite->alpha(), 1.0f);
    Steps(3 * 60);
    EXPECT_EQ(sprite->alpha(), 0.0f);
}

TEST_F(UiTweens, ADestroyedComponentEndsItsTweensQuietly) {
    GameObject* label = GameObject::Create("Label");
    auto* group = label->AddComponent<CanvasGroup>();
    auto* image = GameObject::Create("Bar")->AddComponent<Image>();
    bool completed = false;
    // A pop-up label: scale, rise and fade in a sequence; its object goes back to the pool.
    auto seq = Sequence::Create();
    seq.Append(TweenFade(*group, 0.0f, 0.3f).SetEase(Ease::InCirc)).OnComplete([&] { completed = true; });
    TweenFillAmount(*image, 1.0f, 1.0f);
    // Four timed frames, about 0.07 s, leave both tweens midway when their targets go.
    Steps(5);
    Object::Destroy(image);  // the component alone
    Object::Destroy(label);
    // About 0.73 s in total: past the 0.3 s fade, so a surviving sequence would have completed,
    // yet short of the 1 s fill, so a count of zero means destruction ended it.
    Steps(40);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

}  // namespace
