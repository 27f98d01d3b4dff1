// The settings file (and, for inputs that start with byte 1, the command
// line: arguments separated by NUL bytes), resolved as the program resolves
// them. Any problem must come back as a SettingsError, nothing else.

#include "engine/platform/base/Settings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    pw::SettingsSources src;
    src.env = [](const std::string& name) -> std::optional<std::string> {
        if (name == "HOME") return std::string("/home/player");
        return std::nullopt;
    };
    if (!input.empty() && input[0] == '\x01') {
        std::string arg;
        for (size_t i = 1; i <= input.size(); ++i) {
            if (i == input.size() || input[i] == '\0') {
                src.args.push_back(arg);
                arg.clear();
            } else {
                arg += input[i];
            }
        }
        // The settings file stays out of reach of the file system.
        src.readFile = [](const std::string&, std::string* problem) -> std::optional<std::string> {
            *problem = "does not exist";
            return std::nullopt;
        };
    } else {
        src.args = {"--settings", "fuzz-settings.json"};
        src.readFile = [&](const std::string&, std::string*) -> std::optional<std::string> { return input; };
    }
    src.extraFlags = {{"level", "N", "a mode's value"}, {"check-levels", "", "a mode"}};
    try {
        const pw::Settings s = pw::resolveSettings(src);
        (void)pw::settingsHelp(src.extraFlags);
        (void)s.hasExtra("level");
    } catch (const pw::SettingsError&) {
    }
    return 0;
}
