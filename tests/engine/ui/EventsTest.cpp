/*
 * Drives the UI with injected pointer and key input and checks which object receives it and what
 * the widgets make of it. Input is queued first and takes effect when the engine steps, so the
 * tests inject, step, then compare. The first tests cover hit order and the way presses, clicks
 * and drags are shared out between nested objects, using small recording components. The rest
 * build on that with buttons, toggles, text fields and a joystick, whose state and callbacks are
 * compared after each gesture.
 */
#include "UiFixture.h"

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace {

// Records what reaches it, like a page view (press, release, drag) with a tile (click) inside.
struct Recorder : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler, IBeginDragHandler, IDragHandler, IEndDragHandler {
    std::vector<std::string> log;
    bool click = true, drag = true;
    // Starts at a point off the screen, so a click that never came can't pass for one at a real
    // position.
    glm::vec2 pressAtClick{-1};
    void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
    void OnPointerClick(PointerEventData& e) override {
        log.push_back("click");
        pressAtClick = e.pressPosition;
    }
    void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
    void OnDrag(PointerEventData&) override { log.push_back("drag"); }
    void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
};

// Takes no press or drag events, so those are left for an object further up the hierarchy.
struct ClickOnly : Component, IPointerClickHandler {
    int clicks = 0;
    glm::vec2 press{0}, release{0};
    void OnPointerClick(PointerEventData& e) override {
        ++clicks;
        press = e.pressPosition;
        release = e.position;
    }
};

// Has no click handler, so as the parent of a ClickOnly it shows whether presses and drags get
// past the child.
struct DragOnly : Component, IPointerDownHandler, IPointerUpHandler, IDragHandler {
    int downs = 0, ups = 0, drags = 0;
    void OnPointerDown(PointerEventData&) override { ++downs; }
    void OnPointerUp(PointerEventData&) override { ++ups; }
    void OnDrag(PointerEventData&) override { ++drags; }
};

}  // namespace

// Casts rays at one spot while changing one property at a time. No engine step runs in this test,
// so UpdateLayout must be called after each change for the next ray to see it.
TEST_F(UiTest, HitsFollowSiblingOrderCanvasOrderAndGroups) {
    Image* back = Box("Back", canvas, {0.5f, 0.5f}, {0, 0}, {400, 400});
    Image* front = Box("Front", canvas, {0.5f, 0.5f}, {0, 0}, {200, 200});
    UISystem::UpdateLayout();
    EventSystem& es = EventSystem::current();
    const glm::vec2 centre{540, 960};
    EXPECT_EQ(es.RaycastTop(centre), front->gameObject());  // the later sibling draws on top and is hit first
    // 150 to the right is beyond the front box, which reaches 100 from the centre, but within the
    // back one, which reaches 200.
    EXPECT_EQ(es.RaycastTop(centre + glm::vec2(150, 0)), back->gameObject());
    front->transform()->SetAsFirstSibling();
    UISystem::UpdateLayout();
    EXPECT_EQ(es.RaycastTop(centre), back->gameObject());
    front->transform()->SetAsLastSibling();

    auto* group = front->gameObject()->AddComponent<CanvasGroup>();
    // The group lets rays through for its whole object, and the raycastTarget flag further down
    // does so for the one image. Each is switched back before the next is tried, so that a single
    // cause is tested at a time.
    group->blocksRaycasts = false;
    UISystem::UpdateLayout();
    EXPECT_EQ(es.RaycastTop(centre), back->gameObject());
    group->blocksRaycasts = true;
    front->raycastTarget = false;
    UISystem::UpdateLayout();
    EXPECT_EQ(es.RaycastTop(centre), back->gameObject());
    front->raycastTarget = true;

    // A second canvas with a higher sorting order is above the first whatever was made first.
    RectTransform* overlay = CreateUIObject("Overlay", nullptr);
    auto* oc = overlay->gameObject()->AddComponent<Canvas>();
    Image* cover = Box("Cover", overlay, {0.5f, 0.5f}, {0, 0}, {100, 100});
    // With a negative order the later canvas lies under the first one, although it was created
    // after it.
    oc->sortingOrder = -1;
    UISystem::UpdateLayout();
    EXPECT_EQ(es.RaycastTop(centre), front->gameObject());
    oc->sortingOrder = 5;
    UISystem::UpdateLayout();
    EXPECT_EQ(es.RaycastTop(centre), cover->gameObject());
    cover->gameObject()->SetActive(false);
    UISystem::UpdateLayout();
    EXPECT_EQ(es.RaycastTop(centre), front->gameObject());
    // No box covers this corner, and a canvas without an image under the point gives no hit.
    EXPECT_EQ(es.RaycastTop({5, 5}), nullptr);
}

