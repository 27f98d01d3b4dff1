/*
 * Writes a run out as text lines and reads such text back into events that drive the game again.
 * Reading goes from loadReplay to parseReplay, which takes three header lines and then hands event
 * lines to parseEvent; their helpers throw LineError, and parseReplay alone adds the file and
 * line. The recorder appends to one string as frames pass, and the player walks the parsed events
 * with an index that only moves forward, so both need frame numbers that never fall. The last two
 * functions copy the saved game from the current stores into a ReplayStart and back.
 */
#include "engine/platform/Replay.h"

#include "engine/object/World.h"
#include "engine/platform/Script.h"
#include "engine/platform/Snapshot.h"
#include "engine/store/EncryptedStore.h"
#include "engine/store/PrefStore.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdint>
#include <cmath>
#include <fstream>
#include <sstream>
#include <variant>

namespace pw {
namespace {

constexpr std::string_view kMagic = "pinwheel-replay 1";
// The one step that is left out of the text: the recorder writes a step line only when the frame's
// step differs from this, and feed returns this when no step event turns up.
constexpr float kNominalStep = 1.f / 60.f;

// Thrown inside the parser; turned into a ReplayError with file and line.
struct LineError {
    std::string message;
};

// Splits at spaces only, so a tab stays inside a word. The results are views into s and live no
// longer than the text behind it.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') ++i;
        const size_t start = i;
        while (i < s.size() && s[i] != ' ') ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// The whole word must be used up, so "12x" fails although from_chars reads the 12. For floats
// from_chars also takes "inf" and "nan", which is why a finite value is asked for as well.
template <class T>
T number(std::string_view w, const char* what) {
    T v{};
    auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || ptr != w.data() + w.size()) throw LineError{fmt::format("{} \"{}\" is not a number", what, w)};
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(v)) throw LineError{fmt::format("{} \"{}\" is not a number", what, w)};
    return v;
}

// The spellings here must match the ones parseStart compares with, or a recorded start would be
// refused when read.
const char* networkName(NetworkMode m) {
    switch (m) {
        case NetworkMode::Online: return "online";
        case NetworkMode::Offline: return "offline";
        case NetworkMode::Auto: break;
    }
    return "auto";
}

// Indexed by the enum's value, so the table has to follow the order of Key and cover each value
// below Key::Count. Recording and parsing both go through it, which keeps the two in step.
const char* keyName(Key k) {
    static const char* const names[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "back"};
    return names[size_t(k)];
}

// Whether v is a whole number from min to max. Each kind is read as itself:
// a large unsigned value read as signed would wrap, and a fraction or a
// number beyond an int converted to one is undefined.
bool wholeIn(const nlohmann::json& v, int64_t min, int64_t max) {
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        // The upper bound is tested first, so the cast to int64_t sees only values that fit. This
        // relies on max not being negative, which holds for the ranges used here.
        return u <= uint64_t(max) && int64_t(u) >= min;
    }
    // A value written with a fraction part is stored as a float and is refused here, even 7.0.
    return v.is_number_integer() && v.get<int64_t>() >= min && v.get<int64_t>() <= max;
}

// Reads the JSON after "start ". Errors from the JSON library are caught and rethrown as
// LineError, so the caller has one type to handle; the LineErrors thrown inside the second try are
// no JSON exceptions and pass its catch untouched.
ReplayStart parseStart(std::string_view json) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(json);
    } catch (const nlohmann::json::exception& e) {
        throw LineError{fmt::format("the start is not valid JSON: {}", e.what())};
    }
    ReplayStart s;
    try {
        const auto& seed = j.at("seed");
        if (!wholeIn(seed, 0, UINT32_MAX))
            throw LineError{fmt::format("the seed is not a whole number from 0 to {}", UINT32_MAX)};
        s.seed = uint32_t(seed.get<uint64_t>());
        s.scene = j.at("scene").get<std::string>();
        // at() throws on a missing key, a missing element or a value of the wrong kind, and the
        // catch below words that for the user. Elements after the second are not looked at.
        const auto& width = j.at("window-size").at(0);
        const auto& height = j.at("window-size").at(1);
        if (!wholeIn(width, 1, 16384) || !wholeIn(height, 1, 16384))
            throw LineError{"the window size must be two whole numbers from 1 to 16384"};
        s.windowSize = {int(width.get<int64_t>()), int(height.get<int64_t>())};
        const std::string network = j.at("network").get<std::string>();
        if (network == "online") s.network = NetworkMode::Online;
        else if (network == "offline") s.network = NetworkMode::Offline;
        else if (network == "auto") s.network = NetworkMode::Auto;
        else throw LineError{fmt::format("unknown network mode \"{}\"", network)};
        s.prefs = j.at("prefs");
        s.encrypted = j.at("encrypted");
    } catch (const nlohmann::json::exception& e) {
        throw LineError{fmt::format("the start lacks a field or has one of the wrong kind: {}", e.what())};
    }
    if (s.scene.empty()) throw LineError{"the start names no scene"};
    if (!s.prefs.is_object() || !s.encrypted.is_object()) throw LineError{"prefs and encrypted must be objects"};
    // The stores keep 32-bit integers.
    for (const auto& [key, value] : s.prefs.items())
        if (!wholeIn(value, INT32_MIN, INT32_MAX) && !value.is_string())
            throw LineError{fmt::format("pref \"{}\" is neither a whole number nor a text", key)};
    for (const auto& [key, value] : s.encrypted.items())
        if (!wholeIn(value, INT32_MIN, INT32_MAX))
            throw LineError{fmt::format("encrypted \"{}\" is not a whole number", key)};
    return s;
}

