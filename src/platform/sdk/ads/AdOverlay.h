#pragma once
// A full-screen ad drawn by our own UI over everything else: a dimmed backdrop that swallows
// touches, a card clearly marked "Ad" with the advertiser's message, a countdown, and a close
// button that appears once closing is allowed. Used by the ad stand-ins; times are unscaled
// seconds, so a paused game does not hold the ad up.

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/render/Color.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace platform {

class AdOverlay {
public:
    struct Content {
        std::string kind;      // "Interstitial", "Rewarded video", "App-open ad"
        std::string headline;  // the advertiser's line
        std::string body;
        engine::Color accent{0.26f, 0.63f, 0.28f, 1.0f};
        double seconds = 5.0;     // the ad's length
        double closeAfter = 5.0;  // when the close button appears (<= seconds: early close allowed)
        bool rewarded = false;
    };
    // Drawn above every game canvas.
    static constexpr int SortingOrder = 30000;

    AdOverlay() = default;
    ~AdOverlay();
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    void Open(const Content& content, double now);
    // Advances the countdown; runs onCompleted once when the ad has played to its end.
    void Tick(double now);
    void Hide();

    bool isOpen() const { return _open; }
    // Overlays open right now, in the whole program (their backdrops are the only objects
    // named "AdOverlay" that are active).
    static int openCount() { return s_openCount; }
    bool closeAllowed() const { return _closeAllowed; }
    bool completed() const { return _completed; }
    // The player's tap on the close button; false (and nothing happens) while it is hidden.
    bool PressClose();

    std::function<void()> onCloseTapped;
    std::function<void()> onCompleted;
    // A tap on the ad itself (the card).
    std::function<void()> onAdTapped;

    engine::GameObject* root() const { return _root.get(); }

private:
    void Build();
    void SetOpen(bool open);
    static inline int s_openCount = 0;
    void ShowCountdown(int secondsLeft);

    engine::Ref<engine::GameObject> _root;
    engine::Ref<engine::Text> _kind;
    engine::Ref<engine::Text> _headline;
    engine::Ref<engine::Text> _body;
    engine::Ref<engine::Text> _countdown;
    engine::Ref<engine::Image> _accent;
    engine::Ref<engine::Image> _progress;
    engine::Ref<engine::GameObject> _close;
    Content _content;
    double _openedAt = 0.0;
    int _shownSeconds = -1;
    bool _open = false;
    bool _closeAllowed = false;
    bool _completed = false;
};

}  // namespace platform
