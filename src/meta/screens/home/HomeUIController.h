#pragma once
// The home header: coin balance, the player's name and an avatar of the worn hider skin, kept
// up to date through the profile's change events.

#include <string>

#include "engine/core/Component.h"

namespace engine {
struct ScreenSite;
class Image;
class Text;
}  // namespace engine

class HomeUIController : public engine::Component {
public:
    static void Build(const engine::ScreenSite& site);
    engine::Text* m_textMoney = nullptr;
    engine::Image* m_imgAvatar = nullptr;
    engine::Text* m_textUsername = nullptr;

    void Awake() override;
    void Start() override { InitializeHUD(); }
    void OnDestroy() override;

    void InitializeHUD();
    void UpdateAvatar(const std::string& skinID);
    void UpdateUserName(const std::string& name);
    void OnUserMoneyChange(int money);

private:
    bool _subscribed = false;
};
