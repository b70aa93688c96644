// The popups: the settings switches (slide, store at the end, one toggle per slide, closing
// mid-slide), the name asked once, the policy until accepted, and links in the policy text.

#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "meta/UserData.h"
#include "meta/screens/MetaFixture.h"
#include "meta/screens/popups/LinkToURL.h"
#include "meta/screens/popups/UIPolicyPopup.h"
#include "meta/screens/popups/UISettingPopupController.h"
#include "meta/screens/popups/UsernamePopupController.h"
#include "platform/os/OsServices.h"

namespace {

class PopupsTest : public MetaTest {
protected:
    // Builds the least a popup needs: the component on the root, and a holder with a panel below
    // it. Only the holder is switched off, so the root stays active and the popup can still start
    // and decide to show itself.
    template <class T>
    T* Popup(const char* name) {
        engine::RectTransform* root = engine::CreateUIObject(name, canvas);
        engine::RectTransform* holder = engine::CreateUIObject("Holder", root);
        engine::RectTransform* panel = engine::CreateUIObject("Panel", holder);
        auto* popup = root->gameObject()->AddComponent<T>();
        popup->m_panelHolder = holder->gameObject();
        popup->m_panelMain = panel->transform();
        holder->gameObject()->SetActive(false);
        return popup;
    }
    UISettingPopupController* Settings() {
        auto* popup = Popup<UISettingPopupController>("Settings");
        // The pairs hold the addresses of the popup's own pointer fields, so writing through them
        // wires fill and knob for both switches.
        for (auto [fill, knob] : {std::pair{&popup->img_soundToggleFill, &popup->rect_soundHandle},
                                  std::pair{&popup->img_vibrateToggleFill, &popup->rect_vibrateHandle}}) {
            *fill = engine::CreateUIObject("Fill", canvas)->gameObject()->AddComponent<engine::Image>();
            *knob = engine::CreateUIObject("Knob", canvas);
        }
        // Must be set before the step below, which derives the borders from it: half of 100 to
        // either side.
        popup->rectWidth = 100.0f;
        eng.Step();  // starts it: borders at -50 and +50
        return popup;
    }
    // A popup counts as shown when its holder is active; the root's state says nothing about it.
    static bool Shown(UIPopupBase* p) { return p->m_panelHolder->activeSelf(); }
};

TEST_F(PopupsTest, EachSwitchSlidesAndStoresItsNewStateWhenTheSlideEnds) {
    // Member pointers let the same steps run on either switch: which image and knob to look at,
    // which method to tap, and which stored value to expect.
    struct Case {
        const char* what;
        engine::Image* UISettingPopupController::*fill;
        engine::RectTransform* UISettingPopupController::*knob;
        void (UISettingPopupController::*tap)();
        int (*status)();
        void (*setStatus)(int);
    };
    const Case cases[] = {
        {"sound", &UISettingPopupController::img_soundToggleFill, &UISettingPopupController::rect_soundHandle,
         &UISettingPopupController::OnSoundToggleClick, &UserData::SoundStatus, &UserData::SetSoundStatus},
        {"vibration", &UISettingPopupController::img_vibrateToggleFill, &UISettingPopupController::rect_vibrateHandle,
         &UISettingPopupController::OnVibrateToggleClick, &UserData::VibrationStatus, &UserData::SetVibrationStatus},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UISettingPopupController* popup = Settings();
        popup->DisplayPopup(true);
        // On puts the knob at -50 with the fill at 1, off puts it at +50 with the fill at 0.
        EXPECT_FLOAT_EQ((popup->*c.knob)->anchoredPosition().x, -50.0f) << "on: the knob rests at the left border";
        EXPECT_FLOAT_EQ((popup->*c.fill)->fillAmount(), 1.0f);

        (popup->*c.tap)();
        (popup->*c.tap)();  // a second tap within the slide is ignored
        // The slide takes between 0.2 and 0.3 seconds. Had the second tap counted, the state would
        // not simply have gone from 1 to 0.
        Seconds(0.2);
        EXPECT_EQ(c.status(), 1) << "stored only when the slide ends";
        Seconds(0.1);
        EXPECT_EQ(c.status(), 0);
        EXPECT_FLOAT_EQ((popup->*c.knob)->anchoredPosition().x, 50.0f);
        EXPECT_FLOAT_EQ((popup->*c.fill)->fillAmount(), 0.0f);

        // Closed mid-slide: the old state stays, and reopening shows it.
        (popup->*c.tap)();
        Seconds(0.1);
        popup->DisplayPopup(false);
        // Long enough for the slide to have ended, so a slide that survived the closing would have
        // stored 1 by now.
        Seconds(0.3);
        EXPECT_EQ(c.status(), 0);
        EXPECT_FALSE(popup->isSoundAnimating || popup->isVibrateAnimating);
        popup->DisplayPopup(true);
        EXPECT_FLOAT_EQ((popup->*c.knob)->anchoredPosition().x, 50.0f);
        EXPECT_FLOAT_EQ((popup->*c.fill)->fillAmount(), 0.0f);
        // Puts the setting back to its default after the row has left it at 0.
        c.setStatus(1);
    }
}

TEST_F(PopupsTest, TheNameIsAskedOnceWhateverHappens) {
    auto* first = Popup<UsernamePopupController>("Name");
    eng.Step();
    // The helper hides the holder, so being visible here is the popup's own doing when it starts.
    EXPECT_TRUE(Shown(first)) << "a new install asks";
    // The flag is set by asking, not by entering a name. That is why destroying the popup
    // unanswered does not bring the question back.
    EXPECT_TRUE(UserData::FirstNameChange());
    engine::Object::Destroy(first->gameObject());  // closed without a name
    eng.Step();
    auto* second = Popup<UsernamePopupController>("Name");
    eng.Step();
    EXPECT_FALSE(Shown(second)) << "the next start does not";
}

TEST_F(PopupsTest, ABlankNameIsRefusedAnyOtherIsStoredAsTyped) {
    auto* popup = Popup<UsernamePopupController>("Name");
    // The field and the warning are wired before the first step, so they are in place when the
    // popup starts and shows itself.
    popup->inputField = engine::CreateUIObject("Input", canvas)->gameObject()->AddComponent<engine::InputField>();
    popup->warningText = engine::CreateUIObject("Warning", canvas)->gameObject();
    eng.Step();
    ASSERT_TRUE(Shown(popup));
    std::vector<std::string> events;
    auto onName = engine::Delegate<void(const std::string&)>([&](const std::string& n) { events.push_back(n); });
    UserData::OnUsernameChange += onName;
    // Empty, spaces only, and a tab between spaces: a name made of whitespace counts as blank, and
    // a refusal leaves the popup open.
    for (const char* blank : {"", "   ", " \t "}) {
        popup->inputField->SetText(blank);
        popup->OnChangeName();
        EXPECT_TRUE(popup->warningText->activeSelf());
        EXPECT_TRUE(Shown(popup));
    }
    EXPECT_EQ(UserData::UserName(), "Player1");
    popup->inputField->SetText("  Zed ");
    popup->OnChangeName();
    // The blank check does not trim what is stored; the outer spaces are kept.
    EXPECT_EQ(UserData::UserName(), "  Zed ");
    // Exactly one event: the three refused attempts raised none.
    EXPECT_EQ(events, std::vector<std::string>{"  Zed "});
    EXPECT_FALSE(Shown(popup));
    // The handler refers to the local list, so it must not outlive this test.
    UserData::OnUsernameChange -= onName;
}

TEST_F(PopupsTest, TheNameWarningClearsOnceANameIsTypedAndCancelKeepsTheStoredName) {
    auto* popup = Popup<UsernamePopupController>("Name");
    popup->inputField = engine::CreateUIObject("Input", canvas)->gameObject()->AddComponent<engine::InputField>();
    popup->warningText = engine::CreateUIObject("Warning", canvas)->gameObject();
    eng.Step();
    popup->inputField->SetText(" ");
    popup->OnChangeName();
    ASSERT_TRUE(popup->warningText->activeSelf());
    // Typing is reported by calling the handler directly. It judges the text it is given by the
    // same blank rule, so two spaces keep the warning and "Al" clears it.
    popup->OnNameTyped("  ");
    EXPECT_TRUE(popup->warningText->activeSelf()) << "still blank";
    popup->OnNameTyped("Al");
    EXPECT_FALSE(popup->warningText->activeSelf());

    popup->inputField->SetText("Bob");
    popup->OnCancel();
    EXPECT_FALSE(Shown(popup));
    EXPECT_EQ(UserData::UserName(), "Player1");
    // Opening fills the field from the stored name, which is how the abandoned "Bob" disappears.
    popup->DisplayPopup(true);
    EXPECT_EQ(popup->inputField->text(), "Player1") << "the cancelled edit is gone";
}

TEST_F(PopupsTest, ThePolicyStaysUntilAccepted) {
    auto* first = Popup<UIPolicyPopup>("Policy");
    eng.Step();
    EXPECT_TRUE(Shown(first));
    // Goes away without being accepted, so nothing is recorded and the next popup shows again.
    engine::Object::Destroy(first->gameObject());
    eng.Step();
    auto* again = Popup<UIPolicyPopup>("Policy");
    eng.Step();
    ASSERT_TRUE(Shown(again)) << "not accepted yet: shown on every start";
    again->OnAcceptPolicy();
    EXPECT_FALSE(Shown(again));
    // Acceptance is kept in the store and not in the popup, so the new popup below finds it and
    // stays hidden.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("BL_PolicyValid"), 1);
    auto* later = Popup<UIPolicyPopup>("Policy");
    eng.Step();
    EXPECT_FALSE(Shown(later));
}

TEST_F(PopupsTest, AClickOnALinkOpensItsUrlAndAClickBesideItNothing) {
    std::vector<std::string> opened;
    // Replaces the system's opener, so the URLs are collected here and no browser starts.
    platform::OsServices::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    engine::RectTransform* rt = engine::CreateUIObject("Policy", canvas);
    rt->Place({0.5f, 0.5f}, {0, 0}, {800, 200});
    auto* text = rt->gameObject()->AddComponent<engine::Text>();
    text->fontSize = 60;
    text->alignment = engine::TextAnchor::UpperLeft;
    text->SetText("Read <link=\"http://127.0.0.1:8787/privacy\">the policy</link> first");
    auto* links = rt->gameObject()->AddComponent<LinkToURL>();
    links->privacyText = text;
    eng.Step();
    // The link's first box, in screen pixels.
    text->EnsureLayout(rt->rect(), 1.0f);
    ASSERT_EQ(text->links().size(), 1u);
    const glm::vec4 box = text->links()[0].boxes.at(0);
    // A box is x, y, width and height, so this is its centre. The fourth component of 1 makes the
    // matrix apply its translation.
    const glm::vec3 on = rt->localToScreenMatrix() * glm::vec4(box.x + box.z * 0.5f, box.y + box.w * 0.5f, 0, 1);
    // 5 units in from two edges of the rect: still on the text object, but away from the link near
    // its start.
    const glm::vec3 off = rt->localToScreenMatrix() * glm::vec4(rt->rect().x + rt->rect().z - 5.0f, rt->rect().y + 5.0f, 0, 1);
    // The miss comes first. With a single URL in the list at the end, it must have come from the
    // second click.
    for (glm::vec3 p : {off, on}) {
        Down(glm::vec2(p));
        eng.Step();
        Up(glm::vec2(p));
        eng.Step();
    }
    EXPECT_EQ(opened, std::vector<std::string>{"http://127.0.0.1:8787/privacy"});
    // The opener captures a local list, so it is removed before that list is destroyed.
    platform::OsServices::SetUrlOpener(nullptr);
}

}  // namespace
