/*
 * Builds one Settings object from defaults, the settings file, the environment and the command
 * line, each layer overriding the one before. The table kOptions drives it all: each source is
 * first read into a list of Given (option, text, origin), and resolveSettings then applies the
 * lists in order through the option's own parser. A bad value ends in a SettingsError that names
 * its origin. The help text and the manual page are printed from the same table. The active
 * settings are a borrowed pointer kept apart from all this.
 */
#include "engine/platform/base/Settings.h"

#include "engine/platform/base/DataFile.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace pw {
namespace fs = std::filesystem;

namespace {

// A settings file is a handful of names; anything bigger is not one.
constexpr size_t kSettingsFileLimit = 64 * 1024;

// ---- Values ------------------------------------------------------------------

// 64 bits wide everywhere (a long is 32 bits in the web build).
int64_t parseWhole(const std::string& text, int64_t min, int64_t max) {
    // from_chars takes no leading space or plus sign, and stops at the first character that does
    // not fit. "12a" and "1.5" therefore leave ptr short of the end and are refused as not whole.
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec == std::errc::invalid_argument || ptr != end)
        throw SettingsError(fmt::format("\"{}\" is not a whole number", text));
    // Reached only when the text is all digits with an optional minus, so a number too big for 64
    // bits is reported as out of range, not as malformed.
    if (ec == std::errc::result_out_of_range || value < min || value > max)
        throw SettingsError(fmt::format("{} is out of range ({} to {})", text, min, max));
    return value;
}

bool parseBool(const std::string& text) {
    std::string t = text;
    // The cast to unsigned char matters: tolower is undefined for negative char values. "Yes" and
    // "ON" are accepted this way, whereas the network and ads modes must be in lower case.
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (t == "1" || t == "true" || t == "yes" || t == "on") return true;
    if (t == "0" || t == "false" || t == "no" || t == "off") return false;
    throw SettingsError(fmt::format("\"{}\" is not true or false", text));
}

glm::ivec2 parseSize(const std::string& text) {
    // Splits at the first x: "720x1280" gives 720 and 1280. In "1x2x3" the second part is "2x3",
    // which parseWhole refuses.
    const size_t x = text.find('x');
    if (x == std::string::npos) throw SettingsError(fmt::format("\"{}\" is not a size like 720x1280", text));
    try {
        return {int(parseWhole(text.substr(0, x), 1, 16384)), int(parseWhole(text.substr(x + 1), 1, 16384))};
    } catch (const SettingsError& e) {
        // Wraps the inner message, so the user sees the whole text as typed and also which half
        // was wrong.
        throw SettingsError(fmt::format("\"{}\" is not a size like 720x1280 ({})", text, e.what()));
    }
}

std::string nonEmpty(const std::string& text) {
    // Makes "--data=" or a variable set to nothing an error instead of an empty path.
    if (text.empty()) throw SettingsError("the value is empty");
    return text;
}

NetworkMode parseNetwork(const std::string& text) {
    if (text == "auto") return NetworkMode::Auto;
    if (text == "online") return NetworkMode::Online;
    if (text == "offline") return NetworkMode::Offline;
    throw SettingsError(fmt::format("\"{}\" is not one of auto, online, offline", text));
}

// Borrowed, not owned; null means activeSettings() answers with plain defaults.
const Settings* gActive = nullptr;

SimulatedAds parseAds(const std::string& text) {
    if (text == "watch") return SimulatedAds::Watch;
    if (text == "skip") return SimulatedAds::Skip;
    if (text == "fail") return SimulatedAds::Fail;
    throw SettingsError(fmt::format("\"{}\" is not one of watch, skip, fail", text));
}

// ---- The table -----------------------------------------------------------------

enum Where : unsigned { Flag = 1, Env = 2, File = 4, Everywhere = Flag | Env | File };

