/*
 * Reads a list of steps from text and acts them out on a running World, frame by frame.
 * parseScript turns each line into a ScriptStep through parseLine, and problems found there come
 * out as a ScriptError with file and line. ScriptRunner is then driven from outside: beforeFrame
 * carries out steps until one needs frames to pass, the caller runs the frame, and afterFrame
 * counts it off. The two share the frames left, the time being waited for and the release a tap
 * still owes.
 */
#include "engine/platform/Script.h"

#include "engine/object/World.h"
#include "engine/platform/Snapshot.h"
#include "engine/platform/base/DataFile.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <optional>

namespace pw {
namespace {

// Far more steps than any test or replay needs, and still read in an instant.
constexpr size_t kScriptFileLimit = size_t(16) << 20;

// The cast to unsigned char matters, since isspace is undefined for negative values, which bytes
// beyond ASCII can be. Trimming also takes off the carriage return of a CRLF line end.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        size_t start = i;
        while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// Thrown inside the parser; turned into a ScriptError with file and line.
struct LineError {
    std::string message;
};

// Both limits are included, and the whole word has to be digits with at most a leading minus:
// "12x" and "1e3" are refused.
long wholeNumber(std::string_view w, long min, long max, const char* what) {
    long v = 0;
    auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || ptr != w.data() + w.size() || v < min || v > max)
        throw LineError{
            fmt::format("{} must be a whole number from {} to {}, not \"{}\"", what, min, max, w)};
    return v;
}

// The finite test is needed beside the range: from_chars accepts "nan", and a NaN is neither below
// min nor above max.
double number(std::string_view w, double min, double max, const char* what) {
    double v = 0;
    auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || ptr != w.data() + w.size() || !std::isfinite(v) || v < min || v > max)
        throw LineError{fmt::format("{} must be a number from {} to {}, not \"{}\"", what, min, max, w)};
    return v;
}

// The count includes the step's own name, so "tap X Y" is 3.
void expectWords(const std::vector<std::string_view>& w, size_t count, const char* usage) {
    if (w.size() != count) throw LineError{fmt::format("expected \"{}\"", usage)};
}

// The rest of the line after the step's name: a name or path may hold spaces.
std::string rest(std::string_view line, std::string_view first, const char* usage) {
    // Cutting off the length of the first word works because parseScript has trimmed the line, so
    // the word stands at its very start. Spaces within the name stay as written.
    std::string_view r = trim(line.substr(first.size()));
    if (r.empty()) throw LineError{fmt::format("expected \"{}\"", usage)};
    return std::string(r);
}

// The line must hold at least one word, as front() on an empty list is undefined; parseScript
// skips blank lines before it calls this.
ScriptStep parseLine(std::string_view line, const std::function<bool(const std::string&)>& sceneExists) {
    const auto w = words(line);
    const std::string_view verb = w.front();
    ScriptStep s;
    using K = ScriptStep::Kind;
    if (verb == "frames") {
        expectWords(w, 2, "frames N");
        s.kind = K::Frames;
        s.frames = wholeNumber(w[1], 0, 100'000'000, "the frame count");
    } else if (verb == "seconds") {
        expectWords(w, 2, "seconds S");
        s.kind = K::Seconds;
        s.seconds = number(w[1], 0, 1'000'000, "the seconds");
    } else if (verb == "tap") {
        expectWords(w, 3, "tap X Y");
        s.kind = K::Tap;
        s.point = {float(number(w[1], 0, 100'000, "X")), float(number(w[2], 0, 100'000, "Y"))};
    } else if (verb == "key") {
        expectWords(w, 2, "key K");
        s.kind = K::Key;
        if (w[1] == "back") {
            s.key = Key::Back;
        } else if (w[1].size() == 1 && w[1][0] >= '0' && w[1][0] <= '9') {
            // Counts on the digit keys having consecutive values: "7" gives Digit0 plus 7.
            s.key = Key(int(Key::Digit0) + (w[1][0] - '0'));
        } else {
            throw LineError{fmt::format("the key must be 0-9 or back, not \"{}\"", w[1])};
        }
    } else if (verb == "press") {
        s.kind = K::Press;
        s.text = rest(line, verb, "press NAME");
    } else if (verb == "scene") {
        s.kind = K::Scene;
        s.text = rest(line, verb, "scene NAME");
        // Without a sceneExists function the name is let through here, and an unknown scene is
        // found only when the step runs.
        if (sceneExists && !sceneExists(s.text)) throw LineError{fmt::format("unknown scene \"{}\"", s.text)};
    } else if (verb == "dump") {
        s.kind = K::Dump;
        s.text = rest(line, verb, "dump PATH");
    } else {
        throw LineError{
            fmt::format("unknown step \"{}\" (steps: frames, seconds, tap, key, press, scene, dump)", verb)};
    }
    return s;
}

}  // namespace

Script parseScript(std::string_view text, const std::string& file,
                   const std::function<bool(const std::string&)>& sceneExists) {
    Script script{file, {}};
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t eol = text.find('\n');
        std::string_view line = trim(text.substr(0, eol));
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        // Skipped lines have been counted already, so numbers in messages match the file. A #
        // counts as a comment only at the start of a line; after a step it is part of that step.
        if (line.empty() || line.front() == '#') continue;
        try {
            ScriptStep step = parseLine(line, sceneExists);
            step.line = lineNumber;
            script.steps.push_back(std::move(step));
        } catch (const LineError& e) {
            throw ScriptError(fmt::format("{} line {}: {}: {}", file, lineNumber, e.message, line));
        }
    }
    return script;
}