// Reads "FRAME WHAT ..." and fills only the fields that belong to the kind; the others keep their
// defaults. The order of frames is checked by parseReplay, which knows the event before.
ReplayEvent parseEvent(std::string_view line) {
    const auto w = words(line);
    if (w.empty()) throw LineError{"an empty line"};  // or one of spaces only
    using K = ReplayEvent::Kind;
    ReplayEvent e;
    e.frame = number<long>(w[0], "the frame");
    if (e.frame < 0) throw LineError{"the frame is negative"};
    if (w.size() < 2) throw LineError{"expected \"FRAME WHAT ...\""};
    const std::string_view what = w[1];
    auto point = [&](const char* usage) {
        if (w.size() != 4) throw LineError{fmt::format("expected \"{}\"", usage)};
        e.point = {number<float>(w[2], "X"), number<float>(w[3], "Y")};
    };
    // A name may hold spaces: the rest of the line after the word.
    auto name = [&](const char* usage) {
        // The first match is the event word itself, since the only thing before it is the frame,
        // already read as a number and so free of letters. Spaces after the word are dropped,
        // while spaces inside or at the end of the name are kept.
        const size_t at = line.find(what) + what.size();
        std::string_view rest = line.substr(at);
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        if (rest.empty()) throw LineError{fmt::format("expected \"{}\"", usage)};
        e.text = std::string(rest);
    };
    if (what == "size") {
        e.kind = K::Size;
        point("FRAME size W H");
        // feed divides by this size when it scales a point, so zero must not get through.
        if (e.point.x < 1 || e.point.y < 1) throw LineError{"the screen size must be at least 1x1"};
    } else if (what == "press") {
        e.kind = K::Press;
        point("FRAME press X Y");
    } else if (what == "release") {
        e.kind = K::Release;
        point("FRAME release X Y");
    } else if (what == "move") {
        e.kind = K::Move;
        point("FRAME move X Y");
    } else if (what == "step") {
        e.kind = K::Step;
        if (w.size() != 3) throw LineError{"expected \"FRAME step SECONDS\""};
        e.step = number<float>(w[2], "the step");
        if (e.step < 0 || e.step > 10) throw LineError{"the step must be from 0 to 10 seconds"};
    } else if (what == "key") {
        e.kind = K::Key;
        if (w.size() != 3) throw LineError{"expected \"FRAME key K\""};
        bool found = false;
        // Looks the word up in keyName's table, so whatever the recorder writes for a key is read
        // back as the same key.
        for (int k = 0; k < int(Key::Count); ++k)
            if (w[2] == keyName(Key(k))) {
                e.key = Key(k);
                found = true;
            }
        if (!found) throw LineError{fmt::format("the key must be 0-9 or back, not \"{}\"", w[2])};
    } else if (what == "scene") {
        e.kind = K::Scene;
        name("FRAME scene NAME");
    } else if (what == "button") {
        e.kind = K::Button;
        name("FRAME button NAME");
    } else {
        throw LineError{fmt::format("unknown event \"{}\"", what)};
    }
    return e;
}

}  // namespace

