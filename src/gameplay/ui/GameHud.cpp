#include "gameplay/ui/GameHud.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "gameplay/core/GameView.h"

namespace Game::UI {

void GameHud::Build(const engine::ScreenSite& site) {
    using engine::UIFactory;
    engine::RectTransform* rt = UIFactory::Stretch(engine::CreateUIObject("GameHud", site.root));
    auto* hud = rt->gameObject()->AddComponent<GameHud>();
    engine::RectTransform* cover = UIFactory::Stretch(engine::CreateUIObject("ImgLoadTransition", rt));
    cover->gameObject()->AddComponent<engine::Image>()->SetColor(engine::ColorRGB(0x1E2A38));
    cover->gameObject()->AddComponent<engine::CanvasGroup>();
    hud->ImgLoadTransition = cover->gameObject();
    hud->BtnCallForHelp = UIFactory::TextButton("BtnCallForHelp", rt, "HELP!", engine::ColorRGB(0xFB8C00),
                                                {0.5f, 0.12f}, {0.0f, 0.0f});
    hud->BtnCallForHelp->gameObject()->SetActive(false);
    rt->gameObject()->SetActive(false);
    site.views->GetComponent<GameView>()->GameHud = hud;
}

}  // namespace Game::UI
