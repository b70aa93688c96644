/*
 * Counts quick taps on two hidden controls separately and shows the menu panel once both halves
 * are complete. Start initialises the listed panels itself, which sets them up while their card is
 * still inactive.
 */
#include "cheat/CheatMenu.h"

#include "cheat/CheatPanelElement.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void CheatMenu::Start() {
    for (const auto& panel : listCheatPanel)
        if (panel) panel->OnInitialize();
}

// The two floats hold one control's state. Taps at 10.0, 10.3, 10.6, 10.9 and 11.2 s take the run
// through 0, 1, 2, 3 and 4, so the fifth returns true; a gap of 0.4 s or more restarts it at 0.
bool CheatMenu::Tap(float& lastClick, float& runLength) {
    const float now = static_cast<float>(engine::Time::timeSinceLevelLoad());
    const float gap = now - lastClick;
    lastClick = now;
    if (gap < kTapInterval) {
        runLength += 1.0f;
        return runLength >= kRequiredRun;
    }
    runLength = 0.0f;
    return false;
}

void CheatMenu::OnClickCheck1() {
    if (Tap(lastClickCheck1, clickCheck1Count)) SetCheck1();
}

void CheatMenu::OnClickCheck2() {
    if (Tap(lastClickCheck2, clickCheck2Count)) SetCheck2();
}

void CheatMenu::SetCheck1() {
    isCheck1 = true;
    CheckAndOpen();
}

void CheatMenu::SetCheck2() {
    isCheck2 = true;
    CheckAndOpen();
}

void CheatMenu::CheckAndOpen() {
    if (!isCheck1 || !isCheck2) return;
    // Both flags are cleared before opening, so the next opening needs both set again.
    isCheck1 = isCheck2 = false;
    OpenCheat();
}

void CheatMenu::OpenCheat() {
    if (mainPanel) mainPanel->SetActive(true);
}

void CheatMenu::CloseCheat() {
    if (mainPanel) mainPanel->SetActive(false);
}
