#pragma once
// The "--demo ui" scene: a lit floor with a few characters walking and idling, a seeker's
// translucent vision cone, particles, name labels, and a HUD with texts, buttons, a toggle,
// a filling timer bar and the joystick. It shows the renderer and the UI toolkit together.

namespace app {

// Registers the scene builder "UiDemo".
void RegisterUiDemo();

// Screen positions (reference canvas units, 1080 x 1920, origin bottom left) and colours the
// window test checks in a screenshot.
struct UiDemoMarks {
    static constexpr float kBarLeft = 140.0f, kBarRight = 940.0f, kBarY = 1920.0f - 205.0f;  // timer bar centre line
    static constexpr unsigned kBarFill = 0x5BD46A;    // fill colour (opaque)
    static constexpr unsigned kBarTrack = 0x2A2F45;   // track colour (opaque)
    static constexpr float kBarStartFill = 0.75f;     // fill when the scene starts
    static constexpr float kHelpX = 930.0f, kHelpY = 420.0f;  // centre of the round help button
    static constexpr unsigned kHelpColor = 0xFF7A45;
};

}  // namespace app