TEST_F(UiTest, ClickNeedsLessThanTheDragThreshold) {
    // A page that follows drags, with a tile inside that only takes clicks.
    Image* page = Box("Page", canvas, {0.5f, 0.5f}, {0, 0}, {800, 800});
    auto* pageHandler = page->gameObject()->AddComponent<DragOnly>();
    Image* tile = Box("Tile", page->rectTransform(), {0.5f, 0.5f}, {0, 0}, {300, 300});
    auto* tileHandler = tile->gameObject()->AddComponent<ClickOnly>();
    const glm::vec2 p{540, 960};

    struct Case {
        float moved;
        int clicks;
    };
    int expectedClicks = 0;
    // The distances sit on either side of the 10-pixel threshold. At 9.9 the gesture is still a
    // click; at exactly 10 it is already a drag, so the limit itself belongs to the drag.
    for (const Case& c : {Case{0, 1}, Case{9.9f, 1}, Case{10.0f, 0}, Case{40.0f, 0}}) {
        SCOPED_TRACE(c.moved);
        const int drags = pageHandler->drags;
        Down(p);
        eng.Step();
        // 0.6 and 0.8 form a unit vector, so the pointer travels exactly the distance in the case:
        // 10 becomes (6, 8). Measuring one axis alone would find less than 10 there. Even 40
        // becomes (24, 32), well inside the tile, so a lost click is due to the drag and not to
        // leaving the tile.
        Move(p + glm::vec2(c.moved * 0.6f, c.moved * 0.8f));
        eng.Step();
        Up(p + glm::vec2(c.moved * 0.6f, c.moved * 0.8f));
        eng.Step();
        expectedClicks += c.clicks;
        EXPECT_EQ(tileHandler->clicks, expectedClicks);
        EXPECT_EQ(pageHandler->drags > drags, c.moved >= 10.0f) << "the page follows only real drags";
    }
    // The page got every press and release although the tile is on top.
    EXPECT_EQ(pageHandler->downs, 4);
    EXPECT_EQ(pageHandler->ups, 4);
    // Press and release positions are both available to the click handler.
    Down(p);
    eng.Step();
    Up(p + glm::vec2(5, 0));
    eng.Step();
    EXPECT_EQ(tileHandler->press, p);
    EXPECT_EQ(tileHandler->release, p + glm::vec2(5, 0));
    // Released outside the tile: no click.
    Down(p);
    eng.Step();
    Up(p + glm::vec2(300, 0));
    eng.Step();
    // The one extra click is from the 5-pixel gesture above. The last release is 300 from the
    // centre, past the tile's half-width of 150, and adds none.
    EXPECT_EQ(tileHandler->clicks, expectedClicks + 1);
}

// Counterpart of the tile and page test: there a drag taken by the parent cancels the child's
// click, while here one object handles both and gets both.
TEST_F(UiTest, OneObjectHandlingEverythingSeesTheFullSequence) {
    Image* img = Box("All", canvas, {0.5f, 0.5f}, {0, 0}, {400, 400});
    auto* r = img->gameObject()->AddComponent<Recorder>();
    const glm::vec2 p{540, 960};
    Down(p);
    eng.Step();
    // 30 pixels are past the threshold, so this single move brings both the begin and the first
    // drag. The release at the same spot adds no further drag.
    Move(p + glm::vec2(30, 0));
    eng.Step();
    Up(p + glm::vec2(30, 0));
    eng.Step();
    // Dragging on the object that also takes the click keeps the click.
    EXPECT_EQ(r->log, (std::vector<std::string>{"down", "begin", "drag", "up", "click", "end"}));
    // The click still reports where the finger went down, not where the drag ended.
    EXPECT_EQ(r->pressAtClick, p);
}

