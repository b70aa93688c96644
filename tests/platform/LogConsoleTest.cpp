// The log's colour tags on terminals and plain streams, and the in-game log console: what it
// lists, its filter and scrolling, opening by itself on errors, and the stderr capture.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/LogColorTags.h"
#include "platform/logconsole/LogConsole.h"

namespace {

namespace tags = engine::LogColorTags;

// One input line with both expected results: `ansi` for a terminal and `plain` for other streams.
// The name becomes part of the test's name, so it has to be unique and made of letters and digits.
struct TagCase {
    const char* name;
    const char* text;
    const char* ansi;
    const char* plain;
};

class ColorTagTest : public ::testing::TestWithParam<TagCase> {};

TEST_P(ColorTagTest, BecomeAnsiColoursOrGo) {
    EXPECT_EQ(tags::ToAnsi(GetParam().text), GetParam().ansi);
    EXPECT_EQ(tags::Strip(GetParam().text), GetParam().plain);
}

// Hex pairs become decimal, so #ecbd77 gives 236;189;119, and code 39 returns to the default
// colour. A closing tag brings back the enclosing colour, as after b in the nested case, and an
// unclosed one is ended at the end of the line. Alpha digits are dropped. A colour that is not hex
// stays as text, though its closing tag is still converted or removed.
INSTANTIATE_TEST_SUITE_P(
    Lines, ColorTagTest,
    ::testing::Values(
        TagCase{"Plain", "Change state", "Change state", "Change state"},
        TagCase{"KitLine", "<color=#ecbd77> Initialize complete </color>",
                "\x1b[38;2;236;189;119m Initialize complete \x1b[39m", " Initialize complete "},
        TagCase{"Nested", "<color=#ff0000>a<color=#00ff00>b</color>c</color>",
                "\x1b[38;2;255;0;0ma\x1b[38;2;0;255;0mb\x1b[38;2;255;0;0mc\x1b[39m", "abc"},
        TagCase{"UnclosedEndsInTheDefault", "<color=#0000FF>x", "\x1b[38;2;0;0;255mx\x1b[39m", "x"},
        TagCase{"WithAlphaAndQuotes", "<color=\"#01020380\">y</color>", "\x1b[38;2;1;2;3my\x1b[39m", "y"},
        TagCase{"NotAColourTag", "a < b and <color=red>c</color> <b>d</b>", "a < b and <color=red>c\x1b[39m <b>d</b>",
                "a < b and <color=red>c <b>d</b>"}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs `body` with stderr pointed at `fd`, then puts it back.
template <class F>
void WithStderr(int fd, F body) {
    // Text already buffered belongs to the old target, so it is flushed out before the descriptor
    // changes.
    std::fflush(stderr);
    // The duplicate keeps the original target open while descriptor 2 points elsewhere, and is
    // what stderr is restored from.
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(fd, STDERR_FILENO);
    body();
    // Flushed again before the switch back, or what the body wrote could end up in the original
    // stderr.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
}

// Reads from the current offset until end of file or an error. On a non-blocking descriptor an
// empty queue counts as an error, so the loop ends there instead of waiting.
std::string ReadAll(int fd) {
    std::string out;
    char buf[512];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    return out;
}

class LogStreamTest : public ::testing::Test {
protected:
    LogStreamTest() {
        // The process id in the name keeps test processes running side by side out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() / ("logconsole-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::Log::OpenFile(dir.string());
        engine::Log::SetStderrLevel(engine::LogLevel::Info);
    }
    ~LogStreamTest() override {
        // The log file lives in this directory, so it is closed before the directory is removed.
        engine::Log::CloseFile();
        std::filesystem::remove_all(dir);
    }
    std::string LogFile() const {
        std::ifstream in(dir / "log.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir;
};

TEST_F(LogStreamTest, APlainStderrGetsNoTagsAndTheFileKeepsThem) {
    const std::string path = (dir / "stderr.txt").string();
    // A regular file is not a terminal, so the log takes its plain path here.
    const int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_RDWR, 0600);
    WithStderr(fd, [] { engine::Log::Info("<color=#35adcf> Current session time : 0 </color>"); });
    ::lseek(fd, 0, SEEK_SET);
    // Writing moved the file offset to the end, so it was rewound before reading. The two spaces
    // after [info] are the log's own and the one that stood inside the tag.
    EXPECT_EQ(ReadAll(fd), "[info]  Current session time : 0 \n");
    ::close(fd);
    EXPECT_NE(LogFile().find("[info] <color=#35adcf> Current session time : 0 </color>\n"), std::string::npos);
}

TEST_F(LogStreamTest, ATerminalGetsAnsiColours) {
    // A pseudo-terminal makes the log see a real terminal on stderr; O_NOCTTY stops it from
    // becoming the controlling terminal of the test process.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    // The other end can be opened once access has been granted and the lock released, in this
    // order.
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    WithStderr(terminal, [] { engine::Log::Warning("<color=#ff0000>hot</color> path"); });
    ::close(terminal);
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    // The master was set to non-blocking, so the read stops when the output is drained rather than
    // hanging.
    std::string seen = ReadAll(master);
    ::close(master);
    // The line ending is left out of the search because a terminal may turn a newline into a
    // carriage return and newline.
    EXPECT_NE(seen.find("[warning] \x1b[38;2;255;0;0mhot\x1b[39m path"), std::string::npos) << seen;
}

class LogConsoleTest : public ::testing::Test {
protected:
    LogConsoleTest() {
        // Keeps ordinary test messages off stderr; the console still receives them.
        engine::Log::SetStderrLevel(engine::LogLevel::Exception);
        console = platform::LogConsole::CreateAppWide();
        eng.Step();
    }
    // Members are set up before the constructor body runs, so the engine exists by the time the
    // console is created in it.
    engine::Engine eng{engine::EngineOptions{}};
    platform::LogConsole* console = nullptr;
};

TEST_F(LogConsoleTest, ListsTheLogNewestAtTheBottomAndFiltersByLevel) {
    console->SetPopupEnabled(true);
    // Open does nothing unless the popup has been enabled, so the order of these two calls
    // matters.
    console->Open();
    engine::Log::Info("first");
    engine::Log::Warning("careful");
    // One message with line breaks becomes three rows. Rows after the first are indented by four
    // spaces, which turns the existing four before "code" into eight.
    engine::Log::Info("Success: {\n    \"code\": 200\n}");
    eng.Step();
    EXPECT_EQ(console->VisibleRows(),
              (std::vector<std::string>{"first", "careful", "Success: {", "        \"code\": 200", "    }"}));
    // The filter is a bit mask with one bit per kind, and it takes effect without another step.
    console->SetFilter(1u << static_cast<unsigned>(platform::LogKind::Warning));
    EXPECT_EQ(console->VisibleRows(), std::vector<std::string>{"careful"});
    console->SetFilter(platform::LogConsole::kAllKinds);
    console->Clear();
    eng.Step();
    EXPECT_TRUE(console->VisibleRows().empty());
}

TEST_F(LogConsoleTest, ARowShowsItsWholeMessageInTheDetailBox) {
    console->SetPopupEnabled(true);
    console->Open();
    engine::Log::Info("Success: {\n    \"code\": 200\n}");
    engine::Log::Info("last");
    eng.Step();
    const int rows = platform::LogConsole::kRows;
    // Rows count from the top and the newest is at the bottom: rows - 1 is "last", rows - 2 the
    // closing brace and rows - 3 the "code" line. Any line of a message brings up the whole text,
    // without the added indent.
    console->ShowDetail(rows - 3);  // the message's second line
    EXPECT_TRUE(console->detailShown());
    EXPECT_EQ(console->detailText(), "Success: {\n    \"code\": 200\n}");
    console->ShowDetail(0);  // an empty row: nothing changes
    EXPECT_EQ(console->detailText(), "Success: {\n    \"code\": 200\n}");
    console->ShowDetail(rows - 1);
    EXPECT_EQ(console->detailText(), "last");
    console->HideDetail();
    EXPECT_FALSE(console->detailShown());
}

TEST_F(LogConsoleTest, ScrollsWithinTheHistoryAndFollowsTheNewestAtTheBottom) {
    console->SetPopupEnabled(true);
    console->Open();
    for (int i = 0; i < 40; ++i) engine::Log::Info("line " + std::to_string(i));
    eng.Step();
    const int rows = platform::LogConsole::kRows;
    EXPECT_EQ(console->VisibleRows().back(), "line 39");
    console->ScrollBy(5);
    EXPECT_EQ(console->VisibleRows().back(), "line 34");
    engine::Log::Info("line 40");
    eng.Step();
    EXPECT_EQ(console->VisibleRows().back(), "line 34");  // scrolled up: the view stays put
    console->ScrollBy(1000);
    EXPECT_EQ(console->VisibleRows().front(), "line 0");
    // There are 41 lines now, and the offset stops where the oldest one reaches the top row.
    EXPECT_EQ(console->scroll(), 41 - rows);
    // In the other direction the offset stops at 0, which follows the newest line again.
    console->ScrollBy(-1000);
    EXPECT_EQ(console->VisibleRows().back(), "line 40");
}

TEST_F(LogConsoleTest, AnErrorOpensItOnlyWhileThePopupIsEnabled) {
    // Logged while the popup is off, to check later that enabling it does not react to old errors.
    engine::Log::Error("before anyone asked");
    eng.Step();
    EXPECT_FALSE(console->isOpen());
    console->Open();
    EXPECT_FALSE(console->isOpen());  // not enabled: nothing opens it

    console->SetPopupEnabled(true);
    eng.Step();
    EXPECT_FALSE(console->isOpen());  // an error from before does not count
    engine::Log::Warning("just a warning");
    eng.Step();
    EXPECT_FALSE(console->isOpen());
    engine::Log::Error("something broke");
    // The console opens on the step after the error, not inside the log call.
    eng.Step();
    EXPECT_TRUE(console->isOpen());
    EXPECT_EQ(console->VisibleRows().back(), "something broke");

    console->SetPopupEnabled(false);
    EXPECT_FALSE(console->isOpen());
}

TEST_F(LogConsoleTest, TheSystemLogListsOtherStderrLinesOnce) {
    console->SetPopupEnabled(true);
    console->SetSystemLogCapture(true);
    ASSERT_TRUE(console->capturing());
    // The engine's line must really reach stderr during the capture, or the check for duplicates
    // would prove nothing.
    engine::Log::SetStderrLevel(engine::LogLevel::Info);
    std::fprintf(stderr, "driver: 42 frames\n");
    engine::Log::Info("from the engine");
    std::fflush(stderr);
    // Captured lines arrive some time after they are written, so the test polls for the first one,
    // and the deadline keeps a failure from hanging.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (console->buffer().Counts()[static_cast<std::size_t>(platform::LogKind::Stderr)] == 0 &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    console->SetSystemLogCapture(false);
    EXPECT_FALSE(console->capturing());
    engine::Log::SetStderrLevel(engine::LogLevel::Exception);

    std::vector<platform::LogLine> lines;
    console->buffer().Collect(platform::LogConsole::kAllKinds, lines);
    int stderrLines = 0, engineLines = 0;
    for (const auto& line : lines) {
        // Lines of the Stderr kind come from the capture; the engine's own message is stored under
        // its log level, so it must not appear among them.
        if (line.kind == platform::LogKind::Stderr) {
            ++stderrLines;
            EXPECT_EQ(line.text, "driver: 42 frames");
        }
        if (line.text.find("from the engine") != std::string::npos) ++engineLines;
    }
    EXPECT_EQ(stderrLines, 1);
    EXPECT_EQ(engineLines, 1);  // the engine's own line is not captured a second time
}

TEST(LogBuffer, KeepsTheNewestLinesUpToItsCapacity) {
    // Capacity counts lines: "c\nd" takes two, so the four lines a, b, c, d push out a.
    platform::LogBuffer buffer(3);
    for (const char* text : {"a", "b", "c\nd"}) buffer.Add(platform::LogKind::Info, text);
    std::vector<platform::LogLine> lines;
    buffer.Collect(platform::LogConsole::kAllKinds, lines);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "b");
    EXPECT_EQ(lines[2].text, "d");
    // `first` marks the line that begins a message, and d continues c.
    EXPECT_FALSE(lines[2].first);
    // The count still includes "a", whose line has been dropped, so it tells how many messages
    // were added rather than how many remain.
    EXPECT_EQ(buffer.Counts()[0], 3);  // messages, not lines
}

}  // namespace
