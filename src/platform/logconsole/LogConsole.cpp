/*
 * Builds and drives the on-screen log console: a LOG button, and a panel with filter chips, a
 * scrolling list and a detail box. Log lines reach a shared LogBuffer through a sink and, when
 * wanted, through stderr capture. Update polls that buffer, opens the panel on new errors and
 * calls Refresh, which copies the filtered lines into _view and fills a fixed set of row widgets.
 * Setters mark the console dirty so that Refresh runs even when the buffer has not changed.
 * Scrolling and ShowDetail both work on the _view and _firstIndex that the last Refresh left
 * behind.
 */
#include "platform/logconsole/LogConsole.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace platform {
namespace {

using engine::Color;
using engine::ColorRGB;
using engine::RectTransform;

engine::Ref<LogConsole> s_instance;

constexpr float kRowHeight = 46.0f;  // reference units
constexpr float kListTop = 250.0f;   // below the header and the filter chips
constexpr float kListBottom = 70.0f; // above the status line

// Indexed by the value of LogKind, so the order must follow that enum.
constexpr Color kKindColour[kLogKinds] = {ColorRGB(0xD5DAE8), ColorRGB(0xFFC857), ColorRGB(0xFF6B6B),
                                          ColorRGB(0x7FDBFF)};
// Chip 0 stands for all kinds and chip k for the LogKind with value k - 1; the loops over the
// chips rely on this shift.
constexpr const char* kChipNames[kLogKinds + 1] = {"All", "Info", "Warn", "Error", "Stderr"};

engine::Image* Shape(RectTransform* parent, const char* name, const char* sprite, Color colour) {
    RectTransform* rt = engine::CreateUIObject(name, parent);
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    image->SetSprite(engine::Sprites::Get(sprite));
    image->type = engine::Image::Type::Sliced;
    image->SetColor(colour);
    return image;
}

// Both anchors sit on one point, so the size delta is the actual size, in reference units.
void Anchor(RectTransform* rt, glm::vec2 at, glm::vec2 pivot, glm::vec2 pos, glm::vec2 size) {
    rt->SetAnchors(at, at);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
}

engine::Text* Words(RectTransform* parent, const char* name, const std::string& text, float size, Color colour,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
    RectTransform* rt = engine::CreateUIObject(name, parent);
    rt->Stretch();
    auto* t = rt->gameObject()->AddComponent<engine::Text>();
    t->SetText(text);
    t->fontSize = size;
    t->SetColor(colour);
    t->alignment = align;
    // Labels do not take pointer hits, which leaves them to the button or row underneath.
    t->raycastTarget = false;
    return t;
}

// Dragging the list scrolls it: a finger moving down shows older lines.
class LogListDrag : public engine::Component, public engine::IBeginDragHandler, public engine::IDragHandler {
public:
    LogConsole* console = nullptr;
    void OnBeginDrag(engine::PointerEventData&) override { _carry = 0.0f; }
    // Turns pointer movement into whole rows and carries the fraction over to the next event, so
    // slow drags are not lost. At scale 1 a row is 46 pixels: a delta.y of -100 gives 2.17, which
    // scrolls 2 lines and keeps 0.17.
    void OnDrag(engine::PointerEventData& e) override {
        const engine::Canvas* canvas = gameObject()->GetComponent<RectTransform>()->canvas();
        const float rowPixels = kRowHeight * (canvas ? canvas->scaleFactor() : 1.0f);
        _carry += -e.delta.y / std::max(rowPixels, 1.0f);
        // Rounds towards zero in both directions, so the carry stays below one row and keeps its
        // sign.
        const float whole = _carry > 0 ? std::floor(_carry) : std::ceil(_carry);
        if (whole != 0.0f && console) console->ScrollBy(whole);
        _carry -= whole;
    }

private:
    float _carry = 0.0f;
};

}  // namespace

LogConsole* LogConsole::Instance() { return s_instance.get(); }