// One row of the table. `apply` parses the text and stores it in Settings, throwing SettingsError
// when it does not fit. `where` comes last so that a row open to all sources can leave it out.
struct Option {
    const char* name;       // flag "--name", variable PINWHEEL_NAME, file key "name"
    const char* valueName;  // nullptr: a switch (--headless)
    const char* defaultText;
    const char* help;
    void (*apply)(Settings&, const std::string&);
    unsigned where = Everywhere;
};

// A row added here is picked up by the flag parser, the environment, the settings file, the help
// and the manual together. Names must be unique, since findOption returns the first match.
// "settings" leaves out File, so a settings file cannot name another one.
const Option kOptions[] = {
    {"data", "DIR", "$XDG_DATA_HOME/pinwheel, else ~/.local/share/pinwheel, else ./pinwheel-data",
     "folder of the saved game, the log and settings.json",
     [](Settings& s, const std::string& v) { s.dataDir = nonEmpty(v); }},
    {"assets", "DIR", "<program>/../assets, else <program>/../share/pinwheel, else ./assets", "folder of the game's art, sounds and levels",
     [](Settings& s, const std::string& v) { s.assetsDir = nonEmpty(v); }},
    {"settings", "FILE", "<data>/settings.json", "settings file to read (JSON object of these names)",
     [](Settings& s, const std::string& v) { s.settingsFile = nonEmpty(v); }, Flag | Env},
    {"window-size", "WxH", "720x1280", "window size in pixels (portrait)",
     [](Settings& s, const std::string& v) { s.windowSize = parseSize(v); }},
    {"seed", "N", "0 headless or offscreen, else the clock", "seed of the random source, for a reproducible run",
     [](Settings& s, const std::string& v) {
         // The upper bound is the largest uint32_t, so the cast loses nothing.
         s.seed = uint32_t(parseWhole(v, 0, 4294967295LL));
         s.seedGiven = true;
     }},
    {"headless", nullptr, "off", "no window and no GL; every frame is 1/60 s",
     [](Settings& s, const std::string& v) { s.headless = parseBool(v); }},
    {"fullscreen", nullptr, "off", "open fullscreen (F11 toggles it while playing)",
     [](Settings& s, const std::string& v) { s.fullscreen = parseBool(v); }},
    {"real-time", nullptr, "off", "offscreen frames take their real time instead of 1/60 s each",
     [](Settings& s, const std::string& v) { s.realTime = parseBool(v); }},
    {"frames", "N", "0, no limit", "stop after N frames",
     [](Settings& s, const std::string& v) { s.frames = parseWhole(v, 0, int64_t(1) << 40); }},
    {"script", "FILE", "", "run the automation script FILE, then stop",
     [](Settings& s, const std::string& v) { s.script = nonEmpty(v); }},
    {"screenshot", "PATH", "", "write the last frame to PATH (PNG)",
     [](Settings& s, const std::string& v) { s.screenshot = nonEmpty(v); }},
    {"scene", "NAME", "the game's first scene", "scene to start in",
     [](Settings& s, const std::string& v) { s.scene = nonEmpty(v); }},
    {"record", "FILE", "", "write the run as a replay to FILE when it ends",
     [](Settings& s, const std::string& v) { s.record = nonEmpty(v); }, Flag | Env},
    {"replay", "FILE", "", "play the replay FILE back (headless or in a window), then stop",
     [](Settings& s, const std::string& v) { s.replay = nonEmpty(v); }, Flag | Env},
    {"dump", "PATH", "", "write the snapshot to PATH when the run ends",
     [](Settings& s, const std::string& v) { s.dump = nonEmpty(v); }, Flag | Env},
    {"server-time-url", "URL", "http://127.0.0.1:8787/time", "where the daily gift asks for the time",
     [](Settings& s, const std::string& v) { s.serverTimeUrl = nonEmpty(v); }},
    {"http-timeout", "SECONDS", "5", "give up on an HTTP request after this long",
     [](Settings& s, const std::string& v) { s.httpTimeoutSeconds = int(parseWhole(v, 1, 600)); }},
    {"http-body-limit", "BYTES", "65536", "largest HTTP answer accepted",
     [](Settings& s, const std::string& v) { s.httpBodyLimit = parseWhole(v, 1, int64_t(1) << 30); }},
    {"network", "MODE", "auto", "auto, online or offline (forces what the game sees)",
     [](Settings& s, const std::string& v) { s.network = parseNetwork(v); }},
    {"mute", nullptr, "off", "no sound", [](Settings& s, const std::string& v) { s.mute = parseBool(v); }},
    {"ads", "MODE", "watch", "watch, skip or fail: how the simulated advertisements end",
     [](Settings& s, const std::string& v) { s.ads = parseAds(v); }},
    {"fps", nullptr, "off", "show the frame time and rate in the top left corner",
     [](Settings& s, const std::string& v) { s.fps = parseBool(v); }},
    {"human-reaction-ms", "MS", "250", "median reaction time of the human-like player (--autoplay=human)",
     [](Settings& s, const std::string& v) { s.humanReactionMs = int(parseWhole(v, 50, 2000)); }},
    {"human-reaction-spread-ms", "MS", "40", "spread of its reaction times (about one standard deviation)",
     [](Settings& s, const std::string& v) { s.humanReactionSpreadMs = int(parseWhole(v, 0, 1000)); }},
    {"human-timing-error-ms", "MS", "30", "standard deviation of its taps around the moment it aims at",
     [](Settings& s, const std::string& v) { s.humanTimingErrorMs = int(parseWhole(v, 0, 1000)); }},
    {"human-hurry-percent", "PERCENT", "15", "how often it takes the first opening instead of a sure one",
     [](Settings& s, const std::string& v) { s.humanHurryPercent = int(parseWhole(v, 0, 100)); }},
    {"help", nullptr, "", "print this help and exit",
     [](Settings& s, const std::string& v) { s.help = parseBool(v); }, Flag},
    {"version", nullptr, "", "print the version and exit",
     [](Settings& s, const std::string& v) { s.version = parseBool(v); }, Flag},
    {"man-page", "PATH", "", "write this table as a manual page (roff) to PATH and exit",
     [](Settings& s, const std::string& v) { s.manPage = nonEmpty(v); }, Flag},
};

