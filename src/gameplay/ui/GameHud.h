#pragma once
// The heads-up display of a game: the start countdown with its big number pictures, the time
// left as a text and a filling bar, the coins of this game, the off-screen seeker arrow, the
// marker of a noise, the joystick, the call-for-help button and the loading cover the menu state fades out. A
// passive view: the mediators and play states drive it.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {
struct ScreenSite;
class Button;
class GameObject;
class Image;
class Joystick;
class RectTransform;
class Text;
}  // namespace engine

namespace Game::UI {

struct TimeCounterColors {
    engine::Color regular{1, 1, 1, 1};
    engine::Color green{0.36f, 0.83f, 0.42f, 1};
    engine::Color pink{1.0f, 0.36f, 0.54f, 1};
};

class GameHud : public engine::Component {
public:
    // Set by the scene.
    engine::Text* _txtTimeToHide = nullptr;       // the start countdown number
    engine::Text* _txtTimeToHideLabel = nullptr;  // the label above it
    engine::Image* _imgTimeToHideBack = nullptr;  // the label's pill, shown and faded with it
    TimeCounterColors _colors;
    engine::Text* _txtTimeLeft = nullptr;
    engine::Image* _imgTimeLeft = nullptr;  // filled bar; its parent is shown and hidden with it
    engine::Text* _txtCoins = nullptr;      // its parent pulses when coins come in
    // One picture per countdown second, indexed by the whole seconds left (0 is the last).
    std::vector<engine::GameObject*> countdowns;
    engine::Joystick* Joystick = nullptr;
    // The seeker arrow, placed in screen pixels on the overlay canvas; drawn pointing up.
    engine::RectTransform* TrRadarIcon = nullptr;
    // Seek mode's marker of the last noise (a door bumped, a puddle splashed, a cage opened),
    // up for the noise's few seconds: at the screen's edge with its arrow turned towards a noise
    // off screen, on the spot (no arrow) for one in view. Placed in screen pixels by the radar
    // mediator; the marker carries a CanvasGroup for its fade, its ripple pulses.
    engine::RectTransform* TrNoiseMarker = nullptr;
    engine::RectTransform* TrNoiseArrow = nullptr;  // drawn pointing up, turned about the marker
    engine::RectTransform* TrNoiseRipple = nullptr;
    static constexpr float kNoiseArrowReach = 92.0f;  // canvas units from the marker's middle to its arrow's
    engine::Button* BtnCallForHelp = nullptr;
    // Hide mode's "Run and hide!" call and its arrow towards a way out, up during the hide
    // phase only; the arrow is placed in screen pixels and drawn pointing up.
    engine::GameObject* RunAndHideCall = nullptr;
    engine::RectTransform* TrWayOutArrow = nullptr;
    // Opens the pause panel (bound by the bootstrap).
    engine::Button* BtnPause = nullptr;
    // The cover over the screen while a level comes in; carries a CanvasGroup.
    engine::GameObject* ImgLoadTransition = nullptr;

    // Builds the HUD (hidden) under site.root and hands it to the scene's GameView.
    static void Build(const engine::ScreenSite& site);

    // A game controller's A or X button presses the call-for-help button while it is up.
    void Update() override;

    void SetTimeToHideLabelText(const std::string& text);
    int Coins() const { return _coins; }
    // Shows the coins; a rise above 0 pops the counter.
    void SetCoins(int value);
    float TimeToHide() const { return _time; }
    // The countdown value in seconds: each new whole second shows its picture and pops the
    // number; at 0 the number, the label and the picture fade out.
    void SetTimeToHide(float value);
    // Shows the time left of a play phase that began at `startTime` (game clock) and lasts
    // `duration`; in the last ten seconds the bar and text turn green (`isGreenTimeRemain`) or
    // pink. A duration of 0 hides the display. Returns whether the time has run out.
    bool SetTimeLeft(float startTime, float duration, bool isGreenTimeRemain);

    // "M:SS" for a whole number of seconds (75 -> "1:15", 5 -> "0:05"); writes into `out`
    // (at least 16 bytes) so that the per-frame path allocates nothing.
    static void FormatTimeLeft(int seconds, char* out, std::size_t size);
    engine::GameObject* LastCountdown() const { return lastCountdown; }

private:
    engine::GameObject* lastCountdown = nullptr;
    int _roundedTime = -1;
    int _coins = 0;
    float _time = 0.0f;
    // What the time-left text and colour show now, so that unchanged frames write nothing.
    int _shownSeconds = -1;
    int _shownColour = -1;
};

}  // namespace Game::UI
