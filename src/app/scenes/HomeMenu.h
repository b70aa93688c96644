#pragma once
// The home scene's mode choice: a tap stores the mode in the profile and loads the gameplay
// scene. The coin balance follows the profile.

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Text;
struct ScreenSite;
}  // namespace engine

namespace app::scenes {

class HomeMenu : public engine::Component {
public:
    engine::Button* BtnHide = nullptr;
    engine::Button* BtnSeek = nullptr;
    engine::Text* TxtCoins = nullptr;

    void Start() override;
    void OnDestroy() override;

    void OnBtnHideClicked() { Play("Hide"); }
    void OnBtnSeekClicked() { Play("Seek"); }

    // The title, the coin balance and the two mode buttons under site.root; the menu itself
    // sits on site.views.
    static void Build(const engine::ScreenSite& site);

private:
    void Play(const std::string& mode);
    void OnMoneyChange(int money);
    bool _subscribed = false;
};

}  // namespace app::scenes
