#pragma once
// Replays: a run written down as where it started (the seed, the settings
// that change play, the saved game it began from) and every input with the
// number of the frame it reached the game in, so that it plays back, headless
// or in a window, to the same state. The file is plain text, one line each:
//
//     pinwheel-replay 1
//     version 0.1.0
//     start {"seed":7,"scene":"GamePlayScene","window-size":[720,1280],
//            "network":"auto","prefs":{"Coins":120},"encrypted":{"unlocked_level":4}}
//     0 size 720 1280          the screen size, whenever it changes
//     12 press 360 200         pointer down at a pixel from the bottom-left
//     13 release 360 200       pointer up
//     13 move 362 204          the pointer moved without going down or up
//     40 key back              a key (0-9 or back)
//     41 step 0.0171           a frame that did not take 1/60 s (a window's clock)
//     41 scene MainMenuScene   a scene a script loaded before the frame
//     42 button PlayButton     a button a script pressed by name before the frame
//     end 600                  the run ended after 600 frames
//
// Frame numbers never go back. A replay of another version of the game, or a
// damaged one (a line that does not read, frames out of order, no end line,
// anything after it), is refused with the file and the line.

#include "engine/platform/base/Input.h"
#include "engine/platform/base/Settings.h"

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

class World;

/// A replay that cannot be read or played on; the message names the file and
/// the line.
class ReplayError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Where a recorded run began.
struct ReplayStart {
    uint32_t seed = 0;
    std::string scene;
    glm::ivec2 windowSize{720, 1280};
    NetworkMode network = NetworkMode::Auto;
    nlohmann::json prefs = nlohmann::json::object();      // key → integer or text
    nlohmann::json encrypted = nlohmann::json::object();  // key → integer
};

struct ReplayEvent {
    enum class Kind { Size, Step, Scene, Button, Press, Release, Move, Key };
    long frame = 0;
    Kind kind = Kind::Press;
    int line = 0;
    glm::vec2 point{0};  // Size (width, height), Press, Release, Move
    float step = 0;      // Step
    Key key = Key::Back; // Key
    std::string text;    // Scene, Button
};

struct Replay {
    std::string file;  // for messages
    ReplayStart start;
    std::vector<ReplayEvent> events;  // in frame order
    long frames = 0;                  // the frames the run lasted
};

/// Reads a replay written by `version` of the game. Throws ReplayError.
Replay parseReplay(std::string_view text, const std::string& file, std::string_view version);
Replay loadReplay(const std::string& path, std::string_view version);

/// Writes a replay as the run goes. The owner tells it of every frame just
/// before the frame runs, and of the scene loads and button presses a script
/// makes between frames.
class ReplayRecorder {
  public:
    ReplayRecorder(const ReplayStart& start, std::string_view version);

    void sceneLoaded(long frame, const std::string& name);
    void buttonPressed(long frame, const std::string& name);
    /// What `input` holds as frame `frame` runs, and the frame's time step.
    void frame(long frame, const Input& input, float step);
    /// The whole replay of a run that lasted `frames` frames.
    std::string finish(long frames);

  private:
    void add(long frame, std::string_view what);

    std::string text_;
    glm::vec2 size_{-1}, position_{0};
};

/// Plays a replay back into the running game, frame by frame.
class ReplayPlayer {
  public:
    ReplayPlayer(Replay replay, World& world);

    /// Carries out what was recorded before frame `frame` (scene loads,
    /// button presses) and feeds its input into the world's input, scaled
    /// to the screen it has now. Returns the frame's time step. Throws
    /// ReplayError when a recorded button press finds no button.
    float feed(long frame);
    long frames() const { return replay_.frames; }
    const ReplayStart& start() const { return replay_.start; }

  private:
    Replay replay_;
    World& world_;
    size_t next_ = 0;
    glm::vec2 recordedSize_{0};
};

/// The start of a run as the stores and settings stand now.
ReplayStart replayStartNow(const Settings& settings, uint32_t seed, const std::string& scene);
/// Fills the stores in use with a replay's saved game.
void restoreReplayStores(const ReplayStart& start);

}  // namespace pw