// The line number decides what a line may be: 1 the magic, 2 the version, 3 the start, then events
// up to the end line. The version is compared before the start is parsed, so a replay of another
// version gets that message and not one about a field it lacks.
Replay parseReplay(std::string_view text, const std::string& file, std::string_view version) {
    Replay replay;
    replay.file = file;
    int lineNumber = 0;
    bool ended = false;
    auto fail = [&](const std::string& message) -> ReplayError {
        return ReplayError(fmt::format("{} line {}: {}", file, lineNumber, message));
    };
    while (!text.empty()) {
        ++lineNumber;
        const size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        // Lets a file with CRLF line ends read like one with plain newlines.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        try {
            if (lineNumber == 1) {
                if (line != kMagic) throw LineError{fmt::format("not a pinwheel replay (it should begin \"{}\")", kMagic)};
            } else if (lineNumber == 2) {
                const auto w = words(line);
                if (w.size() != 2 || w[0] != "version") throw LineError{"expected \"version V\""};
                if (w[1] != version)
                    throw LineError{fmt::format(
                        "recorded by pinwheel {}, and this is pinwheel {}: a replay plays back only in the "
                        "version that recorded it",
                        w[1], version)};
            } else if (lineNumber == 3) {
                if (line.substr(0, 6) != "start ") throw LineError{"expected \"start {...}\""};
                replay.start = parseStart(line.substr(6));
            } else if (ended) {
                // One empty line after the end line is let through, provided it is the last. The
                // newline that closes the end line itself makes no further line, because text is
                // then empty and the loop stops.
                if (!line.empty() || !text.empty()) throw LineError{"something follows the end line"};
            } else if (line.substr(0, 4) == "end ") {
                replay.frames = number<long>(line.substr(4), "the frame count");
                const long last = replay.events.empty() ? 0 : replay.events.back().frame;
                // Frames count from 0, so an event at frame 599 needs a run of at least 600. A run
                // without events may have any length from 0 up.
                if (replay.frames < 0 || (!replay.events.empty() && replay.frames <= last))
                    throw LineError{fmt::format("the run ends after {} frames, before its last event (frame {})",
                                                replay.frames, last)};
                ended = true;
            } else {
                ReplayEvent e = parseEvent(line);
                e.line = lineNumber;
                // Equal frames are fine, as several events can belong to one frame and keep their
                // order in the file. feed stops at the first event of a later frame, so a smaller
                // number further down would be carried out late.
                if (!replay.events.empty() && e.frame < replay.events.back().frame)
                    throw LineError{fmt::format("frame {} comes after frame {}", e.frame, replay.events.back().frame)};
                replay.events.push_back(std::move(e));
            }
        } catch (const LineError& e) {
            throw fail(e.message);
        }
    }
    if (lineNumber < 3) {
        ++lineNumber;
        throw fail("the replay ends before its start line");
    }
    if (!ended) {
        ++lineNumber;
        throw fail("the replay has no end line (it was cut short)");
    }
    return replay;
}

Replay loadReplay(const std::string& path, std::string_view version) {
    // Binary mode hands the line ends over as they are; parseReplay deals with them itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ReplayError(fmt::format("cannot read the replay {}", path));
    std::ostringstream text;
    text << in.rdbuf();
    return parseReplay(text.str(), path, version);
}

// ---- Recording -------------------------------------------------------------------

ReplayRecorder::ReplayRecorder(const ReplayStart& start, std::string_view version) {
    // Each pair that begins with a string becomes a key and its value, while the window size
    // begins with a number and so becomes an array. dump() without an indent writes one line and
    // escapes newlines inside texts, which the line-based format depends on.
    nlohmann::json j = {{"seed", start.seed},
                        {"scene", start.scene},
                        {"window-size", {start.windowSize.x, start.windowSize.y}},
                        {"network", networkName(start.network)},
                        {"prefs", start.prefs},
                        {"encrypted", start.encrypted}};
    text_ = fmt::format("{}\nversion {}\nstart {}\n", kMagic, version, j.dump());
}

void ReplayRecorder::add(long frame, std::string_view what) {
    text_ += fmt::format("{} {}\n", frame, what);
}

// To be called before frame() with the same number, so that the load stands ahead of that frame's
// input in the text and is played back in that order.
void ReplayRecorder::sceneLoaded(long frame, const std::string& name) {
    add(frame, "scene " + name);
}

void ReplayRecorder::buttonPressed(long frame, const std::string& name) {
    add(frame, "button " + name);
}

// Turns the state of the input into the events that would bring it about. Only changes are
// written, so a frame of nominal length with nothing new adds no line.
void ReplayRecorder::frame(long frame, const Input& input, float step) {
    const glm::vec2 size = input.screenSize();
    // size_ starts at -1, which no screen has, so the first frame writes its size. The size goes
    // ahead of the pointer lines because feed scales a point by the last size it has read.
    if (size != size_) add(frame, fmt::format("size {} {}", size.x, size.y));
    size_ = size;
    if (step != kNominalStep) add(frame, fmt::format("step {}", step));
    // The input holds only where the pointer ended the frame; a press and a
    // release in one frame are written in the order that leaves it so.
    const glm::vec2 p = input.pointerPosition();
    const std::string at = fmt::format("{} {}", p.x, p.y);
    const bool pressed = input.pointerPressed(), released = input.pointerReleased();
    // Still held after both means the release came first and a new press followed. In the other
    // case, a tap within one frame, the press is written first and the pointer ends up released.
    if (pressed && released && input.pointerHeld()) {
        add(frame, "release " + at);
        add(frame, "press " + at);
    } else {
        if (pressed) add(frame, "press " + at);
        if (released) add(frame, "release " + at);
        // A press or release line already carries the position, so a move is needed only without
        // them.
        if (!pressed && !released && p != position_) add(frame, "move " + at);
    }
    position_ = p;
    for (int k = 0; k < int(Key::Count); ++k)
        if (input.keyPressed(Key(k))) add(frame, fmt::format("key {}", keyName(Key(k))));
}

