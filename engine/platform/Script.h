#pragma once
// Automation scripts: plain text, one step a line, driving a headless run
// for tests and for anyone checking the game:
//
//     # comments and blank lines are skipped
//     frames 30          run 30 frames
//     seconds 1.5        run frames until 1.5 s of game time have passed
//     tap 360 200        press the pointer at pixel (360, 200) from the
//                        bottom-left, run one frame; released the next frame
//     key back           press a key (0-9 or back), run one frame
//     press PlayButton   press the active button with that object name, run one frame
//     scene MainMenu     load a scene now, between frames
//     dump out/state.json  write the snapshot (engine/platform/Snapshot.h)
//
// The whole file is parsed before anything runs, so a bad line anywhere
// stops the run before its first frame.

#include "engine/platform/base/Input.h"

#include <glm/vec2.hpp>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

class World;

/// A bad script line or a step that could not be carried out; the message
/// names the file and the line.
class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct ScriptStep {
    enum class Kind { Frames, Seconds, Tap, Key, Press, Scene, Dump };
    Kind kind = Kind::Frames;
    int line = 0;
    long frames = 0;      // Frames
    double seconds = 0;   // Seconds
    glm::vec2 point{0};   // Tap
    Key key = Key::Back;  // Key
    std::string text;     // Press: button name; Scene: scene name; Dump: path
};

struct Script {
    std::string file;  // for messages
    std::vector<ScriptStep> steps;
};

/// Parses a script. `sceneExists` (optional) rejects unknown scene names at
/// parse time. Throws ScriptError naming `file` and the line.
Script parseScript(std::string_view text, const std::string& file,
                   const std::function<bool(const std::string&)>& sceneExists = {});
/// Reads and parses the script file at `path`.
Script loadScript(const std::string& path, const std::function<bool(const std::string&)>& sceneExists = {});

/// What the engine modules lend the automation interface. The UI fills
/// pressButton (true when an active button of that name was pressed) and
/// the renderer captureScreen (true when the PNG was written); installSystems
/// (engine/platform/Systems.h) wires them. Empty hooks mean "not available".
struct AutomationHooks {
    std::function<bool(std::string_view name)> pressButton;
    std::function<bool(const std::string& path)> captureScreen;
    static AutomationHooks& current();
};

/// Plays a parsed script frame by frame inside the app's loop:
///     while (runner.beforeFrame()) { runFrame; runner.afterFrame(); }
class ScriptRunner {
  public:
    ScriptRunner(Script script, World& world);

    /// Carries out the steps that need no frame (scene, dump) and feeds the
    /// input of the next frame. False once the script has ended. Throws
    /// ScriptError when a step fails.
    bool beforeFrame();
    /// Counts the frame just run against the current step.
    void afterFrame();

    bool finished() const { return next_ >= script_.steps.size() && framesLeft_ == 0 && !waitingForTime_; }
    /// False once no step left will run another frame (only scene loads and
    /// dumps remain): the frame just run was the script's last.
    bool framesRemain() const;

    /// Told of each scene load and button press once it is carried out
    /// (a recording writes them down: they do not go through the input).
    std::function<void(const ScriptStep&)> onStepDone;

  private:
    [[noreturn]] void fail(const ScriptStep& step, const std::string& message) const;

    Script script_;
    World& world_;
    size_t next_ = 0;
    long framesLeft_ = 0;
    bool waitingForTime_ = false;
    double timeTarget_ = 0, timeSeen_ = 0;
    long framesWaited_ = 0, framesAllowed_ = 0;
    const ScriptStep* current_ = nullptr;
    bool releasePending_ = false;
    glm::vec2 releaseAt_{0};
};

}  // namespace pw