TEST_F(UiTest, ButtonsClickOnlyWhileInteractable) {
    Image* img = Box("Button", canvas, {0.5f, 0.5f}, {0, 0}, {300, 120});
    auto* button = img->gameObject()->AddComponent<Button>();
    int a = 0, b = 0;
    struct Counter {
        int n = 0;
        void Hit() { ++n; }
    } counter;
    button->onClick.AddListener([&a] { ++a; });
    // An object and method pair can be named again later to remove it. The lambdas offer no such
    // handle and stay until all listeners are removed.
    button->onClick.AddListener({&counter, &Counter::Hit});
    button->onClick += [&b] { ++b; };
    const glm::vec2 p{540, 960};
    Tap(p);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(counter.n, 1);
    button->onClick.RemoveListener({&counter, &Counter::Hit});  // the same (object, method) removes it
    Tap(p);
    EXPECT_EQ(counter.n, 1);
    EXPECT_EQ(a, 2);

    button->SetInteractable(false);
    Tap(p);
    EXPECT_EQ(a, 2);
    // The button's own flag goes back on first, so that only the group can be what blocks the next
    // tap.
    button->SetInteractable(true);
    auto* group = img->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap(p);
    EXPECT_EQ(a, 2);
    // The button can be clicked again here, so the last tap reaches it and the count stays at 2
    // only because the listeners are gone.
    group->interactable = true;
    button->onClick.RemoveAllListeners();
    Tap(p);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(button->onClick.listenerCount(), 0u);
}

TEST_F(UiTest, ToggleFlipsOnClickAndReportsTheNewValue) {
    Image* img = Box("Toggle", canvas, {0.5f, 0.5f}, {0, 0}, {120, 120});
    auto* toggle = img->gameObject()->AddComponent<Toggle>();
    Image* check = Box("Check", img->rectTransform(), {0.5f, 0.5f}, {0, 0}, {80, 80});
    // The mark covers the middle of the toggle. Taking it out of hit testing means that taps land
    // on the toggle's own image whether the mark is showing or not.
    check->raycastTarget = false;
    toggle->graphic.Reset(check->gameObject());
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&seen](bool on) { seen.push_back(on); });
    // The first frame brings the mark in line with the toggle, which starts off.
    eng.Step();
    EXPECT_FALSE(check->gameObject()->activeSelf());
    Tap({540, 960});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->gameObject()->activeSelf());
    Tap({540, 960});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    // Changes the value without calling the listener, so the list stays at two entries. The
    // disabled toggle must then keep this value through a tap.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(seen.size(), 2u);
    toggle->SetInteractable(false);
    Tap({540, 960});
    EXPECT_TRUE(toggle->isOn());
}

TEST_F(UiTest, InputFieldTakesTypedTextUpToItsLimit) {
    Image* box = Box("Field", canvas, {0.5f, 0.5f}, {0, 0}, {600, 120});
    RectTransform* textRt = CreateUIObject("Text", box->rectTransform());
    textRt->Stretch(20, 0, 20, 0);
    auto* text = textRt->gameObject()->AddComponent<Text>();
    text->alignment = TextAnchor::MiddleLeft;
    text->raycastTarget = false;
    auto* field = box->gameObject()->AddComponent<InputField>();
    field->textComponent.Reset(text);
    field->characterLimit = 8;
    std::vector<std::string> changes, ends, submits;
    field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
    field->onSubmit.AddListener([&](const std::string& s) { submits.push_back(s); });

    // The text is dropped rather than kept for later: once the field has focus, its content begins
    // with what is typed next.
    eng.input().InjectText("ignored");  // not focused yet
    eng.Step();
    EXPECT_EQ(field->text(), "");
    Tap({540, 960});
    EXPECT_TRUE(field->isFocused());
    eng.input().InjectText("  Kim");
    eng.Step();
    EXPECT_EQ(field->text(), "  Kim");
    EXPECT_EQ(text->text(), "  Kim");
    // The field holds 5 units, and the three characters before the emoji bring it to exactly 8.
    // The x after the emoji finds no room either.
    eng.input().InjectText("éé€😀x");  // 3 + 2 units would pass the limit of 8: the emoji does not fit
    eng.Step();
    EXPECT_EQ(field->text(), "  Kiméé€");
    // Removes the euro sign as a whole, though it takes three bytes in UTF-8. It also leaves 7
    // units, which makes room for the letter inserted below.
    eng.input().InjectKey(Key::Backspace, true);
    eng.Step();
    eng.input().InjectKey(Key::Backspace, false);
    eng.Step();
    EXPECT_EQ(field->text(), "  Kiméé");
    // Home gets its own frame, so the caret is already at the start when the A arrives. The A goes
    // in there and the caret moves to 1, just behind it.
    eng.input().InjectKey(Key::Home, true);
    eng.Step();
    eng.input().InjectKey(Key::Home, false);
    eng.input().InjectText("A");
    eng.Step();
    EXPECT_EQ(field->text(), "A  Kiméé");
    EXPECT_EQ(field->caretPosition(), 1u);
    eng.input().InjectKey(Key::Enter, true);
    eng.Step();
    eng.input().InjectKey(Key::Enter, false);
    eng.Step();
    EXPECT_FALSE(field->isFocused());
    // Enter reports the text once as submitted and once as the end of the edit, and gives up
    // focus.
    EXPECT_EQ(submits, (std::vector<std::string>{"A  Kiméé"}));
    EXPECT_EQ(ends, submits);
    EXPECT_EQ(changes.back(), "A  Kiméé");

    // Focus again, then a click elsewhere ends the edit.
    Tap({540, 960});
    EXPECT_TRUE(field->isFocused());
    // This point is outside the field, which spans x 240 to 840 and y 900 to 1020. Losing focus
    // this way adds a second end of edit.
    Tap({100, 100});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends.size(), 2u);
}

