#pragma once
// The services kit's entry object: an app-wide single instance kept across scene loads. When it
// starts it runs the kit's start (QuorrixClient::Initialize); every frame it takes up the
// network answers; it opens the kit's prompts for the game.

#include "gameplay/core/framework/Singleton.h"

class QuorrixManager : public Singleton<QuorrixManager> {
public:
    // With the test switch, A shows the rating prompt and S the update prompt (read every frame).
    // Off unless the setting "servicesKit.testMode" is true.
    bool m_TestMode = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The rating prompt; the win screen may offer it again only after four more wins
    // (TotalWin of the app-start object goes to -2).
    void ShowRatePopup();
    void ShowUpdatePopup();
    void ShowInternetRequirePopup();
    void ShowMessageDialog();

    // Creates the app-wide instance when there is none (the start-up scene calls it).
    static QuorrixManager* CreateAppWide();
};