void LogConsole::Awake() {
    // A second console removes its own game object and returns before it adds a sink; otherwise
    // each log line would be handled twice.
    if (s_instance && s_instance.get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    s_instance.Reset(this);
    // The sink captures the buffer's shared pointer and not this, so a line logged from another
    // thread does not touch the console object.
    std::shared_ptr<LogBuffer> buffer = _buffer;
    _sink = engine::Log::AddSink(
        [buffer](engine::LogLevel level, std::string_view line) { buffer->Add(LogBuffer::KindOf(level), line); });
}

void LogConsole::OnDestroy() {
    // A _sink of 0 means none is registered, as for a duplicate that left Awake early.
    if (_sink) engine::Log::RemoveSink(_sink);
    _sink = 0;
    _capture.Stop();
}

void LogConsole::SetPopupEnabled(bool enabled) {
    // Set before Close runs, because Close reads it to decide whether the LOG button comes back.
    _popupEnabled = enabled;
    if (!enabled) Close();
    if (openButton) openButton->SetActive(enabled && !isOpen());
    _errorsHandled = _buffer->errorsSeen();  // only errors from now on open it
    UpdateCapture();
    _dirty = true;
}

void LogConsole::SetSystemLogCapture(bool capture) {
    _systemLog = capture;
    UpdateCapture();
}

// Capture runs while both the popup and the system log setting are on. Comparing with the running
// state first means that repeated calls neither restart nor stop it twice.
void LogConsole::UpdateCapture() {
    const bool want = _popupEnabled && _systemLog;
    if (want == _capture.running()) return;
    if (want) {
        std::shared_ptr<LogBuffer> buffer = _buffer;
        if (!_capture.Start([buffer](std::string_view line) { buffer->Add(LogKind::Stderr, line); }))
            engine::Log::Warning("Log console: stderr cannot be captured");
    } else {
        _capture.Stop();
    }
}

void LogConsole::Open() {
    if (!_popupEnabled || !panel) return;
    panel->SetActive(true);
    if (openButton) openButton->SetActive(false);
    // Needed even if the buffer has not changed: while the panel is closed, Refresh records the
    // version as shown without filling the rows.
    _dirty = true;
    Refresh();
}

void LogConsole::Close() {
    if (panel) panel->SetActive(false);
    if (openButton) openButton->SetActive(_popupEnabled);
    _dirty = true;
}

bool LogConsole::isOpen() const { return panel && panel->activeSelf(); }

void LogConsole::SetFilter(unsigned mask) {
    // Unknown bits are dropped, and a mask with no known kind left, such as 0, selects all kinds
    // instead of an empty list.
    _filter = mask & kAllKinds ? mask & kAllKinds : kAllKinds;
    // The old offset counted lines of the previous filter, so the list goes back to the newest
    // line.
    _scroll = 0;
    _dirty = true;
    Refresh();
}

// _scroll counts lines up from the newest, so a positive value moves to older ones. The lower end
// is limited here; the upper end depends on the filtered line count and is limited in Refresh.
void LogConsole::ScrollBy(float lines) {
    _scroll = std::max(0, _scroll + static_cast<int>(lines));
    _dirty = true;
    Refresh();
}

void LogConsole::Update() {
    const std::uint64_t errors = _buffer->errorsSeen();
    if (_popupEnabled && errors > _errorsHandled && !isOpen()) Open();
    // Errors that arrive while the panel is open or the popup is disabled count as handled too, so
    // closing the panel does not make it reopen for them.
    _errorsHandled = errors;
    if (_popupEnabled && engine::Input::Current().GetKeyDown(engine::Key::F12)) isOpen() ? Close() : Open();
    Refresh();
}

void LogConsole::Refresh() {
    if (!_popupEnabled) return;
    // Read before the counts and lines are fetched. A message added in between may already be
    // shown now and merely causes one more refresh; reading the version afterwards could miss it.
    const std::uint64_t version = _buffer->version();
    if (!_dirty && version == _shownVersion) return;
    _shownVersion = version;
    _dirty = false;
    const auto counts = _buffer->Counts();
    if (openButtonText) {
        openButtonText->SetText(counts[static_cast<std::size_t>(LogKind::Error)] > 0
                                    ? "LOG <color=#FF6B6B><b>" +
                                          std::to_string(counts[static_cast<std::size_t>(LogKind::Error)]) + "</b></color>"
                                    : std::string("LOG"));
    }
    // While closed, the error count on the LOG button is all that needs updating.
    if (!isOpen()) return;
    RefreshChips();

    _buffer->Collect(_filter, _view);
    const int n = static_cast<int>(_view.size());
    // Scrolled up, the view stays on the same lines while new ones arrive below.
    if (_scroll > 0)
        for (int i = n - 1; i >= 0 && _view[static_cast<std::size_t>(i)].seq > _newestSeq; --i) ++_scroll;
    // Updated after the loop above, which needs the previous value to count the arrivals. With
    // _scroll at 5 and three new matching lines, _scroll becomes 8 and the same lines stay in
    // view. An empty view keeps the old number.
    _newestSeq = n > 0 ? _view.back().seq : _newestSeq;
    // Lines may have been dropped or cleared since the last refresh. When they all fit into kRows,
    // the offset ends at 0.
    _scroll = std::clamp(_scroll, 0, std::max(0, n - kRows));
    // Negative when there are fewer lines than rows. With three lines too few it is -3, so the top
    // three rows stay blank and the newest line sits on the bottom row.
    const int firstIndex = n - kRows - _scroll;
    _firstIndex = firstIndex;
    for (int r = 0; r < kRows; ++r) {
        engine::Text* row = rows[static_cast<std::size_t>(r)].get();
        engine::Image* mark = rowMarks[static_cast<std::size_t>(r)].get();
        if (!row) continue;
        const int i = firstIndex + r;
        if (i < 0 || i >= n) {
            if (!row->text().empty()) row->SetText("");
            if (mark) mark->SetEnabled(false);
            continue;
        }
        const LogLine& line = _view[static_cast<std::size_t>(i)];
        // Continuation lines are indented by four spaces here; the stored text stays as it was, so
        // ShowDetail can join it unchanged.
        const std::string shown = line.first ? line.text : "    " + line.text;
        if (row->text() != shown) row->SetText(shown);
        row->SetColor(kKindColour[static_cast<std::size_t>(line.kind)]);
        if (mark) {
            // The coloured bar marks where a message starts, so continuation lines go without it.
            mark->SetEnabled(line.first);
            mark->SetColor(kKindColour[static_cast<std::size_t>(line.kind)]);
        }
    }
    if (status) {
        status->SetText(_scroll == 0 ? std::to_string(n) + " lines - newest at the bottom - drag to scroll"
                                     : std::to_string(_scroll) + " lines up - drag up to follow the newest");
    }
}

// The chips count messages, whereas the status line counts lines. One message of three lines adds
// 1 here and 3 there, and messages whose lines have already dropped out of the buffer still count
// until Clear.
void LogConsole::RefreshChips() {
    const auto counts = _buffer->Counts();
    int all = 0;
    for (int c : counts) all += c;
    for (int chip = 0; chip <= kLogKinds; ++chip) {
        // A kind's chip lights up when the filter is exactly that kind; a mask of two kinds set
        // through SetFilter lights none of them.
        const bool active = chip == 0 ? _filter == kAllKinds : _filter == (1u << static_cast<unsigned>(chip - 1));
        const int count = chip == 0 ? all : counts[static_cast<std::size_t>(chip - 1)];
        if (auto* label = filterLabels[static_cast<std::size_t>(chip)].get())
            label->SetText(std::string(kChipNames[chip]) + " " + std::to_string(count));
        if (auto* image = filterChips[static_cast<std::size_t>(chip)].get()) {
            // Chip 0 has no kind and takes its own accent, which also keeps the index chip - 1
            // from going below 0.
            const Color accent = chip == 0 ? ColorRGB(0x5B8CFF) : kKindColour[chip - 1];
            image->SetColor(active ? accent : Color{1, 1, 1, 0.08f});
            if (auto* label = filterLabels[static_cast<std::size_t>(chip)].get())
                label->SetColor(active ? ColorRGB(0x161A2B) : ColorRGB(0xD5DAE8));
        }
    }
}

// Maps a screen row to the line it displayed at the last Refresh, so lines logged since then do
// not shift the result. With _firstIndex at -3, row 2 gives -1 and is ignored, while row 3 gives
// the first line.
void LogConsole::ShowDetail(int row) {
    const int i = _firstIndex + row;
    if (!detail || !detailLabel || row < 0 || row >= kRows || i < 0 || i >= static_cast<int>(_view.size())) return;
    // The message the row belongs to: back to its first line, then on to its last.
    int first = i;
    while (first > 0 && !_view[static_cast<std::size_t>(first)].first) --first;
    // All lines of a message share one kind, so the filter keeps or hides them together. If the
    // start of the message has already dropped out of the buffer, the text begins with the oldest
    // line still held.
    std::string text = _view[static_cast<std::size_t>(first)].text;
    for (int j = first + 1; j < static_cast<int>(_view.size()) && !_view[static_cast<std::size_t>(j)].first; ++j)
        text.append("\n").append(_view[static_cast<std::size_t>(j)].text);
    detailLabel->SetText(text);
    detailLabel->SetColor(kKindColour[static_cast<std::size_t>(_view[static_cast<std::size_t>(first)].kind)]);
    detail->SetActive(true);
}

void LogConsole::HideDetail() {
    if (detail) detail->SetActive(false);
}

bool LogConsole::detailShown() const { return detail && detail->activeSelf(); }

std::string LogConsole::detailText() const { return detailLabel ? detailLabel->text() : std::string(); }

// Blank rows are left out, so a position in the result need not equal the row number on screen.
std::vector<std::string> LogConsole::VisibleRows() const {
    std::vector<std::string> out;
    for (const auto& row : rows)
        if (row && !row->text().empty()) out.push_back(row->text());
    return out;
}

// Builds the whole widget tree once and returns the existing console on later calls. The button
// and the panel both start inactive; SetPopupEnabled(true) brings up the button. The tree hangs
// under a root that survives scene changes, so the raw console pointers held by the button
// handlers keep their target.
LogConsole* LogConsole::CreateAppWide() {
    if (LogConsole* existing = Instance()) return existing;
    RectTransform* root = engine::CreateUIObject("LogConsole", nullptr);
    auto* canvas = root->gameObject()->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    engine::SceneManager::DontDestroyOnLoad(root->gameObject());
    auto* console = root->gameObject()->AddComponent<LogConsole>();

    // The LOG button, bottom left, while the popup is enabled and the console closed.
    engine::Image* open = Shape(root, "BtnOpen", "pill", Color{0.09f, 0.1f, 0.17f, 0.88f});
    Anchor(open->rectTransform(), {0, 0}, {0, 0}, {24, 24}, {230, 86});
    console->openButtonText = Words(open->rectTransform(), "Label", "LOG", 40, ColorRGB(0xD5DAE8));
    console->openButtonText->fontStyle = engine::FontStyle::Bold;
    open->gameObject()->AddComponent<engine::Button>()->onClick +=
        engine::Delegate<void()>(console, &LogConsole::Open);
    open->gameObject()->SetActive(false);
    console->openButton.Reset(open->gameObject());

    // The panel over the upper part of the screen.
    engine::Image* back = Shape(root, "Panel", "rounded", Color{0.086f, 0.1f, 0.17f, 1.0f});
    // The panel ends 300 units above the bottom edge, clear of the LOG button, whose top is at 24
    // + 86 = 110.
    back->rectTransform()->Stretch(24, 300, 24, 24);
    RectTransform* panelRt = back->rectTransform();
    console->panel.Reset(back->gameObject());

    RectTransform* header = engine::CreateUIObject("Header", panelRt);
    Anchor(header, {0, 1}, {0, 1}, {0, 0}, {1032, 130});
    engine::Text* title = Words(header, "Title", "Console", 52, engine::Colors::White, engine::TextAnchor::MiddleLeft);
    title->fontStyle = engine::FontStyle::Bold;
    title->rectTransform()->Stretch(40, 0, 0, 0);

    engine::Image* close = Shape(panelRt, "BtnClose", "circle", ColorRGB(0xFF6B6B));
    Anchor(close->rectTransform(), {1, 1}, {0.5f, 0.5f}, {-75, -65}, {92, 92});
    Shape(close->rectTransform(), "Icon", "cross", engine::Colors::White)->rectTransform()->Stretch(24, 24, 24, 24);
    close->gameObject()->AddComponent<engine::Button>()->onClick +=
        engine::Delegate<void()>(console, &LogConsole::Close);

    engine::Image* clear = Shape(panelRt, "BtnClear", "pill", Color{1, 1, 1, 0.12f});
    Anchor(clear->rectTransform(), {1, 1}, {0.5f, 0.5f}, {-240, -65}, {190, 80});
    Words(clear->rectTransform(), "Label", "CLEAR", 34, ColorRGB(0xD5DAE8))->fontStyle = engine::FontStyle::Bold;
    clear->gameObject()->AddComponent<engine::Button>()->onClick +=
        engine::Delegate<void()>(console, &LogConsole::Clear);

    // Filter chips: everything, or one kind.
    for (int chip = 0; chip <= kLogKinds; ++chip) {
        engine::Image* c = Shape(panelRt, "Chip", "pill", Color{1, 1, 1, 0.08f});
        // Chips are 186 wide at a pitch of 198, which leaves gaps of 12. The fifth starts at 32 +
        // 4 * 198 = 824 and ends at 1010. Their lower edge, 185 + 36 = 221 below the panel's top,
        // stays above the list at kListTop.
        Anchor(c->rectTransform(), {0, 1}, {0, 0.5f}, {32.0f + static_cast<float>(chip) * 198.0f, -185}, {186, 72});
        console->filterChips[static_cast<std::size_t>(chip)].Reset(c);
        console->filterLabels[static_cast<std::size_t>(chip)].Reset(
            Words(c->rectTransform(), "Label", kChipNames[chip], 30, ColorRGB(0xD5DAE8)));
        // Chip 2, for example, gives 1 << 1 = 2, the bit of LogKind::Warning.
        const unsigned mask = chip == 0 ? kAllKinds : 1u << static_cast<unsigned>(chip - 1);
        c->gameObject()->AddComponent<engine::Button>()->onClick.AddListener([console, mask] { console->SetFilter(mask); });
    }

    // The list: a clipped area of rows, the newest at the bottom.
    engine::Image* list = Shape(panelRt, "List", "white", ColorRGB(0x10131F));
    list->type = engine::Image::Type::Simple;
    list->rectTransform()->Stretch(16, kListBottom, 16, kListTop);
    list->gameObject()->AddComponent<engine::RectMask>();
    auto* drag = list->gameObject()->AddComponent<LogListDrag>();
    drag->console = console;
    for (int r = 0; r < kRows; ++r) {
        RectTransform* rowRt = engine::CreateUIObject("Row", list->rectTransform());
        // Anchored to both upper corners, so the row is as wide as the list and the size delta's x
        // of 0 adds nothing.
        rowRt->SetAnchors({0, 1}, {1, 1});
        rowRt->SetPivot({0, 1});
        // Row r starts 8 + r * 46 units below the top of the list: row 0 at 8, row 2 at 100.
        rowRt->SetAnchoredPosition({0, -8.0f - static_cast<float>(r) * kRowHeight});
        rowRt->SetSizeDelta({0, kRowHeight});
        engine::Image* mark = Shape(rowRt, "Mark", "white", engine::Colors::White);
        mark->type = engine::Image::Type::Simple;
        Anchor(mark->rectTransform(), {0, 0.5f}, {0, 0.5f}, {10, 0}, {8, kRowHeight - 12});
        mark->raycastTarget = false;
        engine::Text* text = Words(rowRt, "Text", "", 30, ColorRGB(0xD5DAE8), engine::TextAnchor::MiddleLeft);
        text->rectTransform()->Stretch(32, 0, 8, 0);
        text->wrap = false;
        console->rows[static_cast<std::size_t>(r)].Reset(text);
        console->rowMarks[static_cast<std::size_t>(r)].Reset(mark);
        // A tap shows the whole message; a drag over the rows still scrolls the list.
        auto* hit = rowRt->gameObject()->AddComponent<engine::Image>();
        // Invisible but still there to be hit: the row's text and mark ignore the pointer, so this
        // image is what the button receives its taps through.
        hit->SetColor(engine::Colors::Clear);
        rowRt->gameObject()->AddComponent<engine::Button>()->onClick.AddListener([console, r] { console->ShowDetail(r); });
    }

    // The detail box over the top of the list, so the newest lines stay in sight.
    engine::Image* box = Shape(list->rectTransform(), "Detail", "roundedSmall", ColorRGB(0x232A45));
    Anchor(box->rectTransform(), {0.5f, 1}, {0.5f, 1}, {0, -12}, {1000, 380});
    Words(box->rectTransform(), "Hint", "tap to close", 24, Color{1, 1, 1, 0.4f}, engine::TextAnchor::LowerRight)
        ->rectTransform()->Stretch(0, 12, 24, 0);
    RectTransform* boxText = engine::CreateUIObject("Text", box->rectTransform());
    boxText->Stretch(28, 48, 28, 20);
    auto* full = boxText->gameObject()->AddComponent<engine::Text>();
    full->fontSize = 30;
    full->alignment = engine::TextAnchor::UpperLeft;
    full->wrap = true;
    full->autoSize = true;
    full->minFontSize = 18;
    full->raycastTarget = false;
    // The whole box is the button, so a tap anywhere on it closes the message.
    box->gameObject()->AddComponent<engine::Button>()->onClick += engine::Delegate<void()>(console, &LogConsole::HideDetail);
    box->gameObject()->SetActive(false);
    console->detail.Reset(box->gameObject());
    console->detailLabel.Reset(full);

    RectTransform* statusRt = engine::CreateUIObject("Status", panelRt);
    Anchor(statusRt, {0, 0}, {0, 0}, {40, 6}, {980, 60});
    console->status.Reset(Words(statusRt, "Text", "", 28, Color{1, 1, 1, 0.55f}, engine::TextAnchor::MiddleLeft));

    // isOpen reads this active flag, so the console counts as closed until Open is called.
    back->gameObject()->SetActive(false);
    return console;
}

}  // namespace platform
