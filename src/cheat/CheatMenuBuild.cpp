// The developer menu's objects: the two hidden tap controls and the menu card with the
// switches and the level list.

#include "cheat/CheatMenu.h"
#include "cheat/ConfigPanel.h"
#include "cheat/LevelButton.h"
#include "cheat/LevelPanel.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFactory.h"
#include "gameplay/core/framework/LevelList.h"
#include "meta/screens/pageview/PageIndicatorUI.h"
#include "meta/screens/pageview/PageViewController.h"
#include "gameplay/core/framework/SceneNames.h"

namespace {

using engine::Color;
using engine::ColorRGB;
using engine::RectTransform;

constexpr Color kInk = ColorRGB(0x2B3150);
constexpr Color kSoftInk = ColorRGB(0x6B7290);
constexpr Color kCardColour = ColorRGB(0xFDFBF7);
constexpr Color kOn = ColorRGB(0x4CC36A);
// Rows and headings are 100 narrower, which leaves a margin of 50 on each side of the card.
constexpr float kCardWidth = 960.0f;
// Build places the two controls at half this size, 80 and 30, from their corners so that they lie
// flush with the screen edges. Change those offsets along with it.
constexpr glm::vec2 kCheckSize{160.0f, 60.0f};  // reference units

// Both anchors go to the same point, so size is the real size and pos is the distance from that
// point of the parent to the middle of the shape. The image still catches taps; callers turn that
// off for pure decoration.
engine::Image* Shape(RectTransform* parent, const char* name, const char* sprite, glm::vec2 at, glm::vec2 pos,
                     glm::vec2 size, Color colour) {
    RectTransform* rt = engine::CreateUIObject(name, parent);
    rt->SetAnchors(at, at);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    image->SetSprite(engine::Sprites::Get(sprite));
    image->type = engine::Image::Type::Sliced;
    image->SetColor(colour);
    return image;
}

engine::Text* Words(RectTransform* parent, const std::string& text, float size, Color colour,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter, bool bold = false) {
    engine::Text* t = engine::UIFactory::Label("Text", parent, text, size);
    t->SetColor(colour);
    t->alignment = align;
    // Text lets taps through, so a caption never blocks the button or field it lies on.
    t->raycastTarget = false;
    t->fontStyle = bold ? engine::FontStyle::Bold : engine::FontStyle::Regular;
    return t;
}

// A switch row: the caption and what it does on the left, an on/off switch on the right.
engine::Toggle* SwitchRow(RectTransform* card, float y, const std::string& caption, const std::string& detail) {
    RectTransform* row = engine::CreateUIObject("Switch", card);
    row->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    // The distance from the card's top edge to the middle of the row. At -285 a row of 120 covers
    // 225 to 345, and the next one, at -420, starts at 360.
    row->SetAnchoredPosition({0.0f, y});
    row->SetSizeDelta({kCardWidth - 100.0f, 120.0f});
    RectTransform* labels = engine::CreateUIObject("Labels", row);
    // Keeps 220 free on the right. The switch takes 5 to 175 from that edge, which leaves 45
    // between it and the words.
    labels->Stretch(0, 0, 220, 0);
    RectTransform* top = engine::CreateUIObject("Caption", labels);
    // The caption gets the upper 65 of the row's 120 and sits at the bottom of it; the detail gets
    // the lower 52 and sits at the top, so the two lines stay close together.
    top->Stretch(0, 55, 0, 0);
    Words(top, caption, 44, kInk, engine::TextAnchor::LowerLeft, true);
    RectTransform* bottom = engine::CreateUIObject("Detail", labels);
    bottom->Stretch(0, 0, 0, 68);
    Words(bottom, detail, 32, kSoftInk, engine::TextAnchor::UpperLeft);

    // The switch: a grey track with the knob on the left; when on, a green track with the
    // knob on the right is shown over it.
    engine::Image* track = Shape(row, "Toggle", "pill", {1.0f, 0.5f}, {-90.0f, 0.0f}, {170.0f, 92.0f}, ColorRGB(0xD3D6E2));
    // The knob sits 46 in, half the track's height of 92, so it is centred in the rounded end with
    // a rim of 8 around it.
    Shape(track->rectTransform(), "Knob", "circle", {0.0f, 0.5f}, {46.0f, 0.0f}, {76.0f, 76.0f}, engine::Colors::White)
        ->raycastTarget = false;
    // Exactly the size of the track, so while shown it hides the grey track and its left knob
    // completely.
    engine::Image* on = Shape(track->rectTransform(), "On", "pill", {0.5f, 0.5f}, {0.0f, 0.0f}, {170.0f, 92.0f}, kOn);
    on->raycastTarget = false;
    Shape(on->rectTransform(), "Knob", "circle", {1.0f, 0.5f}, {-46.0f, 0.0f}, {76.0f, 76.0f}, engine::Colors::White)
        ->raycastTarget = false;
    // The toggle belongs to the track, the only part of the switch that takes taps; the knobs and
    // the green cover let them through.
    auto* toggle = track->gameObject()->AddComponent<engine::Toggle>();
    // The toggle shows and hides the whole green cover, and its knob goes with it as a child.
    toggle->graphic.Reset(on->gameObject());
    // Sets the starting state without telling any listener, so building the menu does not count as
    // a switch being flipped.
    toggle->SetIsOnWithoutNotify(false);
    return toggle;
}

engine::Button* Pill(RectTransform* parent, const char* name, const std::string& caption, glm::vec2 at, glm::vec2 pos,
                     glm::vec2 size, Color colour, float fontSize = 44.0f) {
    engine::Image* pill = Shape(parent, name, "pill", at, pos, size, colour);
    Words(pill->rectTransform(), caption, fontSize, engine::Colors::White, engine::TextAnchor::MiddleCenter, true);
    // The button sits on the pill's own object, so the whole shape takes the tap, caption
    // included.
    return pill->gameObject()->AddComponent<engine::Button>();
}

// As with the switch rows, y runs from the card's top edge to the middle of the line, and is
// negative going down.
engine::Text* Heading(RectTransform* card, float y, const std::string& text) {
    RectTransform* rt = engine::CreateUIObject("Heading", card);
    rt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rt->SetAnchoredPosition({0.0f, y});
    rt->SetSizeDelta({kCardWidth - 100.0f, 60.0f});
    return Words(rt, text, 34, ColorRGB(0x8A90AA), engine::TextAnchor::MiddleLeft, true);
}

// The level button template: a rounded tile with the level's index.
engine::GameObject* MakeLevelButton(engine::Transform* parent) {
    RectTransform* rt = engine::CreateUIObject("LevelButton", nullptr);
    // The parent may be null, in which case the tile is returned loose.
    if (parent) rt->transform()->SetParent(parent, false);
    rt->SetSizeDelta({150.0f, 120.0f});
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    image->SetSprite(engine::Sprites::Get("roundedSmall"));
    image->type = engine::Image::Type::Sliced;
    image->SetColor(ColorRGB(0x3FA9F5));
    auto* view = rt->gameObject()->AddComponent<LevelButton>();
    // The view finds its button and text through these links; the text stays empty until a level
    // is assigned.
    view->button.Reset(rt->gameObject()->AddComponent<engine::Button>());
    view->levelText.Reset(Words(rt, "", 52, engine::Colors::White, engine::TextAnchor::MiddleCenter, true));
    // The tile is returned inactive, so whoever makes one has to switch it on before it shows.
    rt->gameObject()->SetActive(false);
    return rt->gameObject();
}

}  // namespace