// Adds the end line to a copy and leaves text_ alone. The count must be greater than the frame of
// the last event, or parseReplay refuses the result.
std::string ReplayRecorder::finish(long frames) {
    return text_ + fmt::format("end {}\n", frames);
}

// ---- Playing back ----------------------------------------------------------------

ReplayPlayer::ReplayPlayer(Replay replay, World& world) : replay_(std::move(replay)), world_(world) {
    // Stands in until the first size event, for events that come before it.
    recordedSize_ = glm::vec2(replay_.start.windowSize);
}

// Call it before each frame with rising numbers; next_ remembers the place. Points are scaled from
// the recorded size to the present one: 360 200 recorded at 720x1280 becomes 720 400 on a
// 1440x2560 screen.
float ReplayPlayer::feed(long frame) {
    Input& input = world_.input();
    float step = kNominalStep;
    using K = ReplayEvent::Kind;
    // Events of earlier frames are taken too, so if a number is skipped its events are carried out
    // late rather than lost.
    for (; next_ < replay_.events.size() && replay_.events[next_].frame <= frame; ++next_) {
        const ReplayEvent& e = replay_.events[next_];
        // A window of another size than the recorded one: the same spot on it.
        const glm::vec2 at = e.point * input.screenSize() / recordedSize_;
        switch (e.kind) {
            // Changes only the size that later points are scaled from; the screen of the running
            // game stays as it is.
            case K::Size: recordedSize_ = e.point; break;
            // Holds for this call alone, as step starts from the nominal value each time.
            case K::Step: step = e.step; break;
            case K::Scene:
                if (!world_.hasScene(e.text))
                    throw ReplayError(fmt::format("{} line {}: unknown scene \"{}\"", replay_.file, e.line, e.text));
                world_.loadSceneNow(e.text);
                break;
            case K::Button: {
                auto& press = AutomationHooks::current().pressButton;
                if (!press || !press(e.text))
                    throw ReplayError(fmt::format("{} line {}: no active button named {}; the game has gone "
                                                  "another way than when it was recorded",
                                                  replay_.file, e.line, e.text));
                break;
            }
            case K::Press: input.press(at); break;
            case K::Release: input.release(at); break;
            case K::Move: input.move(at); break;
            case K::Key: input.key(e.key); break;
        }
    }
    return step;
}

// ---- The saved game a run starts from ----------------------------------------------

ReplayStart replayStartNow(const Settings& settings, uint32_t seed, const std::string& scene) {
    ReplayStart s;
    s.seed = seed;
    s.scene = scene;
    s.windowSize = settings.windowSize;
    s.network = settings.network;
    const Stores& stores = Stores::current();
    // A missing store leaves its object empty. The visit puts the value into the JSON as the type
    // it has in the store, so that restoring can tell texts from integers.
    if (stores.prefs)
        for (const auto& [key, value] : stores.prefs->all())
            std::visit([&, &key = key](const auto& v) { s.prefs[key] = v; }, value);
    // Limited to the keys that encryptedSnapshotKeys lists; one that the store does not have is
    // left out rather than written as some default.
    if (stores.encrypted)
        for (const std::string& key : encryptedSnapshotKeys())
            if (stores.encrypted->hasKey(key)) s.encrypted[key] = stores.encrypted->getInt(key);
    return s;
}

// Sets the recorded keys and removes none, so a key that a store already had and the replay lacks
// keeps its value.
void restoreReplayStores(const ReplayStart& start) {
    const Stores& stores = Stores::current();
    if (stores.prefs)
        for (const auto& [key, value] : start.prefs.items()) {
            // get<int32_t> converts without a range check and relies on parseStart having refused
            // anything larger.
            if (value.is_string()) stores.prefs->setString(key, value.get<std::string>());
            else stores.prefs->setInt(key, value.get<int32_t>());
        }
    if (stores.encrypted)
        for (const auto& [key, value] : start.encrypted.items()) stores.encrypted->setInt(key, value.get<int32_t>());
}

}  // namespace pw