Script loadScript(const std::string& path, const std::function<bool(const std::string&)>& sceneExists) {
    std::string problem;
    const std::optional<std::string> text = readDataFile(path, &problem, kScriptFileLimit);
    if (!text) throw ScriptError(fmt::format("cannot read the script {}: it {}", path, problem));
    return parseScript(*text, path, sceneExists);
}

AutomationHooks& AutomationHooks::current() {
    // Made on first use and shared by the whole program, so a hook set once serves both scripts
    // and replays.
    static AutomationHooks hooks;
    return hooks;
}

// ---- Running -------------------------------------------------------------------

ScriptRunner::ScriptRunner(Script script, World& world) : script_(std::move(script)), world_(world) {}

// Always throws, so code after a call to it does not run.
void ScriptRunner::fail(const ScriptStep& step, const std::string& message) const {
    throw ScriptError(fmt::format("{} ({} line {})", message, script_.file, step.line));
}

bool ScriptRunner::beforeFrame() {
    Input& input = world_.input();
    // Comes before the steps, so the release of a tap reaches the game one frame after its press,
    // even when the script has no step left and false is returned just below.
    if (releasePending_) {
        input.release(releaseAt_);
        releasePending_ = false;
    }
    using K = ScriptStep::Kind;
    // Steps that need no frame run one after another in a single call; the loop ends at the first
    // that sets framesLeft_ or waitingForTime_. "frames 0" sets neither in effect and falls
    // through to the next step.
    while (framesLeft_ == 0 && !waitingForTime_) {
        if (next_ >= script_.steps.size()) return false;
        const ScriptStep& step = script_.steps[next_++];
        // Points into script_.steps, which is not changed while running; afterFrame needs it to
        // name the line when a wait is given up.
        current_ = &step;
        switch (step.kind) {
            case K::Frames:
                framesLeft_ = step.frames;
                break;
            case K::Seconds:
                timeTarget_ = world_.clock().time + step.seconds;
                // The small margin absorbs rounding in the summed frame times, here and in
                // afterFrame. A wait of 0 seconds is over at once.
                waitingForTime_ = world_.clock().time + 1e-6 < timeTarget_;
                // Game time can stand still (a time scale of 0): give up
                // rather than run for ever. Only frames in which it stood
                // still count, so a window on the real clock that draws
                // thousands of frames a second waits as long as it needs.
                framesWaited_ = 0;
                timeSeen_ = world_.clock().time;
                // A hundred times the frames the wait takes at 60 a second, plus 600: for 2
                // seconds that is 120 * 100 + 600 = 12600 frames of standing time.
                framesAllowed_ = long(std::ceil(step.seconds * 60.0)) * 100 + 600;
                break;
            case K::Tap:
                input.press(step.point);
                releasePending_ = true;
                releaseAt_ = step.point;
                framesLeft_ = 1;
                break;
            case K::Key:
                input.key(step.key);
                framesLeft_ = 1;
                break;
            case K::Press: {
                auto& press = AutomationHooks::current().pressButton;
                if (!press || !press(step.text))
                    fail(step, fmt::format("no active button named {}", step.text));
                // Reported only once the hook has found the button. Press and scene steps are the
                // two that report, as they act on the game directly and not through the input.
                if (onStepDone) onStepDone(step);
                framesLeft_ = 1;
                break;
            }
            case K::Scene:
                if (!world_.hasScene(step.text)) fail(step, fmt::format("unknown scene \"{}\"", step.text));
                // Takes no frame, so a dump on the next line is written before the new scene has
                // run one.
                world_.loadSceneNow(step.text);
                if (onStepDone) onStepDone(step);
                break;
            case K::Dump:
                try {
                    writeSnapshot(world_, step.text);
                } catch (const std::exception& e) {
                    fail(step, e.what());
                }
                break;
        }
    }
    return true;
}

// Looks ahead without carrying anything out: scene and dump steps, and waits of zero length, need
// no frame and are passed over.
bool ScriptRunner::framesRemain() const {
    if (framesLeft_ > 0 || waitingForTime_) return true;
    for (size_t i = next_; i < script_.steps.size(); ++i) {
        const ScriptStep& s = script_.steps[i];
        if (s.kind == ScriptStep::Kind::Scene || s.kind == ScriptStep::Kind::Dump) continue;
        if (s.kind == ScriptStep::Kind::Frames && s.frames == 0) continue;
        if (s.kind == ScriptStep::Kind::Seconds && s.seconds <= 0) continue;
        return true;
    }
    return false;
}

void ScriptRunner::afterFrame() {
    if (framesLeft_ > 0) --framesLeft_;
    if (waitingForTime_) {
        const double now = world_.clock().time;
        const bool moved = now > timeSeen_;
        timeSeen_ = now;
        // Tested before the standstill count, so a frame that reaches the target ends the wait
        // whatever the count was.
        if (now + 1e-6 >= timeTarget_) {
            waitingForTime_ = false;
        } else if (moved) {
            framesWaited_ = 0;
        } else if (++framesWaited_ > framesAllowed_) {
            // Cleared before fail, which throws, so the runner is not left waiting if the caller
            // catches the error.
            waitingForTime_ = false;
            fail(*current_, fmt::format("game time is not advancing (time scale {}); gave up after {} frames",
                                        world_.clock().timeScale, framesWaited_));
        }
    }
}

}  // namespace pw
