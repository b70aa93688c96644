#pragma once
// Which character stands on the home stage: the hider, or the seeker while the shop shows the
// seeker skins. Both wear the profile's skins and change with them, with a puff of particles.

#include <string>

#include "engine/core/Component.h"
#include "meta/SkinData.h"

namespace engine {
struct ScreenSite;
class ParticleSystem;
}
class PlayerHomeUnitView;

class PlayerHomeController : public engine::Component {
public:
    static void Build(const engine::ScreenSite& site);
    PlayerHomeUnitView* m_unitHideView = nullptr;
    PlayerHomeUnitView* m_unitSeekView = nullptr;
    engine::ParticleSystem* blastFX = nullptr;

    PlayerHomeUnitView* CurrentTypeView() const { return m_currentTypeView; }
    void SetCurrentTypeView(PlayerHomeUnitView* view);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnHideSkinChange(const std::string& skinID);
    void OnSeekSkinChange(const std::string& skinID);
    void OnChangeShopTabView(SkinType skinType);

private:
    void Show(PlayerHomeUnitView* view, SkinType type, const std::string& skinID);
    PlayerHomeUnitView* m_currentTypeView = nullptr;
    bool _subscribed = false;
};
