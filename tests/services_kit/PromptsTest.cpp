// The kit's prompts: which panel a popup shows, what its buttons do, and the star rating.

#include "ServicesKitFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "meta/GameHandler.h"
#include "services_kit/GameUtils.h"
#include "services_kit/NimbraPopup.h"
#include "services_kit/PopupController.h"
#include "services_kit/QuorrixManager.h"
#include "services_kit/RateController.h"
#include "services_kit/RateItemHandler.h"

namespace {

using Type = PopupController::PopupType;

class PromptsTest : public ServicesKitTest {
protected:
    // Runs one frame after the dialog is created, so the checks see the popup as it stands after
    // its first update. The caller must not keep the pointer once the popup is closed.
    PopupController* Show(Type type) {
        PopupController* popup = GameUtils::ShowDialog(type);
        eng.Step();
        return popup;
    }
    // Popups on screen (they live in the persistent scene).
    static int Popups() {
        int n = 0;
        // Counts roots of the persistent scene, where popups live across scene loads. Those
        // already marked for destruction are left out, as they can stay in the list for a while
        // after closing.
        for (auto* go : engine::SceneManager::Instance().persistentScene()->GetRootGameObjects())
            if (go->name() == "QuorrixPopup" && !go->IsDestroying()) ++n;
        return n;
    }
    static RateController* Rating(PopupController* popup) {
        return popup->gameObject()->GetComponentInChildren<RateController>(true);
    }
    // Draws the rating as text, one character per star from the left: with the first three of five
    // lit it gives "***..".
    static std::string Stars(RateController* rate) {
        std::string lit;
        for (const auto& item : rate->m_RateItems) lit += item->m_IsEnable ? '*' : '.';
        return lit;
    }
};

struct PanelCase {
    Type type;
    const char* panel;
    bool closeable;
};

class PanelTest : public PromptsTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelTest, ShowsOnlyItsPanelAndTheCloseButtonWhenAllowed) {
    PopupController* popup = Show(GetParam().type);
    ASSERT_NE(popup, nullptr);
    int active = 0;
    for (const auto& pop : popup->m_Pops) {
        // Panels are built for each type and switched on or off, so the test counts the active
        // ones and does not look for missing objects.
        if (!pop->gameObject()->activeSelf()) continue;
        ++active;
        EXPECT_EQ(pop->gameObject()->name(), GetParam().panel);
    }
    EXPECT_EQ(active, 1);
    // The connection prompt is the one row without a close button: the player has to retry or
    // quit.
    EXPECT_EQ(popup->m_ButtonClose->gameObject()->activeSelf(), GetParam().closeable);
}

INSTANTIATE_TEST_SUITE_P(Types, PanelTest,
                         ::testing::Values(PanelCase{Type::SIMPLE, "Simple", true}, PanelCase{Type::RATE, "Rate", true},
                                           PanelCase{Type::UPDATE, "Update", true},
                                           PanelCase{Type::CONNECTION_REQUIRED, "ConnectionRequired", false}),
                         [](const auto& info) { return std::string(PopupTypeName(info.param.type)); });

// An unsupported type still returns a popup object, but with its panels and close button hidden
// and one log line naming the type.
TEST_F(PromptsTest, ATypeWithoutAPanelShowsNothingAndSaysSo) {
    PopupController* popup = Show(Type::BONUS);
    for (const auto& pop : popup->m_Pops) EXPECT_FALSE(pop->gameObject()->activeSelf());
    EXPECT_FALSE(popup->m_ButtonClose->gameObject()->activeSelf());
    EXPECT_EQ(Logged("Popup: no panel for BONUS").size(), 1u);
}

TEST_F(PromptsTest, ButtonsCloseOpenTheStoreReloadAndQuit) {
    PopupController* update = Show(Type::UPDATE);
    update->UpdateClick();
    // Opening the store does not close the update prompt; it stays until OnClose() and is gone a
    // frame later.
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.hideandseek.game"});
    EXPECT_EQ(Popups(), 1);
    update->OnClose();
    Steps(1);
    EXPECT_EQ(Popups(), 0);

    // Retry reloads the scene the player is in; the prompt goes with the old scene.
    int builds = 0;
    // Counts scene builds: LoadScene makes the first and ResetScene the second, so a total of 2
    // shows that the current scene was really reloaded.
    engine::SceneManager::RegisterBuilder("Probe", [&builds](engine::Scene&) { ++builds; });
    engine::SceneManager::LoadScene("Probe");
    Steps(1);
    PopupController* offline = Show(Type::CONNECTION_REQUIRED);
    offline->ResetScene();
    Steps(2);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(Popups(), 0);

    // Comes last because it puts the engine into its quitting state.
    Show(Type::CONNECTION_REQUIRED)->CloseApplication();
    EXPECT_TRUE(eng.quitting());
}

TEST_F(PromptsTest, APopupStaysAcrossASceneLoadUntilClosed) {
    engine::SceneManager::RegisterBuilder("A", [](engine::Scene&) {});
    engine::SceneManager::RegisterBuilder("B", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("A");
    Steps(1);
    // The popup is opened in "A" and must still be there in "B", unlike after ResetScene(), which
    // removes it.
    Show(Type::CONNECTION_REQUIRED);
    engine::SceneManager::LoadScene("B");
    Steps(2);
    EXPECT_EQ(Popups(), 1);
}

// Star clicks, in order, and the stars lit afterwards.
struct StarCase {
    const char* name;
    std::vector<int> clicks;
    const char* lit;
};

class StarTest : public PromptsTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarTest, LightsTheStarsUpToTheLastClick) {
    RateController* rate = Rating(Show(Type::RATE));
    // The clicks go straight to the handler, which allows indexes that no button could send.
    for (int i : GetParam().clicks) rate->OnRateItemClick(i);
    EXPECT_EQ(Stars(rate), GetParam().lit);
}