// The menu component sits on a root that stays active, with the two tap controls and the panel as
// separate children. Only the panel is hidden while the menu is closed, so the controls can still
// receive the taps that open it.
void CheatMenu::Build(const engine::ScreenSite& site) {
    RectTransform* root = engine::CreateUIObject("CheatMenu", site.root);
    root->Stretch();
    auto* menu = root->gameObject()->AddComponent<CheatMenu>();

    // The hidden controls: clear strips along the top edge in the two corners, above the home
    // header's avatar and gear so they never take a tap meant for those.
    engine::Image* check1 = Shape(root, "Check1", "white", {0.0f, 1.0f}, {80.0f, -30.0f}, kCheckSize,
                                  engine::Colors::Clear);
    // A clear image draws nothing but still takes taps, which is why the control has an image at
    // all.
    check1->gameObject()->AddComponent<engine::Button>()->onClick +=
        engine::Delegate<void()>(menu, &CheatMenu::OnClickCheck1);
    engine::Image* check2 = Shape(root, "Check2", "white", {1.0f, 1.0f}, {-80.0f, -30.0f}, kCheckSize,
                                  engine::Colors::Clear);
    check2->gameObject()->AddComponent<engine::Button>()->onClick +=
        engine::Delegate<void()>(menu, &CheatMenu::OnClickCheck2);

    // The menu: a dimmed backdrop and a card.
    engine::Image* backdrop = Shape(root, "MainPanel", "white", {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f},
                                    Color{0.06f, 0.08f, 0.16f, 0.7f});
    // Shape makes sliced images of a fixed size; the backdrop needs a plain one, and the stretch
    // replaces the zero size passed above so that it fills the screen. It keeps catching taps, so
    // those beside the card do not fall through to the home screen.
    backdrop->type = engine::Image::Type::Simple;
    backdrop->rectTransform()->Stretch();
    menu->mainPanel.Reset(backdrop->gameObject());
    engine::Image* card = Shape(backdrop->rectTransform(), "Card", "rounded", {0.5f, 0.5f}, {0.0f, 0.0f},
                                {kCardWidth, 1420.0f}, kCardColour);
    RectTransform* c = card->rectTransform();

    RectTransform* titleRt = engine::CreateUIObject("Title", c);
    titleRt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    // Shifted left to make room for the close button: the title covers 100 to 820 of the card's
    // 960, and the button starts at 828.
    titleRt->SetAnchoredPosition({-20.0f, -90.0f});
    titleRt->SetSizeDelta({kCardWidth - 240.0f, 100.0f});
    Shape(titleRt, "Gear", "gear", {0.0f, 0.5f}, {40.0f, 0.0f}, {76.0f, 76.0f}, ColorRGB(0x5B6388))->raycastTarget = false;
    RectTransform* titleText = engine::CreateUIObject("Caption", titleRt);
    // Clears the gear, which ends 78 from the left edge of the title.
    titleText->Stretch(100, 0, 0, 0);
    Words(titleText, "Developer menu", 60, kInk, engine::TextAnchor::MiddleLeft, true);
    engine::Image* close = Shape(c, "BtnClose", "circle", {1.0f, 1.0f}, {-80.0f, -90.0f}, {104.0f, 104.0f},
                                 ColorRGB(0xFF6B5B));
    Shape(close->rectTransform(), "Icon", "cross", {0.5f, 0.5f}, {0.0f, 0.0f}, {58.0f, 58.0f}, engine::Colors::White)
        ->raycastTarget = false;
    close->gameObject()->AddComponent<engine::Button>()->onClick += engine::Delegate<void()>(menu, &CheatMenu::CloseCheat);

    // Switches.
    auto* config = c->gameObject()->AddComponent<ConfigPanel>();
    Heading(c, -190.0f, "ADS AND DEBUGGING");
    config->_interToggle.Reset(SwitchRow(c, -285.0f, "No interstitials", "No interstitial ads and no banner"));
    config->_rewardToggle.Reset(SwitchRow(c, -420.0f, "Instant rewards", "Rewarded ads pay out at once, no ad"));
    config->_testAdsToggle.Reset(SwitchRow(c, -555.0f, "Test app-open ads", "App-open ads with test devices"));
    config->_debugToggle.Reset(SwitchRow(c, -690.0f, "Log console", "May pop up; opens by itself on errors"));
    config->_logcatToggle.Reset(SwitchRow(c, -825.0f, "System log", "The console also lists stderr"));

    // The test device's identifier and its save button.
    Heading(c, -935.0f, "TEST DEVICE ID");
    // The field covers 50 to 670 of the card's width and the save button 690 to 910, so the pair
    // keeps the same side margins as the rows above.
    engine::Image* field = Shape(c, "DeviceId", "roundedSmall", {0.5f, 1.0f}, {-120.0f, -1030.0f}, {620.0f, 110.0f},
                                 ColorRGB(0xEEF0F6));
    RectTransform* fieldText = engine::CreateUIObject("Text", field->rectTransform());
    fieldText->Stretch(30, 0, 30, 0);
    auto* typed = fieldText->gameObject()->AddComponent<engine::Text>();
    typed->fontSize = 40;
    typed->SetColor(kInk);
    typed->alignment = engine::TextAnchor::MiddleLeft;
    // Keeps a long identifier on a single line.
    typed->wrap = false;
    typed->raycastTarget = false;
    RectTransform* hintRt = engine::CreateUIObject("Placeholder", field->rectTransform());
    // The same insets as the typed text, so the hint stands exactly where the typing will appear.
    hintRt->Stretch(30, 0, 30, 0);
    engine::Text* hint = Words(hintRt, "Paste the device ID", 40, ColorRGB(0xA3A9C2), engine::TextAnchor::MiddleLeft);
    auto* input = field->gameObject()->AddComponent<engine::InputField>();
    input->textComponent.Reset(typed);
    input->placeholder.Reset(hint);
    input->characterLimit = 64;
    config->_testDeviceIDInput.Reset(input);
    config->_btnSaveIDInput.Reset(
        Pill(c, "BtnSaveID", "SAVE", {0.5f, 1.0f}, {320.0f, -1030.0f}, {220.0f, 110.0f}, ColorRGB(0x3FA9F5)));

    // Levels.
    Heading(c, -1145.0f, "LEVELS");
    // Every level, five to a page of a paged strip that a swipe turns, with a dot per page.
    RectTransform* grid = engine::CreateUIObject("Levels", c);
    grid->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    // Hung by its top edge, unlike the rows above: the strip covers 1185 to 1315 from the card's
    // top, and the dots follow at 1330. The card ends at 1420, so anything added below has little
    // room.
    grid->SetPivot({0.5f, 1.0f});
    grid->SetAnchoredPosition({0.0f, -1185.0f});
    grid->SetSizeDelta({kCardWidth - 100.0f, 130.0f});
    // Cuts off whatever part of the strip lies outside this window, so neighbouring pages stay
    // hidden until a swipe brings them in.
    grid->gameObject()->AddComponent<engine::RectMask>();
    RectTransform* strip = engine::CreateUIObject("Strip", grid);
    strip->SetSizeDelta({kCardWidth - 100.0f, 130.0f});
    // Painted in the card's own colour, so the strip cannot be seen against it.
    strip->gameObject()->AddComponent<engine::Image>()->SetColor(kCardColour);  // takes the swipes between buttons
    auto* pager = strip->gameObject()->AddComponent<PageViewController>();
    RectTransform* dots = engine::CreateUIObject("LevelPages", c);
    dots->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    dots->SetPivot({0.5f, 1.0f});
    dots->SetAnchoredPosition({0.0f, -1330.0f});
    dots->SetSizeDelta({kCardWidth - 100.0f, 36.0f});
    auto* dotGrid = dots->gameObject()->AddComponent<engine::GridLayoutGroup>();
    // With 28 for a dot and 18 between, 19 dots take 856 of the 860 available. A twentieth no
    // longer fits on the line, which at five levels a page happens above 95 levels.
    dotGrid->cellSize = {28.0f, 28.0f};
    dotGrid->spacing = {18.0f, 0.0f};
    dotGrid->childAlignment = engine::TextAnchor::MiddleCenter;
    auto* indicator = dots->gameObject()->AddComponent<PageIndicatorUI>();
    indicator->templatePreb = [](engine::Transform* parent) {
        // The parent must be a UI object, since Shape places the dot by its RectTransform.
        RectTransform* row = parent->gameObject()->GetComponent<RectTransform>();
        engine::Image* dot = Shape(row, "Dot", "circle", {0.5f, 0.5f}, {0.0f, 0.0f}, {22.0f, 22.0f}, ColorRGB(0xC9CFDD));
        // Lies over the grey dot at the same size, so showing or hiding this one object changes
        // the dot's colour.
        Shape(dot->rectTransform(), "Lit", "circle", {0.5f, 0.5f}, {0.0f, 0.0f}, {22.0f, 22.0f}, ColorRGB(0x3FA9F5));
        return dot->gameObject();
    };
    pager->pageIndicator = indicator;
    auto* levels = c->gameObject()->AddComponent<LevelPanel>();
    levels->levelCount = LevelList::Count();
    levels->_viewPreb = &MakeLevelButton;
    // The tiles go on the strip rather than on the masked window, so they move with it when a page
    // is turned.
    levels->_contentHolder.Reset(strip->gameObject());
    levels->pager = pager;
    // Five tiles of 150 take 750 of the strip's 860, which leaves 110 for the gaps; a sixth would
    // not fit. Twelve levels need three pages.
    levels->perPage = 5;

    // A panel has to be in this list for the menu to know of it; being on the card is not enough.
    menu->listCheatPanel = {engine::Ref<CheatPanelElement>(config), engine::Ref<CheatPanelElement>(levels)};
    // Done last, once everything under the backdrop is built and linked, so the menu starts
    // closed.
    backdrop->gameObject()->SetActive(false);
}