// The result points into the static table, so a Given can keep it for as long as the program runs.
const Option* findOption(std::string_view name) {
    for (const Option& o : kOptions)
        if (name == o.name) return &o;
    return nullptr;
}

// "window-size" becomes PINWHEEL_WINDOW_SIZE.
std::string envName(const Option& o) {
    std::string out = "PINWHEEL_";
    for (const char* p = o.name; *p; ++p)
        out += *p == '-' ? '_' : char(std::toupper(static_cast<unsigned char>(*p)));
    return out;
}

// One value for one option, with where it came from for messages.
struct Given {
    const Option* option;
    std::string value;
    std::string source;  // "--frames", "PINWHEEL_FRAMES", "settings.json (path): frames"
};

// Puts the origin in front of the parser's message, as in: --frames: "ten" is not a whole number.
void apply(Settings& s, const Given& g) {
    try {
        g.option->apply(s, g.value);
    } catch (const SettingsError& e) {
        throw SettingsError(fmt::format("{}: {}", g.source, e.what()));
    }
}

// ---- Sources -------------------------------------------------------------------

struct CommandLine {
    // In the order given, repeats included; applied in that order, the last one wins.
    std::vector<Given> values;
    // Flags from src.extraFlags by name; a repeat replaces the earlier value.
    std::map<std::string, std::string> extra;
};