// Key edits follow the number of key events in a frame, not just whether the key went down, so
// quick taps and system repeats are not lost.
TEST_F(UiTest, InputFieldEditsOncePerKeystrokeEvenWithinOneFrame) {
    Image* box = Box("Field", canvas, {0.5f, 0.5f}, {0, 0}, {600, 120});
    RectTransform* textRt = CreateUIObject("Text", box->rectTransform());
    auto* text = textRt->gameObject()->AddComponent<Text>();
    text->raycastTarget = false;
    auto* field = box->gameObject()->AddComponent<InputField>();
    field->textComponent.Reset(text);
    Tap({540, 960});
    eng.input().InjectText("Player1");
    eng.Step();

    // A fast typist's two taps land in one frame; a held key sends the system's repeats.
    eng.input().InjectKey(Key::Backspace, true);
    eng.input().InjectKey(Key::Backspace, false);
    eng.input().InjectKey(Key::Backspace, true);
    eng.input().InjectKey(Key::Backspace, true, /*repeat=*/true);
    eng.Step();
    EXPECT_EQ(field->text(), "Play");
    EXPECT_TRUE(eng.input().GetKeyDown(Key::Backspace));
    EXPECT_EQ(eng.input().GetKeyTyped(Key::Backspace), 3);
    // A repeat is not a new press, so GetKeyDown is false, yet it still deletes one character.
    eng.input().InjectKey(Key::Backspace, true, /*repeat=*/true);  // still held: repeats only
    eng.Step();
    EXPECT_FALSE(eng.input().GetKeyDown(Key::Backspace));
    EXPECT_EQ(field->text(), "Pla");
    eng.input().InjectKey(Key::Backspace, false);
    // The caret stands at 3, behind Pla. A press and a repeat move it to 1, which leaves two
    // characters for Delete to remove.
    eng.input().InjectKey(Key::Left, true);
    eng.input().InjectKey(Key::Left, true, /*repeat=*/true);
    eng.Step();
    EXPECT_EQ(field->caretPosition(), 1u);
    eng.input().InjectKey(Key::Left, false);
    eng.input().InjectKey(Key::Delete, true);
    eng.input().InjectKey(Key::Delete, true, /*repeat=*/true);
    eng.input().InjectKey(Key::Delete, true, /*repeat=*/true);  // one more than there is to delete
    eng.Step();
    EXPECT_EQ(field->text(), "P");
    // Delete was never released, but the typed count covers one frame only and is back at zero
    // after a step without events.
    eng.Step();
    EXPECT_EQ(eng.input().GetKeyTyped(Key::Delete), 0);
}