// Indexes start at 0, so clicking 2 lights three stars and clicking 0 afterwards leaves one.
// Clicking the same star again does not switch it off. In "OutsideTheList" the 1 lights two stars,
// and -1 and 5 are ignored because the list runs from 0 to 4.
INSTANTIATE_TEST_SUITE_P(Clicks, StarTest,
                         ::testing::Values(StarCase{"None", {}, "....."}, StarCase{"Two", {2}, "***.."},
                                           StarCase{"TwoThenZero", {2, 0}, "*...."},
                                           StarCase{"OneThenFour", {1, 4}, "*****"},
                                           StarCase{"FourThenFourAgain", {4, 4}, "*****"},
                                           StarCase{"OutsideTheList", {1, -1, 5}, "**..."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromptsTest, AStarsButtonReportsItsIndex) {
    RateController* rate = Rating(Show(Type::RATE));
    // Goes through the real button, which checks that each star was wired with its own index:
    // pressing index 3 must light four stars.
    rate->m_RateItems[3]->gameObject()->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(Stars(rate), "****.");
    EXPECT_EQ(Logged("Click on: 3").size(), 1u);
    // Each star has one sprite for lit and one for unlit, and exactly one of the pair is shown.
    EXPECT_TRUE(rate->m_RateItems[3]->m_EnableSprite->activeSelf());
    EXPECT_FALSE(rate->m_RateItems[3]->m_DisableSprite->activeSelf());
    EXPECT_FALSE(rate->m_RateItems[4]->m_EnableSprite->activeSelf());
}

// Submitting: fewer than four stars thanks the player, four or more opens the store page;
// either way the rating is remembered and the prompt is never offered again.
struct RateCase {
    int stars;
    bool store;
};

class RateTest : public PromptsTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RateTest, SubmitRemembersTheRatingAndSendsHappyPlayersToTheStore) {
    // The game handler exists before the kit shows its prompt, because showing it writes to the
    // handler's win counter.
    auto* handler = engine::GameObject::Create("GameHandler")->AddComponent<GameHandler>();
    QuorrixManager* kit = QuorrixManager::CreateAppWide();
    Steps(1);
    handler->TotalWin = 2;
    ASSERT_TRUE(handler->CanShowRate());
    kit->ShowRatePopup();
    // Offering the prompt takes the counter from 2 to -2, so more wins are needed before it can be
    // offered again.
    EXPECT_EQ(handler->TotalWin, -2);
    Steps(1);
    auto* popupObject = engine::GameObject::Find("QuorrixPopup");
    RateController* rate = popupObject->GetComponentInChildren<RateController>(true);
    // Turns a number of stars into an index: 4 stars means clicking index 3. With 0 stars nothing
    // is clicked and the rating is submitted unlit.
    if (GetParam().stars > 0) rate->OnRateItemClick(GetParam().stars - 1);
    rate->Rate();
    Steps(2);

    EXPECT_EQ(engine::PlayerPrefs::GetInt("RateStatus"), 1);
    EXPECT_EQ(opened.size(), GetParam().store ? 1u : 0u);
    if (GetParam().store) {
        EXPECT_EQ(opened[0], "market://details?id=com.hideandseek.game");
    }
    // The rating prompt is gone; a low rating leaves the thank-you message in its place.
    ASSERT_EQ(Popups(), GetParam().store ? 0 : 1);
    // The same object name is used for both popups, so the type is what tells the thank-you
    // message from the rating prompt.
    if (!GetParam().store) {
        auto* thanks = engine::GameObject::Find("QuorrixPopup")->GetComponent<PopupController>();
        EXPECT_EQ(thanks->m_Type, Type::SIMPLE);
    }
    // Ten wins are well past the two that allowed the prompt before, so the refusal comes from the
    // remembered rating and not from the counter.
    handler->TotalWin = 10;
    EXPECT_FALSE(handler->CanShowRate());
}

// 3 and 4 stand on either side of the limit for the store; 0 and 5 are the ends of the scale.
INSTANTIATE_TEST_SUITE_P(Stars, RateTest,
                         ::testing::Values(RateCase{0, false}, RateCase{3, false}, RateCase{4, true}, RateCase{5, true}),
                         [](const auto& info) { return std::to_string(info.param.stars) + "Stars"; });

TEST_F(PromptsTest, TheTestSwitchOpensPromptsFromTheKeyboard) {
    QuorrixManager* kit = QuorrixManager::CreateAppWide();
    Steps(1);
    eng.input().InjectKey(engine::Key::A, true);
    Steps(2);
    EXPECT_EQ(Popups(), 0);  // off by default: A is a movement key in the game
    // Released before the switch goes on, so that a key still held down cannot open a prompt of
    // its own and spoil the count.
    eng.input().InjectKey(engine::Key::A, false);
    kit->m_TestMode = true;
    Steps(1);
    // With the switch on, S opens the update prompt. The key stays down for two frames and still
    // gives one popup, so it acts on the press and not on each frame.
    eng.input().InjectKey(engine::Key::S, true);
    Steps(2);
    ASSERT_EQ(Popups(), 1);
    EXPECT_EQ(engine::GameObject::Find("QuorrixPopup")->GetComponent<PopupController>()->m_Type, Type::UPDATE);
}

}  // namespace
