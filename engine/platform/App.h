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

#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"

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
    /// One frame: events, the script's next input, the frame, present.
    /// False once the window closed or the script ended; throws AppError
    /// when a script step fails.
    bool frame();

    World& world() { return *world_; }
    Platform& platform() { return *platform_; }
    const Settings& settings() const { return settings_; }
    long framesRun() const { return framesRun_; }

  private:
    void openDataFolder();
    void lockDataFolder(const std::filesystem::path& dir);
    void loop();
    void writeScreenshot();

    Settings settings_;
    AppConfig config_;
    std::unique_ptr<World> world_;
    std::unique_ptr<PrefStore> prefs_;
    std::unique_ptr<EncryptedStore> encrypted_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<ScriptRunner> script_;
    long framesRun_ = 0;
    bool opened_ = false;
    bool logOpen_ = false;
    bool screenshotTaken_ = false;
    int lockFd_ = -1;  // the data folder's lock, held while the app is open
};

/// A way of running the program other than playing, chosen by a flag: its
/// row in main()'s table. A row without `run` only declares a flag that
/// other code reads from Settings::extra (a level number for a mode).
struct AppMode {
    ExtraFlag flag;
    std::function<int(App&)> run;
    /// False for a mode that only reads the game's files (checking the
    /// levels): the app is not opened, so the saved game is not touched.
    bool opensSavedGame = true;
};

/// What main() does: resolves the settings (printing --help or a bad flag's
/// message), picks the mode and runs it. Returns the exit code.
int runProgram(int argc, char** argv, const AppConfig& config, const std::vector<AppMode>& modes = {});

}  // namespace pw
