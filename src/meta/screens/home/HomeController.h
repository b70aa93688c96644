#pragma once
// The home scene's start-of-scene duties (banner, first app-open ad, version and network
// checks) and its two play buttons, which store the mode and enter the gameplay scene behind
// the "Finding Player" transition. No game starts without a network.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
struct ScreenSite;
class GameObject;
class Text;
}  // namespace engine

class HomeController : public engine::Component {
public:
    static void Build(const engine::ScreenSite& site);
    static constexpr float kFadeDuration = 0.8f;
    static constexpr float kCountStep = 0.2f;
    static constexpr int kPlayers = 6;

    engine::GameObject* _objTransition = nullptr;  // carries a CanvasGroup
    engine::Text* numPlayer = nullptr;

    void Start() override;
    void OnPlayHide() { Play("Hide"); }
    void OnPlaySeek() { Play("Seek"); }
    void LoadLevel();
    bool isTransitioning() const { return _transitioning; }

private:
    void Play(const std::string& mode);
    engine::Routine C_Transiton();
    bool _transitioning = false;
};
