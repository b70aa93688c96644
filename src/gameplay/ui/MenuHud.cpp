#include "gameplay/ui/MenuHud.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "gameplay/core/GameView.h"
#include "gameplay/ui/HudWidgets.h"

namespace Game::UI {

void MenuHud::Build(const engine::ScreenSite& site) {
    using engine::UIFactory;
    engine::RectTransform* rt = UIFactory::Stretch(engine::CreateUIObject("MenuHud", site.root));
    auto* menu = rt->gameObject()->AddComponent<MenuHud>();
    menu->BtnHide = UIFactory::TextButton("BtnHide", rt, "HIDE", engine::ColorRGB(0x43A047), {0.5f, 0.2f},
                                          {-240.0f, 0.0f});
    menu->BtnSeek = UIFactory::TextButton("BtnSeek", rt, "SEEK", engine::ColorRGB(0xE53935), {0.5f, 0.2f},
                                          {240.0f, 0.0f});
    // The mode's title over the intro, bold and outlined like the HUD's clock.
    menu->TxtLevelName = HudWidgets::Label(rt, "TxtLevelName", "", 110.0f);
    menu->TxtLevelName->rectTransform()->Place({0.5f, 0.88f}, {0, 0}, {900, 160});
    HudWidgets::Outline(menu->TxtLevelName, 7.0f);
    // The intro plays itself to its end: the mode buttons are not offered during it, since a
    // play state is entered once per game.
    menu->BtnHide->gameObject()->SetActive(false);
    menu->BtnSeek->gameObject()->SetActive(false);
    rt->gameObject()->SetActive(false);
    site.views->GetComponent<GameView>()->MenuHud = menu;
}

}  // namespace Game::UI
