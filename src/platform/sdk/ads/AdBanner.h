#pragma once
// The banner of the ad stand-in: a strip across the bottom of every scene, marked "Ad", drawn
// just below the full-screen ads. It takes the touches in its area, as a banner does on a phone.

#include <functional>
#include <string>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace platform {

class AdBanner {
public:
    AdBanner() = default;
    ~AdBanner();
    AdBanner(const AdBanner&) = delete;
    AdBanner& operator=(const AdBanner&) = delete;

    void Show(const std::string& message);
    void Hide();
    bool isVisible() const;
    // A tap on the strip.
    std::function<void()> onTapped;
    // Height in reference canvas units (1080 wide).
    static constexpr float Height = 170.0f;

private:
    engine::Ref<engine::GameObject> _root;
    engine::Ref<engine::Text> _message;
};

}  // namespace platform