// Splits the arguments into table options and extra flags without applying any value, because
// resolveSettings must first look up "settings" and "data" among them. Unknown flags and stray
// words throw.
CommandLine parseCommandLine(const SettingsSources& src) {
    CommandLine out;
    const auto& args = src.args;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // At least one character must follow the dashes, so a bare "--" is refused too.
        if (arg.size() < 3 || arg.compare(0, 2, "--") != 0)
            throw SettingsError(
                fmt::format("unexpected argument \"{}\" (flags start with --; see --help)", arg));
        std::string name = arg.substr(2);
        std::optional<std::string> inlineValue;
        // Cuts at the first equals sign, so the value may contain more: "--script=a=b" gives the
        // name "script" and the value "a=b".
        if (size_t eq = name.find('='); eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        const Option* option = findOption(name);
        const ExtraFlag* extra = nullptr;
        // Extra flags are searched only when the table has no match, so a table option wins over
        // an extra flag of the same name.
        if (!option || !(option->where & Flag)) {
            option = nullptr;
            for (const ExtraFlag& e : src.extraFlags)
                if (e.name == name) extra = &e;
            if (!extra) throw SettingsError(fmt::format("unknown flag --{} (see --help)", name));
        }
        const bool takesValue = option ? option->valueName != nullptr : !extra->valueName.empty();
        // An optional value is read only from the "--name=value" form. After a bare "--name" the
        // next argument is left alone, as it could not be told from a separate one.
        const bool optional = extra && extra->valueOptional;
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (takesValue && !optional) {
            // An argument starting with "--" is taken as the next flag, not as the value; such a
            // value has to be written with an equals sign. "-5" does pass here and is left to the
            // option's parser.
            if (i + 1 >= args.size() || args[i + 1].compare(0, 2, "--") == 0)
                throw SettingsError(fmt::format("--{} needs a value ({})", name,
                                                option ? option->valueName : extra->valueName));
            // Steps over the value, so the loop does not see it as an argument of its own.
            value = args[++i];
        } else {
            // A bare switch reads as "true" and goes through parseBool like any other text, which
            // is why "--mute=off" works too. A bare extra flag is stored with an empty value; its
            // presence in the map is what counts.
            value = option ? "true" : "";
        }
        if (extra && !takesValue && inlineValue)
            throw SettingsError(fmt::format("--{} takes no value", name));
        if (option) {
            out.values.push_back({option, value, "--" + name});
        } else {
            out.extra[name] = value;
        }
    }
    return out;
}

// Asks for the table's variables by name, so a misspelt PINWHEEL_ variable goes unnoticed, unlike
// a misspelt flag or file key. A variable holding empty text counts as given, and the option's
// parser refuses it.
std::vector<Given> readEnvironment(const SettingsSources& src) {
    std::vector<Given> out;
    for (const Option& o : kOptions) {
        if (!(o.where & Env)) continue;
        const std::string var = envName(o);
        if (auto v = src.env(var)) out.push_back({&o, *v, var});
    }
    return out;
}

// Turns the file's JSON object into Givens. Any unknown key or unsuitable value throws, so no
// setting in the file is dropped silently.
std::vector<Given> readSettingsFile(const SettingsSources& src, const std::string& path) {
    std::string problem;
    // A reader supplied in src replaces the disk; the size limit is an argument of the disk read
    // alone. `problem` must read on after "it", like "does not exist".
    const std::optional<std::string> text =
        src.readFile ? src.readFile(path, &problem) : readDataFile(path, &problem, kSettingsFileLimit);
    if (!text) throw SettingsError(fmt::format("cannot read the settings file {}: it {}", path, problem));
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
        throw SettingsError(fmt::format("the settings file {} is not valid JSON: {}", path, e.what()));
    }
    if (!doc.is_object())
        throw SettingsError(fmt::format("the settings file {} must hold one JSON object", path));
    std::vector<Given> out;
    for (auto& [key, value] : doc.items()) {
        const Option* o = findOption(key);
        const std::string source = fmt::format("settings file {}: \"{}\"", path, key);
        // A key that names a real option but lacks File, such as "help", gets the same answer as
        // an unknown one.
        if (!o || !(o->where & File)) throw SettingsError(fmt::format("{}: no such setting", source));
        std::string text;
        // Values go back to text so that file, environment and flags share one parser for each
        // option.
        if (value.is_string()) {
            text = value.get<std::string>();
        } else if (value.is_boolean()) {
            text = value.get<bool>() ? "true" : "false";
        } else if (value.is_number()) {
            // The number's JSON text is used: 5 gives "5", while 5.0 gives "5.0", which parseWhole
            // refuses.
            text = value.dump();
        } else {
            // Null, arrays and nested objects end here.
            throw SettingsError(fmt::format("{}: must be a text, a number or true/false", source));
        }
        out.push_back({o, text, source});
    }
    return out;
}

