/*
 * Runs the program from command line to exit code. runProgram resolves the settings, answers the
 * flags that need no game, picks at most one mode and hands an App to it or to a plain run.
 * App::open prepares the world, the script or replay, the data folder, the stores and the platform
 * in an order where each step relies on the ones before. frame() then moves input through the
 * script, replay and recorder into the world and presents the result, while framesRun_ serves as
 * the shared clock for limits and recordings. finish() writes the replay and snapshot, and the
 * destructor closes everything in a fixed order.
 */
#include "engine/platform/App.h"

#include "engine/object/World.h"
#include "engine/platform/Replay.h"
#include "engine/platform/Script.h"
#include "engine/platform/Snapshot.h"
#include "engine/platform/Systems.h"
#include "engine/platform/base/DataFile.h"
#include "engine/platform/base/Log.h"
#include "engine/store/EncryptedStore.h"
#include "engine/store/PrefStore.h"
#include "engine/store/SaveNotices.h"
#include "engine/store/Sqlite.h"
#include "engine/time/Random.h"

#ifdef __EMSCRIPTEN__
#include "engine/platform/web/Browser.h"

#include <emscripten.h>
#endif

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace pw {
namespace fs = std::filesystem;

namespace {

// A signal handler may interrupt the program anywhere, so it does no more than set this flag;
// loop() reads it between frames.
volatile std::sig_atomic_t g_stopRequested = 0;

void requestStop(int) {
    g_stopRequested = 1;
}

// Ctrl+C or a termination request ends the loop after the current frame, so
// the stores and the log are closed as on a normal exit.
class StopSignals {
  public:
    StopSignals() {
        // Cleared before the handlers go in, or a stop request from an earlier loop in the same
        // process would end this one at once.
        g_stopRequested = 0;
        previousInt_ = std::signal(SIGINT, requestStop);
        previousTerm_ = std::signal(SIGTERM, requestStop);
    }
    ~StopSignals() {
        std::signal(SIGINT, previousInt_);
        std::signal(SIGTERM, previousTerm_);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

  private:
    void (*previousInt_)(int);
    void (*previousTerm_)(int);
};

// Writes `text` to `path` whole: a file of that name holds the old text or
// the new, never half of one.
void writeWhole(const std::string& path, const std::string& text, const char* what) {
    std::error_code ec;
    if (const fs::path folder = fs::path(path).parent_path(); !folder.empty()) fs::create_directories(folder, ec);
    // The temporary file sits in the same folder as the target, so the rename below stays within
    // one file system and can replace the old file in a single step.
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Buffered text may reach the disk as late as this flush, so a full disk shows up in the
        // check below; the stream's destructor would swallow the error.
        out.flush();
        if (!out) {
            fs::remove(temporary, ec);
            throw AppError(kExitFailure, fmt::format("cannot write the {} {}", what, path));
        }
    }
    // The inner block has closed the stream by now, so the complete file is what gets the final
    // name.
    fs::rename(temporary, path, ec);
    if (ec) {
        fs::remove(temporary, ec);
        throw AppError(kExitFailure, fmt::format("cannot write the {} {}", what, path));
    }
}

}  // namespace

const char* programVersion() {
    return PINWHEEL_VERSION;
}

App::App(Settings settings, AppConfig config) : settings_(std::move(settings)), config_(std::move(config)) {}

App::~App() {
    // The loop has ended, however it was run: the objects hear that the app
    // quits, then go, both while the stores are open (their hooks write to them).
    if (world_ && opened_) {
        // An exception leaving a destructor would terminate the program, so a failing quit hook is
        // logged and the closing goes on.
        try {
            world_->notifyQuit();
        } catch (const std::exception& e) {
            log::error("quitting: {}", e.what());
        }
    }
    // The world goes before the platform because its systems were installed with a reference to
    // that platform.
    world_.reset();
    platform_.reset();
    AutomationHooks::current() = {};
    Stores& stores = Stores::current();
    // The shared pointers are cleared only while they still point at this app's stores; another
    // app may have put its own there since.
    if (stores.prefs == prefs_.get()) stores.prefs = nullptr;
    if (stores.encrypted == encrypted_.get()) stores.encrypted = nullptr;
    try {
        if (prefs_) prefs_->flush();
        if (encrypted_) encrypted_->flush();
    } catch (const std::exception& e) {
        log::error("closing the stores: {}", e.what());
    }
    encrypted_.reset();
    prefs_.reset();
    // The log closes after the stores, so an error from their last flush is still written to it.
    if (logOpen_) log::openFile("");
    if (&activeSettings() == &settings_) setActiveSettings(nullptr);
    // Closing the descriptor gives up the folder lock. It comes after the stores are flushed and
    // closed, so a copy started next reads the final saved game.
    if (lockFd_ >= 0) ::close(lockFd_);
    // Set only when openReplay made a temporary folder, so the player's own data folder is not
    // deleted here. The database and the log inside it are closed by this point.
    if (!replayDataDir_.empty()) {
        std::error_code ec;
        fs::remove_all(replayDataDir_, ec);
    }
}

void App::openDataFolder() {
    const fs::path dir(settings_.dataDir);
    std::string problem;
    if (!makePrivateFolders(dir.string(), &problem))
        throw AppError(kExitFailure, fmt::format("cannot open the data folder {}: {}", dir.string(), problem));
    // Creating files in a folder takes both write and search permission. Asking now gives one
    // clear message instead of a failure from whichever file is opened first.
    if (::access(dir.c_str(), R_OK | W_OK | X_OK) != 0)
        throw AppError(
            kExitFailure,
            fmt::format("cannot open the data folder {}: no permission to write there", dir.string()));
    // The lock comes before the log and the stores, so a second copy is turned away before it
    // opens either.
    lockDataFolder(dir);
    log::openFile((dir / "pinwheel.log").string());
    logOpen_ = true;
    const std::string database = (dir / "pinwheel.db").string();
    try {
        prefs_ = std::make_unique<PrefStore>(database);
        // Both stores work on the same database file; the encrypted one also takes the path of a
        // key file beside it.
        encrypted_ = std::make_unique<EncryptedStore>(database, (dir / "pinwheel.key").string());
    } catch (const std::exception& e) {
        throw AppError(kExitFailure,
                       fmt::format("cannot open the saved game in {}: {}", dir.string(), e.what()));
    }
    // Stores::current() gets plain pointers while this app keeps ownership, which is why the
    // destructor must clear them before the stores go.
    Stores::current().prefs = prefs_.get();
    Stores::current().encrypted = encrypted_.get();
}

// Two copies on one saved game would each write back what they read at their
// start, rolling the other's progress back. The lock is held until the app
// closes; the system drops it when the process ends, however it ends.
void App::lockDataFolder(const fs::path& dir) {
    const std::string path = (dir / "pinwheel.lock").string();
    std::string problem;
    const int fd = openDataFileForAppend(path, &problem);
    if (fd < 0)
        throw AppError(kExitFailure, fmt::format("cannot open the data folder {}: the lock file {} {}",
                                                 dir.string(), path, problem));
    // LOCK_NB makes the call return at once when another process holds the lock; without it the
    // second copy would hang silently until the first one closed.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close() may overwrite errno before the message is chosen.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            throw AppError(kExitFailure,
                           fmt::format("pinwheel is already running with the data folder {}; close that copy "
                                       "first (nothing was changed)",
                                       dir.string()));
        throw AppError(kExitFailure, fmt::format("cannot lock the data folder {}: {}", dir.string(),
                                                 std::strerror(error)));
    }
    // Stored only once the lock is held. The lock lasts as long as this descriptor stays open, so
    // it must not be closed before the destructor does it.
    lockFd_ = fd;
}