TEST_F(UiTest, JoystickReportsDeflectionFromPointerAndKeys) {
    // The zone runs from (0, 0) to (1, 0.5) of the canvas, its lower half, and the base is 300
    // wide, which gives the 150-unit radius used below.
    Joystick* js = Joystick::Create(canvas, {0, 0}, {1, 0.5f}, 300);
    eng.Step();
    EXPECT_FALSE(js->touched());
    EXPECT_EQ(js->Horizontal(), 0.0f);
    // Floating: the base jumps under the finger, so deflection is measured from the press.
    const glm::vec2 press{300, 400};
    Down(press);
    eng.Step();
    EXPECT_TRUE(js->touched());
    EXPECT_NEAR(js->Horizontal(), 0.0f, 1e-4f);
    Move(press + glm::vec2(75, 0));  // half the 150-unit radius to the right (scale 1)
    eng.Step();
    EXPECT_NEAR(js->Horizontal(), 0.5f, 1e-3f);
    EXPECT_NEAR(js->Vertical(), 0.0f, 1e-3f);
    Move(press + glm::vec2(0, -600));  // far down: clamped to the rim
    eng.Step();
    EXPECT_NEAR(js->Vertical(), -1.0f, 1e-3f);
    EXPECT_NEAR(js->Horizontal(), 0.0f, 1e-3f);
    js->speedFactor = 2.0f;
    // No step runs after the factor is set, so it is applied when the value is read and after the
    // clamp. That is how the result can go beyond 1.
    EXPECT_NEAR(js->Vertical(), -2.0f, 1e-3f);
    js->speedFactor = 1.0f;
    Up(press + glm::vec2(0, -600));
    eng.Step();
    EXPECT_FALSE(js->touched());
    EXPECT_EQ(js->Vertical(), 0.0f);

    // A press outside the zone (upper half) does not touch it.
    Down({540, 1500});
    eng.Step();
    EXPECT_FALSE(js->touched());
    Up({540, 1500});
    eng.Step();

    // Keys: W + D is up-right at full tilt; releasing them centres the stick.
    eng.input().InjectKey(Key::W, true);
    eng.input().InjectKey(Key::D, true);
    eng.Step();
    eng.Step();
    EXPECT_TRUE(js->touched());
    // Two keys at once would give (1, 1), of length 1.41. Scaled back to the rim that is 0.707 on
    // each axis, so a diagonal is no stronger than a single direction.
    EXPECT_NEAR(js->Horizontal(), std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(js->Vertical(), std::sqrt(0.5f), 1e-3f);
    eng.input().InjectKey(Key::W, false);
    eng.input().InjectKey(Key::D, false);
    // Arrow keys drive the stick just as the letters do. With W and D released in the same frame,
    // nothing of the diagonal remains.
    eng.input().InjectKey(Key::Left, true);
    eng.Step();
    eng.Step();
    EXPECT_NEAR(js->Horizontal(), -1.0f, 1e-3f);
    eng.input().InjectKey(Key::Left, false);
    eng.Step();
    eng.Step();
    EXPECT_FALSE(js->touched());
    EXPECT_EQ(js->Horizontal(), 0.0f);
}

TEST_F(UiTest, AProgramHoldingTheJoystickOverridesFingersAndKeys) {
    Joystick* js = Joystick::Create(canvas, {0, 0}, {1, 0.5f}, 300);
    eng.Step();
    // (3, 4) has length 5 and is scaled to (0.6, 0.8), keeping its direction. The value is there
    // at once, without a step.
    js->Hold({3.0f, 4.0f});
    EXPECT_TRUE(js->touched());
    EXPECT_NEAR(js->Horizontal(), 0.6f, 1e-4f) << "clamped to the rim";
    EXPECT_NEAR(js->Vertical(), 0.8f, 1e-4f);
    eng.input().InjectKey(Key::Left, true);
    // The finger goes down inside the zone, where it would normally take the stick over.
    Down({300, 400});
    eng.Step();
    eng.Step();
    EXPECT_NEAR(js->Horizontal(), 0.6f, 1e-4f) << "keys and fingers wait while it is held";
    // A second call replaces the held value. Its length of 0.5 is within the rim, so it is kept as
    // given.
    js->Hold({0.0f, -0.5f});
    EXPECT_NEAR(js->Vertical(), -0.5f, 1e-4f);
    // Both the key and the finger are still down at this point, and the value that returns is the
    // key's full tilt to the left.
    js->LetGo();
    eng.Step();
    eng.Step();
    EXPECT_NEAR(js->Horizontal(), -1.0f, 1e-3f) << "the held key drives it again";
    eng.input().InjectKey(Key::Left, false);
    Up({300, 400});
    eng.Step();
}
