#pragma once
// The game's settings and where they come from. Each setting is looked up,
// highest first, in: command-line flags (--data DIR), environment variables
// (PINWHEEL_DATA), a settings file (JSON; "settings.json" in the data folder,
// or the file given by --settings) and finally its default. Every setting is
// one row of the table in Settings.cpp, which also writes --help; a new
// setting is a new row there and a field here.

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pw {

enum class NetworkMode { Auto, Online, Offline };
/// How the desktop's simulated advertisements end (no phone, no real ones):
/// watched to the end, closed early, or never loaded (no answer comes).
enum class SimulatedAds { Watch, Skip, Fail };

struct Settings {
    std::string dataDir;       // stores, log and settings.json
    std::string assetsDir;     // levels, textures, sounds
    std::string settingsFile;  // the file the settings were read from ("" when none)
    glm::ivec2 windowSize{720, 1280};
    uint32_t seed = 0;
    bool seedGiven = false;  // false: the default (0 headless, the clock otherwise)
    bool headless = false;
    bool fullscreen = false;
    bool realTime = false;   // offscreen frames follow the clock instead of 1/60 s each
    int64_t frames = 0;      // stop after this many frames; 0 runs on
    std::string script;      // automation script to run
    std::string screenshot;  // PNG written after the last frame
    std::string scene;       // start scene; "" means the game's own first scene
    std::string record;      // replay file written when the run ends
    std::string replay;      // replay file to play back
    std::string dump;        // snapshot written when the run ends
    std::string serverTimeUrl = "http://127.0.0.1:8787/time";
    int httpTimeoutSeconds = 5;
    long httpBodyLimit = 65536;
    NetworkMode network = NetworkMode::Auto;
    bool mute = false;
    SimulatedAds ads = SimulatedAds::Watch;
    bool fps = false;  // the frame-time overlay
    // The human-like player of --autoplay=human: its median reaction time
    // and their spread, its timing error, and how often it hurries.
    int humanReactionMs = 250;
    int humanReactionSpreadMs = 40;
    int humanTimingErrorMs = 30;
    int humanHurryPercent = 15;
    bool help = false;
    bool version = false;
    std::string manPage;     // write the manual page here and exit
    /// Flags the caller declared (see ExtraFlag) that were given, by name →
    /// value ("" for a flag without a value).
    std::map<std::string, std::string> extra;

    bool hasExtra(const std::string& name) const { return extra.count(name) != 0; }
};

/// A flag the settings table does not know, declared by the program (a mode
/// such as checking every level). Extras come from the command line only.
struct ExtraFlag {
    std::string name;       // without the leading "--"
    std::string valueName;  // "" for a flag without a value, else e.g. "N"
    std::string help;
    /// The value may be left out (--autoplay) or given after "=" only
    /// (--autoplay=human); `valueName` names it for the help.
    bool valueOptional = false;
};

/// A bad flag, value or settings file; the message says which and why.
class SettingsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct SettingsSources {
    std::vector<std::string> args;  // the command line without the program name
    /// Environment look-up; returns nullopt for an unset variable.
    std::function<std::optional<std::string>(const std::string&)> env = systemEnvironment;
    /// The running program's path, for the default assets folder.
    std::string programPath;
    std::vector<ExtraFlag> extraFlags;
    /// Reads the settings file: its text, or nullopt with the problem in
    /// plain words. Empty: the file on disk (a regular file of at most 64
    /// KiB). The fuzzer hands its input in here.
    std::function<std::optional<std::string>(const std::string& path, std::string* problem)> readFile;

    static std::optional<std::string> systemEnvironment(const std::string& name);
};

/// The settings of the app that is running (the most recently opened one
/// still alive), or the defaults when none is.
const Settings& activeSettings();
/// Makes `settings` the active ones (the app does, when it opens); null
/// goes back to the defaults.
void setActiveSettings(const Settings* settings);

/// Resolves every setting. Throws SettingsError on an unknown flag, a
/// missing or bad value, or a settings file that cannot be read or parsed.
Settings resolveSettings(const SettingsSources& sources);

/// The text of --help: every flag, its variable, file key and default.
std::string settingsHelp(const std::vector<ExtraFlag>& extraFlags = {});
/// The same table as a manual page (roff, section 6), for --man-page.
std::string settingsManual(const std::vector<ExtraFlag>& extraFlags, const std::string& version);

/// The path of the running program (/proc/self/exe), or "" when unknown.
std::string currentProgramPath();

}  // namespace pw