// Must run after the scenes are registered and before open() picks the start scene and opens the
// data folder, since it overwrites the settings that both steps read.
void App::openReplay() {
    if (settings_.replay.empty()) return;
    if (!settings_.script.empty())
        throw AppError(kExitUsage, "--replay plays a recording back on its own; it does not take --script");
    Replay replay;
    try {
        replay = loadReplay(settings_.replay, programVersion());
    } catch (const ReplayError& e) {
        throw AppError(kExitUsage, e.what());
    }
    if (!world_->hasScene(replay.start.scene))
        throw AppError(kExitUsage, fmt::format("{} line 3: unknown scene \"{}\"", replay.file, replay.start.scene));
    // The run as it was recorded, on a saved game of its own: a replay never
    // touches the player's.
    settings_.seed = replay.start.seed;
    settings_.scene = replay.start.scene;
    settings_.windowSize = replay.start.windowSize;
    settings_.network = replay.start.network;
    std::string folder = (fs::temp_directory_path() / "pinwheel-replay-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the string's own writable
    // buffer; afterwards `folder` holds the real name.
    if (!mkdtemp(folder.data()))
        throw AppError(kExitFailure, fmt::format("cannot make a folder for the replay's saved game: {}",
                                                 std::strerror(errno)));
    // dataDir sends openDataFolder to the new folder, and replayDataDir_ marks that folder for
    // removal in the destructor.
    replayDataDir_ = settings_.dataDir = folder;
    // The start is copied out before the next line moves the replay into the player; open() needs
    // it later to fill the stores.
    replayStart_ = std::make_unique<ReplayStart>(replay.start);
    replay_ = std::make_unique<ReplayPlayer>(std::move(replay), *world_);
}

// A second call does nothing. opened_ is set on the last line, so after a failure partway the
// destructor skips the quit hooks and finish() writes nothing.
void App::open() {
    if (opened_) return;
    setActiveSettings(&settings_);
    world_ = std::make_unique<World>();
    if (config_.registerScenes) config_.registerScenes(*world_);

    // The script is read whole before anything runs or is written.
    if (!settings_.script.empty()) {
        try {
            // The loader checks scene names against the world, so the scenes have to be registered
            // before this point.
            Script script =
                loadScript(settings_.script, [this](const std::string& s) { return world_->hasScene(s); });
            script_ = std::make_unique<ScriptRunner>(std::move(script), *world_);
            script_->onStepDone = [this](const ScriptStep& step) {
                if (!recorder_) return;
                // Steps are stamped with the frame number inside the recording: with
                // recordingFrom_ at 120 and framesRun_ at 150, the step belongs to frame 30.
                if (step.kind == ScriptStep::Kind::Scene) recorder_->sceneLoaded(framesRun_ - recordingFrom_, step.text);
                if (step.kind == ScriptStep::Kind::Press) recorder_->buttonPressed(framesRun_ - recordingFrom_, step.text);
            };
        } catch (const ScriptError& e) {
            throw AppError(kExitUsage, e.what());
        }
    }
    openReplay();
    // Read after openReplay, so a replay's scene takes the place of the one from the settings.
    const std::string scene = settings_.scene.empty() ? config_.firstScene : settings_.scene;
    if (!world_->hasScene(scene))
        throw AppError(kExitUsage, fmt::format("unknown scene \"{}\" (the scenes: {})", scene,
                                               fmt::join(world_->sceneNames(), ", ")));
    if (!settings_.record.empty()) {
        // Found out now, not after an hour of play, if the replay cannot be written.
        std::error_code ec;
        const fs::path folder = fs::path(settings_.record).parent_path();
        if (!folder.empty()) fs::create_directories(folder, ec);
        // Tries the same temporary name that writeWhole uses later, so an existing recording under
        // the final name is left alone.
        const std::string probe = settings_.record + ".part";
        if (!std::ofstream(probe, std::ios::binary | std::ios::trunc))
            throw AppError(kExitFailure, fmt::format("cannot write the replay {}", settings_.record));
        fs::remove(probe, ec);
    }

    openDataFolder();
    // The recorded saved game goes into the fresh stores before the scene loads, so the scene's
    // objects start from the same data as in the recording.
    if (replayStart_) restoreReplayStores(*replayStart_);
    // The start state is captured before the scene loads and can change the stores.
    if (!settings_.record.empty()) startRecording(settings_.seed, scene);
    Random::seed(settings_.seed);
    std::string platformError;
    platform_ = config_.openPlatform ? config_.openPlatform(settings_)
                                     : makePlatform(settings_, config_.windowIcon, platformError);
    if (!platform_) throw AppError(kExitFailure, fmt::format("cannot open a window: {}", platformError));
    // Set before the scene loads, so objects that ask for the screen size while being built get
    // the real one.
    world_->input().setScreenSize(glm::vec2(platform_->drawableSize()));
    installSystems(*world_, settings_, *platform_);
    // A screenshot that cannot be taken is refused before the first frame instead of after the
    // whole run.
    if (!settings_.screenshot.empty() &&
        (!platform_->hasGraphics() || !AutomationHooks::current().captureScreen))
        throw AppError(kExitFailure,
                       fmt::format("cannot write the screenshot {}: the {} back end draws nothing",
                                   settings_.screenshot, platform_->name()));
    log::info("pinwheel: {} back end, seed {}, data folder {}", platform_->name(), settings_.seed,
              settings_.dataDir);
    world_->loadSceneNow(scene);
    opened_ = true;
}

bool App::frame() {
    // A quit asked for during the previous frame ends the run here, before new events are read.
    if (world_->quitRequested()) return false;
    Input& input = world_->input();
    // While a replay plays, only the replay's input reaches the game; the
    // window can still be closed.
    if (!platform_->pollEvents(replay_ ? viewerInput_ : input)) return false;
    if (replay_) {
        // The window's size is the one thing passed on from the viewer's input. That input is not
        // the world's, so its frame is ended here by hand.
        input.setScreenSize(viewerInput_.screenSize());
        viewerInput_.endFrame();
    }
    try {
        if (script_ && !script_->beforeFrame()) return false;
        if (!platform_->paused()) {
            float step = platform_->frameDelta();
            if (replay_) step = replay_->feed(framesRun_);
            // Recorded before the world runs and before framesRun_ grows, so a recording begun
            // between frames numbers its first frame 0.
            if (recorder_) recorder_->frame(framesRun_ - recordingFrom_, input, step);
            // Tells startRecording, when it is called from within the world's frame, that the
            // current frame is already under way.
            inFrame_ = true;
            world_->runFrame(step);
            inFrame_ = false;
            // Counted before the screenshot test, so with --frames 3 the third frame brings
            // framesRun_ to 3 and reachedEnd() holds in time.
            ++framesRun_;
            if (script_) script_->afterFrame();
            // The screenshot shows the last frame drawn, taken before it is
            // presented (the back buffer is undefined after the swap).
            if (!settings_.screenshot.empty() && !screenshotTaken_ &&
                (reachedEnd() || (script_ && !script_->framesRemain())))
                writeScreenshot();
        } else if (platform_->takeRedraw()) {
            world_->redraw();
        }
    } catch (const ScriptError& e) {
        // A script error here is a step that failed while running, hence kExitFailure; open()
        // reports an error found while reading the script as kExitUsage.
        throw AppError(kExitFailure, e.what());
    } catch (const ReplayError& e) {
        throw AppError(kExitFailure, e.what());
    }
    // The last frame is shown at once: no frame follows it to be paced for.
    const bool last = reachedEnd() || world_->quitRequested() || (script_ && !script_->framesRemain());
    platform_->present(last ? 0 : world_->clock().targetFrameRate);
    // True even after the last frame: the caller finds the end through reachedEnd() or through the
    // next call.
    return true;
}

void App::loop() {
    StopSignals signals;
    // A headless run with no end in sight keeps to real time instead of
    // spinning; its frame time stays a fixed 1/60 s either way.
    const bool paceHeadless = !platform_->hasGraphics() && settings_.frames == 0 && !script_;
    auto nextTick = std::chrono::steady_clock::now();
    while (!reachedEnd()) {
        // Leaving by break is a normal end: run() still writes the screenshot, replay and snapshot
        // that were asked for.
        if (g_stopRequested) {
            log::info("stopping on request");
            break;
        }
        if (!frame()) break;
        if (paceHeadless) {
            // The deadline grows from the previous deadline, not from the present time, so a slow
            // frame is made up by shorter waits. A target of 60 gives steps of 16666 microseconds;
            // the floor of 1 prevents a division by zero.
            nextTick += std::chrono::microseconds(1'000'000 / std::max(world_->clock().targetFrameRate, 1));
            std::this_thread::sleep_until(nextTick);
        }
    }
}

bool App::reachedEnd() const {
    // A frame limit of 0 means no limit, so such a run ends by the replay's length or by frame()
    // returning false.
    return (settings_.frames > 0 && framesRun_ >= settings_.frames) || (replay_ && framesRun_ >= replay_->frames());
}

void App::startRecording(uint32_t seed, const std::string& scene) {
    recorder_ = std::make_unique<ReplayRecorder>(replayStartNow(settings_, seed, scene), programVersion());
    // The frame under way is left out: called inside a frame while framesRun_ is 41, this gives
    // 42, and the next frame is recorded as number 0.
    recordingFrom_ = framesRun_ + (inFrame_ ? 1 : 0);
}

std::string App::stopRecording() {
    if (!recorder_) return {};
    // The length is counted from the recording's own start: begun at 42 and stopped at 100, it is
    // 58 frames long.
    std::string text = recorder_->finish(framesRun_ - recordingFrom_);
    recorder_.reset();
    return text;
}

void App::finish() {
    if (!opened_) return;
    // A recording already taken with stopRecording leaves recorder_ empty, so nothing is written
    // for it here.
    if (!settings_.record.empty() && recorder_) writeWhole(settings_.record, stopRecording(), "replay");
    if (!settings_.dump.empty()) {
        try {
            writeSnapshot(*world_, settings_.dump);
        } catch (const std::exception& e) {
            throw AppError(kExitFailure, e.what());
        }
    }
}

void App::writeScreenshot() {
    if (settings_.screenshot.empty() || screenshotTaken_) return;
    // Set before the attempt, so a failed capture is reported once and not tried again.
    screenshotTaken_ = true;
    auto& capture = AutomationHooks::current().captureScreen;
    if (!platform_->hasGraphics() || !capture)
        throw AppError(kExitFailure,
                       fmt::format("cannot write the screenshot {}: the {} back end draws nothing",
                                   settings_.screenshot, platform_->name()));
    std::error_code ec;
    if (const fs::path folder = fs::path(settings_.screenshot).parent_path(); !folder.empty())
        fs::create_directories(folder, ec);
    if (!capture(settings_.screenshot))
        throw AppError(kExitFailure, fmt::format("cannot write the screenshot {}", settings_.screenshot));
}

int App::run() {
    try {
        open();
        loop();
        // Covers runs that ended without frame() seeing a last frame, such as a stop request; it
        // does nothing when the screenshot is already taken.
        writeScreenshot();
        finish();
    } catch (const AppError& e) {
        log::error("{}", e.what());
        return e.exitCode();
    }
    log::info("finished after {} frames", framesRun_);
    return kExitOk;
}

#ifdef __EMSCRIPTEN__
namespace {

App*& appInBrowser() {
    static App* app = nullptr;
    return app;
}

}  // namespace

int App::runInBrowser(std::unique_ptr<App> owned) {
    // Shared ownership makes the frame callback below copyable, which a captured unique_ptr would
    // not allow.
    std::shared_ptr<App> app(std::move(owned));
    if (browser::savedGameUnreadable())
        addSaveNotice("Your saved game in this browser could not be read. It is left as it was, and this game "
                      "is not saved; reload the page to try again.");
    try {
        app->open();
    } catch (const AppError& e) {
        log::error("{}", e.what());
        browser::pageEnded(e.exitCode(), e.what());
        return e.exitCode();
    }
    // Set once open() has succeeded; from then on each commit also copies the saved game to the
    // browser's storage.
    sqlite::Database::setCommitHook([](const std::string&) { browser::persistSavedGame(); });
    appInBrowser() = app.get();
    browser::runFrames([app]() mutable {
        int code = kExitOk;
        std::string message;
        try {
            if (app->frame()) return true;
            app->finish();
        } catch (const AppError& e) {
            log::error("{}", e.what());
            code = e.exitCode();
            message = e.what();
        } catch (const std::exception& e) {
            // On the desktop the program would stop here; the page says why.
            log::error("stopped: {}", e.what());
            code = kExitFailure;
            message = e.what();
        }
        log::info("finished after {} frames", app->framesRun());
        // Cleared before the app is destroyed, so pinwheelSnapshot answers "{}" instead of reading
        // an app that is gone.
        appInBrowser() = nullptr;
        app.reset();  // the stores close, saving what was left
        // The destructor has just flushed the stores, so this copy includes the last changes; the
        // page is told of the end only afterwards.
        browser::persistSavedGame();
        browser::pageEnded(code, message);
        return false;
    });
    // The game is still running at this return. Its real exit code reaches the page through
    // pageEnded.
    return kExitOk;
}

}  // namespace pw