// Returns the last match, in line with repeated flags overriding earlier ones, or null. The
// pointer goes into `values`, so it must not be kept once that vector changes.
const Given* lastFor(const std::vector<Given>& values, std::string_view name) {
    const Given* found = nullptr;
    for (const Given& g : values)
        if (name == g.option->name) found = &g;
    return found;
}

std::string defaultDataDir(const SettingsSources& src) {
    // The XDG base directory rules say a relative path here is to be ignored. An empty variable,
    // here or in HOME, counts as unset.
    if (auto xdg = src.env("XDG_DATA_HOME"); xdg && !xdg->empty() && fs::path(*xdg).is_absolute())
        return (fs::path(*xdg) / "pinwheel").string();
    if (auto home = src.env("HOME"); home && !home->empty())
        return (fs::path(*home) / ".local" / "share" / "pinwheel").string();
    return (fs::current_path() / "pinwheel-data").string();
}

std::string defaultAssetsDir(const SettingsSources& src) {
    if (!src.programPath.empty()) {
        // The build tree (build/<dir>/app/pinwheel), then an installed prefix
        // (<prefix>/bin/pinwheel with <prefix>/share/pinwheel).
        const fs::path bin = fs::path(src.programPath).parent_path();
        // For build/x/app/pinwheel the first candidate is build/x/assets. The error_code form
        // makes an unreadable or missing folder simply fail the test instead of throwing.
        for (const fs::path& candidate : {bin / ".." / "assets", bin / ".." / "share" / "pinwheel"}) {
            std::error_code ec;
            if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec).string();
        }
    }
    // Relative to the current folder and not checked for existence.
    return "assets";
}

}  // namespace

std::optional<std::string> SettingsSources::systemEnvironment(const std::string& name) {
    // Copied at once, since a later change to the environment may invalidate the pointer. A
    // variable set to nothing gives an empty string, not nullopt.
    if (const char* v = std::getenv(name.c_str())) return std::string(v);
    return std::nullopt;
}

// Works in two rounds. The first uses `probe` to settle which file to read and where the data
// folder is; the second applies every layer to a fresh Settings. Flags and environment are
// collected before either, so a mistyped flag is reported before any settings file is opened.
Settings resolveSettings(const SettingsSources& src) {
    const CommandLine flags = parseCommandLine(src);
    const std::vector<Given> env = readEnvironment(src);

    // Which settings file, and where the data folder is, must be known before
    // the file can be read; an explicit file may itself name the data folder.
    Settings probe;
    // Flags come second, so --settings wins over PINWHEEL_SETTINGS.
    for (const std::vector<Given>* values : {&env, &flags.values})
        if (const Given* g = lastFor(*values, "settings")) apply(probe, *g);
    std::vector<Given> file;
    const bool explicitFile = !probe.settingsFile.empty();
    // A file named by the user has to be there: a missing one throws, while a missing
    // settings.json in the data folder is fine.
    if (explicitFile) file = readSettingsFile(src, probe.settingsFile);

    // Lowest first; a later layer overrides an earlier one.
    const std::vector<Given>* const layers[] = {&file, &env, &flags.values};
    // Without an explicit file, `file` is still empty here, so the folder comes from the default,
    // the environment or a flag.
    probe.dataDir = defaultDataDir(src);
    for (const std::vector<Given>* values : layers)
        if (const Given* g = lastFor(*values, "data")) apply(probe, *g);
    if (!explicitFile) {
        const fs::path implicit = fs::path(probe.dataDir) / "settings.json";
        // symlink_status does not follow links, so a dangling link at that name counts as present,
        // and reading it then reports the problem.
        std::error_code ec;
        // Anything at that name is read, so a folder or a pipe there is
        // reported rather than taken for "no settings".
        if (fs::exists(fs::symlink_status(implicit, ec))) {
            probe.settingsFile = implicit.string();
            // `layers` holds a pointer to `file`, so what is stored now still takes part in the
            // final loop.
            file = readSettingsFile(src, probe.settingsFile);
            // The folder was already used to find this file, so a "data" key in it would
            // contradict its own location. An explicit file elsewhere may carry one.
            if (const Given* g = lastFor(file, "data"))
                throw SettingsError(fmt::format(
                    "{}: the data folder's own settings file cannot move it; use --data", g->source));
        }
    }

    Settings s;
    s.dataDir = defaultDataDir(src);
    s.assetsDir = defaultAssetsDir(src);
    // With frames 10 in the file, 20 in the environment and 30 as a flag, the result is 30.
    // Overridden values are parsed as well, so PINWHEEL_FRAMES=abc is an error even beside a valid
    // --frames.
    for (const std::vector<Given>* values : layers)
        for (const Given& g : *values) apply(s, g);
    // The loop sets this only from a flag or variable; the probe also knows the settings.json
    // found in the data folder.
    s.settingsFile = probe.settingsFile;
    s.extra = flags.extra;
    // A run without a display is reproducible by default; a player's is not.
    const bool offscreen = src.env("SDL_VIDEODRIVER") == std::optional<std::string>("offscreen");
    // seedGiven tells an explicit seed of 0 from none at all, so "--seed 0" also holds in a
    // window. The condition of the choice is headless or offscreen together; otherwise the low 32
    // bits of the two mixed clocks are used.
    if (!s.seedGiven)
        s.seed = s.headless || offscreen ? 0u
                            : uint32_t(std::chrono::steady_clock::now().time_since_epoch().count() ^
                                       std::chrono::system_clock::now().time_since_epoch().count());
    return s;
}

