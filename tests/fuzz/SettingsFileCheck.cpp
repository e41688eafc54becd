#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "tests/fixtures/engine/TempDir.h"
#include "tests/fuzz/ReaderChecks.h"

namespace fuzzing {

namespace {

constexpr const char* kProbeKey = "fuzz.probe";

// What each kind of getter answers for a key, with defaults no file value is likely to match
struct KeyValues {
    std::string key;
    bool boolean;
    int integer;
    float real;
    std::string text;

    static KeyValues read(engine::UserDefault& settings, const std::string& key) {
        return {key, settings.getBoolForKey(key, true), settings.getIntegerForKey(key, -12345),
                settings.getFloatForKey(key, -0.5f), settings.getStringForKey(key, "(none)")};
    }
    bool operator==(const KeyValues&) const = default;
};

const fixtures::TempDir& dataDir() {
    static const fixtures::TempDir dir;
    return dir;
}

}  // namespace

// Reads the input as the settings file, adds one key, writes, reads again: the new key and every
// key the file had must come back as they were
std::string checkSettingsFile(std::string_view input) {
    engine::FileUtils::getInstance()->setWritablePath(dataDir().path());
    engine::UserDefault& settings = *engine::UserDefault::getInstance();
    const std::string path = settings.filePath();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(input.data(), std::streamsize(input.size()));
    settings.reset();

    std::vector<KeyValues> before;
    nlohmann::json parsed = nlohmann::json::parse(input, nullptr, false);
    if (!parsed.is_discarded() && parsed.is_object()) {
        for (const auto& [key, value] : parsed.items())
            if (key != kProbeKey) before.push_back(KeyValues::read(settings, key));
    }

    settings.setIntegerForKey(kProbeKey, 7);
    if (!settings.flush()) return "the settings file could not be written";
    settings.reset();
    if (settings.getIntegerForKey(kProbeKey, 0) != 7) return "the new key was lost";
    for (const KeyValues& old : before)
        if (!(KeyValues::read(settings, old.key) == old)) return "key " + old.key + " changed";
    settings.reset();
    return {};
}

}  // namespace fuzzing