// The page's view of the running game, for its own tests: the snapshot
// (README, "Snapshot") as JSON text, "{}" once the game has ended.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pinwheelSnapshot() {
    // Static, so the returned pointer stays valid after the call; the next call replaces the text.
    static std::string text;
    text = pw::appInBrowser() ? pw::makeSnapshot(pw::appInBrowser()->world()).dump() : "{}";
    return text.c_str();
}

namespace pw {
#endif

// ---- The program -----------------------------------------------------------------

int runProgram(int argc, char** argv, const AppConfig& config, const std::vector<AppMode>& modes) {
    SettingsSources sources;
    // Skips the program name, but copes with an empty argument list: argc 3 yields two arguments,
    // argc 0 yields none.
    sources.args.assign(argv + std::min(argc, 1), argv + argc);
    sources.programPath = currentProgramPath();
    // The flags of all rows are declared before parsing, including rows without `run`, or they
    // would be rejected as unknown.
    for (const AppMode& m : modes) sources.extraFlags.push_back(m.flag);

    Settings settings;
    try {
        settings = resolveSettings(sources);
    } catch (const SettingsError& e) {
        // No log file is open yet, so messages up to the start of the app go straight to the
        // terminal.
        std::fprintf(stderr, "pinwheel: %s\n", e.what());
        return kExitUsage;
    }
    if (settings.help) {
        std::fputs(settingsHelp(sources.extraFlags).c_str(), stdout);
        return kExitOk;
    }
    if (!settings.manPage.empty()) {
        std::ofstream out(settings.manPage, std::ios::binary | std::ios::trunc);
        out << settingsManual(sources.extraFlags, programVersion());
        // The flush forces the text out, so a failed open or write is noticed before success is
        // returned.
        if (!out.flush()) {
            std::fprintf(stderr, "pinwheel: cannot write the manual page %s\n", settings.manPage.c_str());
            return kExitFailure;
        }
        return kExitOk;
    }
    if (settings.version) {
        std::printf("pinwheel %s\n", programVersion());
        return kExitOk;
    }

    const AppMode* chosen = nullptr;
    for (const AppMode& m : modes) {
        if (!m.run || !settings.hasExtra(m.flag.name)) continue;
        if (chosen) {
            std::fprintf(stderr, "pinwheel: --%s and --%s cannot run together\n", chosen->flag.name.c_str(),
                         m.flag.name.c_str());
            return kExitUsage;
        }
        chosen = &m;
    }
    for (const AppMode& m : modes) {
        // Refuses an option whose mode was not given, since it would otherwise have no effect and
        // the user would not know.
        if (m.with.empty() || !settings.hasExtra(m.flag.name) || settings.hasExtra(m.with)) continue;
        std::fprintf(stderr, "pinwheel: --%s goes with --%s (see --help)\n", m.flag.name.c_str(), m.with.c_str());
        return kExitUsage;
    }
    // Runs before the App exists, so a bad mode flag leaves the data folder untouched.
    if (chosen && chosen->check)
        if (const int code = chosen->check(settings); code != kExitOk) return code;
    // A recording starts with the run; a mode starts its own play inside it.
    if (chosen && (!settings.record.empty() || !settings.replay.empty())) {
        std::fprintf(stderr, "pinwheel: --%s records or plays back a plain run, not --%s\n",
                     settings.record.empty() ? "replay" : "record", chosen->flag.name.c_str());
        return kExitUsage;
    }

#ifdef __EMSCRIPTEN__
    if (!chosen) return App::runInBrowser(std::make_unique<App>(std::move(settings), config));
#endif
    App app(std::move(settings), config);
    if (!chosen) return app.run();
    try {
        // Without open() the app has no world or platform, so a mode that opts out must not call
        // world() or platform().
        if (chosen->opensSavedGame) app.open();
        const int code = chosen->run(app);
        // Does nothing if the app was not opened. If a write fails here, the exception's exit code
        // replaces the mode's own.
        app.finish();
        return code;
    } catch (const AppError& e) {
        log::error("{}", e.what());
        return e.exitCode();
    }
}

}  // namespace pw