// Prints up to two lines per option: flag and help, then its other sources and default. The flag
// column is padded to 26 characters but not cut, so a longer one such as
// "--human-reaction-spread-ms MS" pushes its help to the right.
std::string settingsHelp(const std::vector<ExtraFlag>& extraFlags) {
    std::ostringstream out;
    out << "usage: pinwheel [flags]\n\n"
           "Each setting is taken from its flag, else its environment variable, else the\n"
           "settings file (JSON object; \"settings.json\" in the data folder), else the default.\n\n";
    for (const Option& o : kOptions) {
        std::string flag =
            fmt::format("--{}{}{}", o.name, o.valueName ? " " : "", o.valueName ? o.valueName : "");
        out << fmt::format("  {:<26} {}\n", flag, o.help);
        std::string where;
        // Separators depend on what came before: "mute" gives (PINWHEEL_MUTE, file "mute"; default
        // off). "help" has no other source and no default, so it gets no second line.
        if (o.where & Env) where += envName(o);
        if (o.where & File) where += fmt::format("{}file \"{}\"", where.empty() ? "" : ", ", o.name);
        if (*o.defaultText) where += fmt::format("{}default {}", where.empty() ? "" : "; ", o.defaultText);
        if (!where.empty()) out << fmt::format("  {:<26} ({})\n", "", where);
    }
    if (!extraFlags.empty()) {
        out << "\nModes:\n";
        for (const ExtraFlag& e : extraFlags) {
            // An optional value is shown as --name[=VALUE] because the parser does not accept it
            // after a space.
            std::string flag = e.valueOptional ? fmt::format("--{}[={}]", e.name, e.valueName)
                                               : fmt::format("--{}{}{}", e.name, e.valueName.empty() ? "" : " ", e.valueName);
            out << fmt::format("  {:<26} {}\n", flag, e.help);
        }
    }
    return out.str();
}

