#pragma once
// The app: everything between main() and the frame loop. It resolves the
// data folder, opens the log and the stores there, seeds the random source,
// builds the World with the game's scenes and the engine's systems, chooses
// the platform back end and runs the loop
//
//     pollEvents → World::runFrame(frameDelta) → present
//
// until --frames N have run, the automation script has ended or the window
// was closed. Other ways of running the same game (checking the levels, the
// bot) are modes: one AppMode row in main()'s table each.

#include "engine/platform/base/Platform.h"
#include "engine/platform/base/Settings.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace pw {

class World;
class PrefStore;
class EncryptedStore;
class ScriptRunner;
class ReplayRecorder;
class ReplayPlayer;
struct ReplayStart;

/// The program's version ("0.1.0").
const char* programVersion();

/// Exit codes of the pinwheel program.
enum ExitCode : int {
    kExitOk = 0,       // the run finished
    kExitFailure = 1,  // something failed while running (data folder, a script step, a write)
    kExitUsage = 2,    // bad flag, bad value, bad script, unknown scene
};

/// A reason the app cannot go on, with the exit code it ends with.
class AppError : public std::runtime_error {
  public:
    AppError(int exitCode, const std::string& message) : std::runtime_error(message), exitCode_(exitCode) {}
    int exitCode() const { return exitCode_; }

  private:
    int exitCode_;
};

/// What the game gives the engine's app.
struct AppConfig {
    /// Registers every scene builder (the game's registerGameScenes).
    std::function<void(World&)> registerScenes;
    /// The scene to start in when no --scene is given.
    std::string firstScene;
    /// The window's icon, a PNG by its path in the assets folder; empty for none.
    std::string windowIcon = {};
    /// Opens the platform in place of the one the settings choose (a test's
    /// own); empty for the settings' choice.
    std::function<std::unique_ptr<Platform>(const Settings&)> openPlatform = {};
};

class App {
  public:
    App(Settings settings, AppConfig config);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    /// Builds the world and its scenes, reads the script (every line is
    /// checked before anything runs), opens the data folder, the log and the
    /// stores, seeds the random source, starts the platform and systems and
    /// loads the start scene. Throws AppError.
    void open();
    /// Opens (if not yet) and runs the loop to its end. Returns the exit code;
    /// a failure is logged with a clear message.
    int run();
#ifdef __EMSCRIPTEN__
    /// The web page's run: opens the app, hands its frames to the browser's
    /// animation frames and returns at once (the app then outlives main()).
    /// After each save the saved game is copied to the browser's storage.
    /// When the loop ends the app finishes, closes and tells the page.
    static int runInBrowser(std::unique_ptr<App> app);
#endif
    /// One frame: events, the script's (or the replay's) next input, the
    /// frame, present. False once the window closed, the script or the
    /// replay ended; throws AppError when a script step fails.
    bool frame();
    /// The end of a run however it ended: writes the replay (--record) and
    /// the snapshot (--dump). Throws AppError when one cannot be written.
    void finish();

    /// Records the run from the next frame on, as if it had started there
    /// with `seed` in `scene` (the bot records each attempt this way). Also
    /// callable from inside a frame, as its scene loads: the recording then
    /// starts with the frame after it.
    void startRecording(uint32_t seed, const std::string& scene);
    /// The replay recorded since startRecording; recording stops.
    std::string stopRecording();

    World& world() { return *world_; }
    Platform& platform() { return *platform_; }
    const Settings& settings() const { return settings_; }
    long framesRun() const { return framesRun_; }

  private:
    void openDataFolder();
    void lockDataFolder(const std::filesystem::path& dir);
    void openReplay();
    void loop();
    bool reachedEnd() const;
    void writeScreenshot();

    Settings settings_;
    AppConfig config_;
    std::unique_ptr<World> world_;
    std::unique_ptr<PrefStore> prefs_;
    std::unique_ptr<EncryptedStore> encrypted_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<ScriptRunner> script_;
    std::unique_ptr<ReplayRecorder> recorder_;
    std::unique_ptr<ReplayStart> replayStart_;
    std::unique_ptr<ReplayPlayer> replay_;
    std::string replayDataDir_;  // a replay's own saved game, removed at the end
    Input viewerInput_;          // what the player does while a replay plays: ignored
    long framesRun_ = 0;
    long recordingFrom_ = 0;     // the frame a recording began at
    bool inFrame_ = false;       // inside the world's frame
    bool opened_ = false;
    bool logOpen_ = false;
    bool screenshotTaken_ = false;
    int lockFd_ = -1;  // the data folder's lock, held while the app is open
};

/// A way of running the program other than playing, chosen by a flag: its
/// row in main()'s table. A row without `run` only declares a flag that
/// other code reads from Settings::extra (a level number for a mode); its
/// `with` names the mode flag it belongs to, and the flag given without that
/// mode is refused.
struct AppMode {
    ExtraFlag flag;
    std::function<int(App&)> run;
    /// False for a mode that only reads the game's files (checking the
    /// levels): the app is not opened, so the saved game is not touched.
    bool opensSavedGame = true;
    std::string with;
    /// Checks the mode's flags before anything is opened (the data folder
    /// included): prints what is wrong and returns a non-zero exit code, or
    /// returns 0.
    std::function<int(const Settings&)> check;

    static AppMode mode(ExtraFlag flag, std::function<int(App&)> run, std::function<int(const Settings&)> check = {},
                        bool opensSavedGame = true) {
        return {std::move(flag), std::move(run), opensSavedGame, "", std::move(check)};
    }
    /// A flag of the mode whose flag is `with`.
    static AppMode optionOf(std::string with, ExtraFlag flag) {
        return {std::move(flag), {}, true, std::move(with), {}};
    }
};

/// What main() does: resolves the settings (printing --help or a bad flag's
/// message), picks the mode and runs it. Returns the exit code.
int runProgram(int argc, char** argv, const AppConfig& config, const std::vector<AppMode>& modes = {});

}  // namespace pw
