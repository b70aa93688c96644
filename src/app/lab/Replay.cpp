/*
 * Turns a recorded game into one line of checksummed JSON and back, and carries that text to and
 * from disk. Writing packs the clock and both sticks into runs of equal frames, and the rarer
 * events into rows that name their frame. Reading settles the file's identity first (JSON, format,
 * checksum, version), then checks each value's type and range before storing it. The frame count
 * is read before the lists, because the frames are sized from it and the lists index into them.
 * The writer passes its own text through the reader before touching the disk, so a change to what
 * is written needs the matching change in what is accepted.
 */
#include "app/lab/Replay.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/lab/GameDigest.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Clock.h"
#include "engine/json/JsonReader.h"

namespace app::lab {

namespace {

using nlohmann::json;

// The format tag: "hideandseek replay N"; the first format's tag had no number.
constexpr const char* kTag = "hideandseek replay";

// Gives "hideandseek replay 2" for format 2; FormatOf takes it apart again, so the single space
// between the words and the number is part of the format.
std::string FormatTag(int format) { return std::string(kTag) + " " + std::to_string(format); }

// The format a tag names, 0 when it is not a replay's.
int FormatOf(const json& tag) {
    // A tag that is not text is answered with 0 here, since get<std::string>() would throw a JSON
    // exception instead of a ReplayError.
    if (!tag.is_string()) return 0;
    const std::string text = tag.get<std::string>();
    if (text == kTag) return 1;
    const std::string prefix = std::string(kTag) + " ";
    // After the prefix there must be one to four characters; the upper bound keeps n at 9999 or
    // less, so the sum below cannot overflow.
    if (text.rfind(prefix, 0) != 0 || text.size() == prefix.size() || text.size() > prefix.size() + 4) return 0;
    int n = 0;
    // Digits only, so a sign, a space or a letter makes the tag foreign. "hideandseek replay 12"
    // goes 1, then 1 * 10 + 2 = 12; a number of 0 comes out the same as no replay at all.
    for (std::size_t i = prefix.size(); i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
        n = n * 10 + (text[i] - '0');
    }
    return n;
}
// What a replay can plausibly hold. A game lasts minutes: an hour of frames at 60 a second is
// far beyond one, and so is an hour at the home screen before it. Every list is kept well below
// what the frames' memory could make a problem; the file's size and nesting are bounded before
// the text is read.
constexpr std::int64_t kMaxFrames = 216'000;
// Together with kMaxFrames this bounds the step list of a real-clock run to fewer than 432,000
// entries.
constexpr std::int64_t kMaxStart = 216'000;
constexpr double kMinFrameSeconds = 0.001, kMaxFrameSeconds = 0.25;
constexpr float kMaxStick = 2.0f;         // the stick is held at lengths up to 1
constexpr float kMaxPointer = 100'000.0f; // pixels, as the screen's size
// 32 MiB of text and 8 levels of nesting; a replay itself needs four levels: the file, its body, a
// list and a row.
constexpr engine::JsonLimits kTextLimits{32u << 20, 8};

std::string Checksum(const json& body) {
    // The sum is taken over the body's compact dump, not over the bytes in the file.
    // nlohmann::json keeps object keys sorted, so the reader gets the same text by dumping what it
    // parsed, whatever the spacing or key order in the file.
    const std::string text = body.dump();
    return DigestHex(Fnv1a(text.data(), text.size()));
}

// Marked noreturn because the callers go on to use the checked value directly after the test, with
// no return of their own.
[[noreturn]] void Damaged(const std::string& source, const std::string& why) {
    throw ReplayError(source + ": damaged replay: " + why);
}

// Looks the name up with find, as operator[] on a const object must not be given a missing key.
// The reference points into the parsed document and is good only while that lives.
const json& Field(const json& o, const char* name, const std::string& source) {
    auto it = o.find(name);
    if (it == o.end()) Damaged(source, std::string("'") + name + "' is missing");
    return *it;
}

// Both ends of the range are allowed. A number with a fraction or exponent, such as 3.0, is parsed
// as a float and refused, even if its value is whole.
std::int64_t Whole(const json& v, const std::string& what, std::int64_t lo, std::int64_t hi,
                   const std::string& source) {
    if (!v.is_number_integer()) Damaged(source, what + " is not a whole number");
    // An unsigned value above INT64_MAX would turn negative when read as signed, so it is replaced
    // by hi + 1 and fails the range test below. This needs hi to be less than INT64_MAX.
    const std::int64_t n = v.is_number_unsigned() && v.get<std::uint64_t>() > INT64_MAX ? hi + 1 : v.get<std::int64_t>();
    if (n < lo || n > hi) Damaged(source, what + " is out of range");
    return n;
}

// A float in [-limit, limit]: a value finite as a double but not as a float is refused too.
float Real(const json& v, const std::string& what, float limit, const std::string& source) {
    if (!engine::JsonIsFiniteNumber(v)) Damaged(source, what + " is not a finite number");
    const float f = v.get<float>();
    if (!std::isfinite(f) || std::fabs(f) > limit) Damaged(source, what + " is out of range");
    return f;
}

// Events of a frame list: [frame, ...] rows in frame order.
std::size_t FrameOf(const json& row, std::size_t frames, std::size_t width, const std::string& what,
                    const std::string& source) {
    // The width is checked first, so the callers can index the row's other columns without a test
    // of their own.
    if (!row.is_array() || row.size() != width) Damaged(source, what + " row has the wrong shape");
    return static_cast<std::size_t>(Whole(row[0], what + " frame", 0, static_cast<std::int64_t>(frames) - 1, source));
}

// A float as the shortest decimal that reads back as the same float; as a double it would take
// seventeen digits.
json Short(float f) {
    // For 0.1f the text is "0.1", and the double read from it is dumped as 0.1; widening the float
    // directly would dump 0.10000000149011612. to_chars writes no terminator, hence the string
    // built from the two ends.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, f).ptr;
    const double shortest = std::strtod(std::string(text, end).c_str(), nullptr);
    // The decimal is used only if it narrows to the same float. Otherwise, for instance when
    // strtod follows a locale with a decimal comma, the float is widened exactly, which is longer
    // but loses nothing.
    return static_cast<float>(shortest) == f ? json(shortest) : json(static_cast<double>(f));
}

}  // namespace

std::string ReplayToText(const Replay& r) {
    json body = json::object();
    body["format"] = FormatTag(Replay::kFormat);
    body["version"] = r.version;
    body["seed"] = r.seed;
    body["mode"] = r.mode;
    body["level"] = r.level;
    // An empty step list is what marks the virtual clock, so exactly one of "frameSeconds" and
    // "steps" is written.
    if (r.steps.empty()) {
        body["clock"] = "virtual";
        body["frameSeconds"] = r.frameSeconds;
    } else {
        // Microseconds: n for one frame, [count, n] for a run of equal frames.
        body["clock"] = "real";
        json steps = json::array();
        // Steps of 16667, 16667 and 16666 become [[2,16667],16666]. A lone step stays a bare
        // number, and the reader refuses a run of length 1.
        for (std::size_t i = 0; i < r.steps.size();) {
            std::size_t n = 1;
            while (i + n < r.steps.size() && r.steps[i + n] == r.steps[i]) ++n;
            steps.push_back(n == 1 ? json(r.steps[i]) : json::array({n, r.steps[i]}));
            i += n;
        }
        body["steps"] = std::move(steps);
    }
    body["start"] = r.start;
    body["screen"] = {r.screen.x, r.screen.y};
    body["digest"] = r.digest;
    body["frames"] = r.frames.size();
    // The stick as runs of equal frames: [count] let go, [count, x, y] held.
    json stick = json::array(), help = json::array(), pointer = json::array(), keys = json::array();
    for (std::size_t i = 0; i < r.frames.size();) {
        const ReplayFrame& f = r.frames[i];
        std::size_t n = 1;
        // The stick's value counts only while held: frames let go join one run whatever their
        // stick says, and come back as zero. Three frames let go and two held at (0.5, 1) give
        // [[3],[2,0.5,1.0]].
        while (i + n < r.frames.size() && r.frames[i + n].held == f.held && (!f.held || r.frames[i + n].stick == f.stick))
            ++n;
        stick.push_back(f.held ? json::array({n, Short(f.stick.x), Short(f.stick.y)}) : json::array({n}));
        i += n;
    }
    // The pad's stick likewise: [count] at rest, [count, x, y] pushed. Left out when never used.
    json pad = json::array();
    bool padUsed = false;
    for (std::size_t i = 0; i < r.frames.size();) {
        const glm::vec2 v = r.frames[i].pad;
        std::size_t n = 1;
        while (i + n < r.frames.size() && r.frames[i + n].pad == v) ++n;
        // One frame off centre is enough to keep the whole list, because its runs must cover every
        // frame when it is present.
        padUsed = padUsed || v != glm::vec2(0.0f);
        pad.push_back(v == glm::vec2(0.0f) ? json::array({n}) : json::array({n, Short(v.x), Short(v.y)}));
        i += n;
    }
    // These events are sparse, so each gets a row with its frame's index. Several events in one
    // frame repeat the index and keep their order, which the reader restores by appending.
    for (std::size_t i = 0; i < r.frames.size(); ++i) {
        const ReplayFrame& f = r.frames[i];
        if (f.help) help.push_back(i);
        for (const engine::PointerEvent& p : f.pointers)
            pointer.push_back({i, static_cast<int>(p.phase), Short(p.position.x), Short(p.position.y), p.pointerId});
        for (const auto& [key, down] : f.keys) keys.push_back({i, static_cast<int>(key), down ? 1 : 0});
    }
    body["stick"] = std::move(stick);
    body["help"] = std::move(help);
    body["pointer"] = std::move(pointer);
    body["keys"] = std::move(keys);
    if (padUsed) body["pad"] = std::move(pad);
    // The checksum lies beside the body, not inside it, so that it does not have to cover itself.
    json file = {{"replay", body}, {"checksum", Checksum(body)}};
    return file.dump() + "\n";
}

Replay ReplayFromText(const std::string& text, const std::string& source, const std::string& version) {
    json file;
    try {
        file = engine::ReadJson(text, source, kTextLimits);
    } catch (const engine::JsonError& e) {
        const std::string at = e.line() ? " (line " + std::to_string(e.line()) + ", column " +
                                              std::to_string(e.column()) + ")"
                                        : "";
        // The JSON error becomes a ReplayError, so callers have one type to catch for bad text;
        // the position is added only when the error has a line.
        Damaged(source, e.reason() + at);
    }
    // The type tests come first so that any other JSON, such as a bare list, ends as format 0. A
    // body without "format" is reported as damaged instead.
    const int format = file.is_object() && file.contains("replay") && file["replay"].is_object()
                           ? FormatOf(Field(file["replay"], "format", source))
                           : 0;
    if (format == 0) throw ReplayError(source + ": not a replay file");
    const json& body = file["replay"];
    const json& sum = Field(file, "checksum", source);
    // Tested before the format number, so a damaged file is called damaged and not merely old.
    if (!sum.is_string() || sum.get<std::string>() != Checksum(body)) Damaged(source, "the checksum does not match");
    // Format 1 recorded neither the clock nor the frame the game was started on.
    if (format != Replay::kFormat)
        throw ReplayError(source + ": a replay of format " + std::to_string(format) + ", this program reads format " +
                          std::to_string(Replay::kFormat) + " (record the game again)");
    const json& v = Field(body, "version", source);
    if (!v.is_string()) Damaged(source, "'version' is not text");
    // Compared before the game's data is read: a replay of another version gets this message even
    // if its other fields would not pass.
    if (v.get<std::string>() != version)
        throw ReplayError(source + ": recorded by version " + v.get<std::string>() + ", this is version " + version);

    Replay r;
    r.version = v.get<std::string>();
    const json& seed = Field(body, "seed", source);
    // Whole would cut the seed off at INT64_MAX, while a seed may use all 64 bits, so any
    // non-negative integer is accepted here.
    if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<std::int64_t>() >= 0))
        Damaged(source, "'seed' is not a whole number");
    r.seed = seed.get<std::uint64_t>();
    const json& mode = Field(body, "mode", source);
    // A value that is not text compares unequal to both words, so it is refused here and get below
    // cannot throw.
    if (mode != "hide" && mode != "seek") Damaged(source, "'mode' is not hide or seek");
    r.mode = mode.get<std::string>();
    r.level = static_cast<int>(Whole(Field(body, "level", source), "'level'", 1, 1000, source));
    r.start = static_cast<std::uint64_t>(Whole(Field(body, "start", source), "'start'", 1, kMaxStart, source));
    const auto frames = static_cast<std::size_t>(Whole(Field(body, "frames", source), "'frames'", 1, kMaxFrames, source));
    // Sized before the lists are read, as they write straight into r.frames by index. Frames that
    // no event names keep the defaults of ReplayFrame.
    r.frames.resize(frames);
    const json& screen = Field(body, "screen", source);
    if (!screen.is_array() || screen.size() != 2) Damaged(source, "'screen' is not a width and a height");
    r.screen = {static_cast<int>(Whole(screen[0], "the screen's width", 1, 100'000, source)),
                static_cast<int>(Whole(screen[1], "the screen's height", 1, 100'000, source))};
    const json& clock = Field(body, "clock", source);
    if (clock == "virtual") {
        const json& dt = Field(body, "frameSeconds", source);
        if (!engine::JsonIsFiniteNumber(dt) || dt.get<double>() < kMinFrameSeconds || dt.get<double>() > kMaxFrameSeconds)
            Damaged(source, "'frameSeconds' is not a frame length");
        r.frameSeconds = dt.get<double>();
    } else if (clock == "real") {
        // One step for every frame of the run up to the game's last.
        const std::size_t count = r.start + frames - 1;
        const json& steps = Field(body, "steps", source);
        if (!steps.is_array()) Damaged(source, "'steps' is not a list");
        for (const json& step : steps) {
            const bool run = step.is_array();
            if (run && step.size() != 2) Damaged(source, "a run of steps has the wrong shape");
            const auto n = run ? Whole(step[0], "a run of steps' length", 2, kMaxStart + kMaxFrames, source) : 1;
            const auto micros = Whole(run ? step[1] : step, "a step", 0, engine::SteppedClock::kMaxStep, source);
            // Tested before the insert, so a few short runs with huge counts cannot grow the list
            // past the game's end.
            if (r.steps.size() + static_cast<std::size_t>(n) > count) Damaged(source, "the steps run past the game's end");
            r.steps.insert(r.steps.end(), static_cast<std::size_t>(n), static_cast<std::uint32_t>(micros));
        }
        if (r.steps.size() != count) Damaged(source, "the steps do not cover every frame");
    } else {
        Damaged(source, "'clock' is not virtual or real");
    }
    const json& digest = Field(body, "digest", source);
    if (!digest.is_string() || digest.get<std::string>().size() != 16) Damaged(source, "'digest' is not 16 hex digits");
    r.digest = digest.get<std::string>();

    const json& stick = Field(body, "stick", source);
    if (!stick.is_array()) Damaged(source, "'stick' is not a list");
    std::size_t at = 0;
    for (const json& run : stick) {
        if (!run.is_array() || (run.size() != 1 && run.size() != 3)) Damaged(source, "a stick run has the wrong shape");
        // The upper bound is what is left to cover, so the writes below stay inside r.frames. Once
        // all frames are covered it is 0, and any further run is refused.
        const auto n = static_cast<std::size_t>(Whole(run[0], "a stick run's length", 1,
                                                      static_cast<std::int64_t>(frames - at), source));
        const bool held = run.size() == 3;
        const glm::vec2 value = held ? glm::vec2(Real(run[1], "stick x", kMaxStick, source),
                                                 Real(run[2], "stick y", kMaxStick, source))
                                     : glm::vec2(0.0f);
        for (std::size_t k = 0; k < n; ++k) r.frames[at + k].held = held, r.frames[at + k].stick = value;
        at += n;
    }
    // Overlong runs were refused above, so a difference here means the list stopped early.
    if (at != frames) Damaged(source, "the stick runs do not cover every frame");
    const json& help = Field(body, "help", source);
    if (!help.is_array()) Damaged(source, "'help' is not a list");
    for (const json& f : help)
        r.frames[static_cast<std::size_t>(Whole(f, "a help frame", 0, static_cast<std::int64_t>(frames) - 1, source))]
            .help = true;
    const json& pointer = Field(body, "pointer", source);
    if (!pointer.is_array()) Damaged(source, "'pointer' is not a list");
    for (const json& row : pointer) {
        const std::size_t f = FrameOf(row, frames, 5, "a pointer", source);
        // Range-checked before the cast, so no number outside 0 to 2 becomes a PointerPhase.
        const auto phase = static_cast<engine::PointerPhase>(Whole(row[1], "a pointer phase", 0, 2, source));
        const glm::vec2 pos(Real(row[2], "a pointer x", kMaxPointer, source), Real(row[3], "a pointer y", kMaxPointer, source));
        const int id = static_cast<int>(Whole(row[4], "a pointer id", 0, 10, source));
        r.frames[f].pointers.push_back({phase, pos, id});
    }
    const json& keys = Field(body, "keys", source);
    if (!keys.is_array()) Damaged(source, "'keys' is not a list");
    for (const json& row : keys) {
        const std::size_t f = FrameOf(row, frames, 3, "a key", source);
        // Code 0 and anything from Key::Count up are refused before the cast.
        const auto key = static_cast<engine::Key>(
            Whole(row[1], "a key code", 1, static_cast<std::int64_t>(engine::Key::Count) - 1, source));
        r.frames[f].keys.emplace_back(key, Whole(row[2], "a key state", 0, 1, source) == 1);
    }
    // The only optional list: without it every frame keeps the pad at rest. When present it
    // follows the stick's rules, with runs that cover all frames exactly.
    if (body.contains("pad")) {
        const json& pad = body["pad"];
        if (!pad.is_array()) Damaged(source, "'pad' is not a list");
        std::size_t padAt = 0;
        for (const json& run : pad) {
            if (!run.is_array() || (run.size() != 1 && run.size() != 3)) Damaged(source, "a pad run has the wrong shape");
            const auto n = static_cast<std::size_t>(Whole(run[0], "a pad run's length", 1,
                                                          static_cast<std::int64_t>(frames - padAt), source));
            const glm::vec2 value = run.size() == 3 ? glm::vec2(Real(run[1], "pad x", kMaxStick, source),
                                                                Real(run[2], "pad y", kMaxStick, source))
                                                    : glm::vec2(0.0f);
            for (std::size_t k = 0; k < n; ++k) r.frames[padAt + k].pad = value;
            padAt += n;
        }
        if (padAt != frames) Damaged(source, "the pad runs do not cover every frame");
    }
    return r;
}

std::string ReplayTargetProblem(const std::string& path) { return engine::AtomicFile::CannotWrite(path); }

void WriteReplay(const Replay& replay, const std::string& path) {
    const std::string text = ReplayToText(replay);
    // What this program could not play back is not written at all.
    try {
        // Run only for its checks, and the result is dropped. The replay's own version is passed,
        // so the version test cannot fail; what this catches is a replay with no frames, a level
        // of 0 or a stick that is not finite.
        ReplayFromText(text, path, replay.version);
    } catch (const ReplayError& e) {
        std::string why = e.what();
        // The reader's messages begin with the path, which the new message names itself; without
        // the cut it would appear twice.
        if (why.rfind(path + ": ", 0) == 0) why.erase(0, path.size() + 2);
        throw ReplayError(path + ": cannot write the replay: it would not play back (" + why + ")");
    }
    try {
        engine::AtomicFile::Write(path, text);
    } catch (const engine::AtomicFileError& e) {
        throw ReplayError("cannot write the replay: " + std::string(e.what()));
    }
}

Replay ReadReplay(const std::string& path, const std::string& version) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // status follows symbolic links, so a link to a regular file is accepted. The kind is settled
    // before opening, since opening a named pipe could wait for a writer.
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) throw ReplayError(path + ": cannot open the replay (no such file)");
    if (!fs::is_regular_file(status)) throw ReplayError(path + ": not a replay file (not a regular file)");
    const auto size = fs::file_size(path, ec);
    if (ec) throw ReplayError(path + ": cannot open the replay (" + ec.message() + ")");
    // Checked before the buffer below is allocated, so its size is bounded too.
    if (size > kTextLimits.maxBytes)
        throw ReplayError(path + ": not a replay file (" + std::to_string(size) + " bytes, a replay is at most " +
                          std::to_string(kTextLimits.maxBytes) + ")");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ReplayError(path + ": cannot open the replay");
    // Read at most the limit and one byte more: the file may have grown since it was measured.
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Reading one byte more than measured normally hits the end of the file and sets the stream's
    // fail bit, so the count is used instead of the stream's state. Without the cut, the unused
    // zero byte would reach the JSON reader.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return ReplayFromText(text, path, version);
}

}  // namespace app::lab