namespace {

// Text as roff reads it: backslashes and dashes escaped, no line starting
// with a control character.
std::string roff(std::string_view text) {
    std::string out;
    for (char c : text) {
        // In roff a backslash starts an escape, so "\e" stands for a printed one; "\-" prints a
        // real minus rather than a hyphen, which keeps flags fit for copying and searching.
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    // "\&" prints nothing but takes the first column, so ".5" is not read as a request. Only the
    // start of the text is examined, so `text` is expected to be a single line.
    if (!out.empty() && (out.front() == '.' || out.front() == '\'')) out.insert(0, "\\&");
    return out;
}

// One tagged paragraph: .TP makes the next line the tag and what follows its indented body. "seed"
// with "N" gives a bold --seed, an italic N, and the help below. The two leading dashes are
// written already escaped, so `name` is passed without them.
std::string manualEntry(std::string_view name, std::string_view valueName, std::string_view help) {
    std::string entry = fmt::format(".TP\n.B \\-\\-{}", roff(name));
    if (!valueName.empty()) entry += fmt::format(" \\fI{}\\fR", roff(valueName));
    return entry + "\n" + roff(help) + "\n";
}

}  // namespace

std::string settingsManual(const std::vector<ExtraFlag>& extraFlags, const std::string& version) {
    std::ostringstream out;
    // Section 6 of the manual is the one for games.
    out << fmt::format(".TH PINWHEEL 6 \"\" \"pinwheel {}\" \"Games\"\n", roff(version));
    // .nh turns hyphenation off, so long names and paths are not broken with an added hyphen.
    // These literals are roff already and do not go through roff().
    out << ".nh\n.SH NAME\npinwheel \\- tap to throw pins at a turning wheel\n"
           ".SH SYNOPSIS\n.B pinwheel\n[\\fIflags\\fR]\n"
           ".SH DESCRIPTION\n"
           "A casual game: throw pins, one at a time, at a wheel that turns in front of you.\n"
           "Without flags it opens its window and plays.\n"
           ".PP\n"
           "Each setting is taken from its flag, else its environment variable, else the settings file\n"
           "(a JSON object of the names below; \\fIsettings.json\\fR in the data folder), else its default.\n"
           ".SH OPTIONS\n";
    for (const Option& o : kOptions) {
        // A copy, because the sources and the default are joined to it as one body; roff() then
        // escapes the whole in manualEntry.
        std::string help = o.help;
        std::string where;
        if (o.where & Env) where += envName(o);
        if (o.where & File) where += fmt::format("{}file \"{}\"", where.empty() ? "" : ", ", o.name);
        if (*o.defaultText) where += fmt::format("{}default {}", where.empty() ? "" : "; ", o.defaultText);
        if (!where.empty()) help += " (" + where + ")";
        out << manualEntry(o.name, o.valueName ? o.valueName : "", help);
    }
    if (!extraFlags.empty()) {
        out << ".SH MODES\n";
        // With an optional value the "[=VALUE]" part is made part of the name, since manualEntry
        // would put a space before a separate value.
        for (const ExtraFlag& e : extraFlags)
            out << (e.valueOptional ? manualEntry(e.name + "[=" + e.valueName + "]", "", e.help)
                                    : manualEntry(e.name, e.valueName, e.help));
    }
    out << ".SH EXIT STATUS\n"
           "0 the run finished; 1 something failed while running; 2 a bad flag, value, settings file,\n"
           "script or replay.\n"
           ".SH FILES\n"
           ".TP\n.I $XDG_DATA_HOME/pinwheel\n"
           "the saved game, the log and settings.json (\\fI~/.local/share/pinwheel\\fR when XDG_DATA_HOME is\n"
           "unset, \\fI./pinwheel\\-data\\fR when HOME is unset too)\n";
    return out.str();
}

std::string currentProgramPath() {
    std::error_code ec;
    // This link is provided by Linux. Where it cannot be read the result is empty, and an empty
    // programPath makes defaultAssetsDir fall back to "assets".
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

const Settings& activeSettings() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. It has not been through resolveSettings, so no source or default folder has been
    // applied to it.
    static const Settings defaults;
    return gActive ? *gActive : defaults;
}

void setActiveSettings(const Settings* settings) {
    // Stores the pointer alone: the object must stay alive until another is set, or null to go
    // back to the defaults.
    gActive = settings;
}

}  // namespace pw
