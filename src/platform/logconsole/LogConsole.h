#pragma once
// The in-game log console: an overlay listing the engine's log, newest at the bottom, with
// level colours, a filter by level, dragging to scroll and a clear button. It stays out of
// sight until its popup is enabled (the developer menu's debug switch); then a small LOG
// button opens it, and an error opens it by itself. With the system log switch it also lists
// what the process itself writes to stderr. The log's colour tags show as colours.
//
// One app-wide object, kept across scene loads; it listens to the log from the moment it
// exists, so the history is there when the popup is enabled.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "platform/logconsole/LogBuffer.h"
#include "platform/logconsole/StderrCapture.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace platform {

class LogConsole : public engine::Component {
public:
    static constexpr int kSortingOrder = 1000;  // above every screen and prompt
    static constexpr int kRows = 27;            // lines on screen at once
    static constexpr unsigned kAllKinds = (1u << kLogKinds) - 1;

    static LogConsole* Instance();
    // Builds the console (closed) when there is none.
    static LogConsole* CreateAppWide();

    void SetPopupEnabled(bool enabled);
    bool popupEnabled() const { return _popupEnabled; }
    // Also list the process's own stderr lines (only while the popup is enabled).
    void SetSystemLogCapture(bool capture);
    bool systemLogCapture() const { return _systemLog; }
    bool capturing() const { return _capture.running(); }

    void Open();
    void Close();
    bool isOpen() const;

    // The kinds listed (bit 1 << LogKind); all by default.
    void SetFilter(unsigned mask);
    unsigned filter() const { return _filter; }
    // Lines scrolled up from the newest (0: the newest line is at the bottom and new ones follow).
    void ScrollBy(float lines);
    int scroll() const { return _scroll; }
    void Clear() { _buffer->Clear(); }

    // Shows the whole message of the row (top to bottom, 0-based) in the detail box: rows are
    // one line and clipped, the box wraps. A tap on the box closes it.
    void ShowDetail(int row);
    void HideDetail();
    bool detailShown() const;
    std::string detailText() const;

    LogBuffer& buffer() { return *_buffer; }
    // The texts of the rows on screen, top to bottom (for tests).
    std::vector<std::string> VisibleRows() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Built by CreateAppWide.
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> openButton;
    engine::Ref<engine::Text> openButtonText;
    std::array<engine::Ref<engine::Text>, kRows> rows;
    std::array<engine::Ref<engine::Image>, kRows> rowMarks;
    std::array<engine::Ref<engine::Text>, kLogKinds + 1> filterLabels;  // all, then each kind
    std::array<engine::Ref<engine::Image>, kLogKinds + 1> filterChips;
    engine::Ref<engine::Text> status;
    engine::Ref<engine::GameObject> detail;
    engine::Ref<engine::Text> detailLabel;

private:
    void UpdateCapture();
    void Refresh();
    void RefreshChips();
    std::uint64_t _sink = 0;
    // Shared with the log sink and the capture thread, which may outlive this component briefly.
    std::shared_ptr<LogBuffer> _buffer = std::make_shared<LogBuffer>();
    StderrCapture _capture;
    bool _popupEnabled = false;
    bool _systemLog = false;
    unsigned _filter = kAllKinds;
    int _scroll = 0;
    int _firstIndex = 0;  // index in _view of the top row at the last refresh
    std::uint64_t _shownVersion = static_cast<std::uint64_t>(-1);
    std::uint64_t _errorsHandled = 0;
    std::uint64_t _newestSeq = 0;  // the newest line listed at the last refresh
    bool _dirty = true;
    std::vector<LogLine> _view;
};

}  // namespace platform
