/*
 * Ties the kit to the engine's life cycle: Start launches QuorrixClient, Update pumps it each
 * frame and OnDestroy shuts it down. The client's state is static and shared by all instances, so
 * a duplicate manager must neither start nor stop it. The prompt methods pass straight through to
 * GameUtils::ShowDialog.
 */
#include "services_kit/QuorrixManager.h"

#include "engine/core/Input.h"
#include "engine/core/Settings.h"
#include "meta/GameHandler.h"
#include "services_kit/GameUtils.h"
#include "services_kit/QuorrixClient.h"

void QuorrixManager::Awake() {
    // Set ahead of the base Awake so that the base class already finds the flag in place.
    isDontDestroyOnLoad = true;
    Singleton::Awake();
    m_TestMode = engine::Settings::GetBool("servicesKit.testMode", false);
}

void QuorrixManager::Start() {
    Singleton::Start();
    if (IsDuplicate()) return;
    QuorrixClient::Initialize();
}

void QuorrixManager::Update() {
    QuorrixClient::Update();
    if (!m_TestMode) return;
    const engine::Input& input = engine::Input::Current();
    if (input.GetKeyDown(engine::Key::A)) ShowRatePopup();
    if (input.GetKeyDown(engine::Key::S)) ShowUpdatePopup();
}

void QuorrixManager::OnDestroy() {
    // A duplicate that goes away must not cancel the network work or drop the answer of the
    // surviving instance.
    if (!IsDuplicate()) QuorrixClient::Shutdown();
}

void QuorrixManager::ShowRatePopup() {
    if (GameHandler* handler = GameHandler::Instance()) handler->TotalWin = -2;
    GameUtils::ShowDialog(PopupController::PopupType::RATE);
}

void QuorrixManager::ShowUpdatePopup() { GameUtils::ShowDialog(PopupController::PopupType::UPDATE); }

void QuorrixManager::ShowInternetRequirePopup() {
    GameUtils::ShowDialog(PopupController::PopupType::CONNECTION_REQUIRED);
}

void QuorrixManager::ShowMessageDialog() { GameUtils::ShowDialog(PopupController::PopupType::SIMPLE); }

QuorrixManager* QuorrixManager::CreateAppWide() {
    // Repeated calls are harmless: the existing instance is returned and no second object is
    // created.
    if (QuorrixManager* existing = Instance()) return existing;
    return engine::GameObject::Create("QuorrixManager")->AddComponent<QuorrixManager>();
}
