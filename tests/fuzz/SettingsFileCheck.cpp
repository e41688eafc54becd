#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/io/InputLimits.h"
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

    // What every getter answers for a key the file does not have
    static KeyValues absent(const std::string& key) { return {key, true, -12345, -0.5f, "(none)"}; }
    static KeyValues read(engine::UserDefault& settings, const std::string& key) {
        const KeyValues none = absent(key);
        return {key, settings.getBoolForKey(key, none.boolean),
                settings.getIntegerForKey(key, none.integer),
                settings.getFloatForKey(key, none.real), settings.getStringForKey(key, none.text)};
    }
    bool operator==(const KeyValues&) const = default;
};

// How deep a value nests, the settings object counting as one level; stops past the limit
int levels(const nlohmann::json& value, int level = 2) {
    if (!value.is_structured()) return level - 1;
    if (level > engine::limits::kSettingsDepth) return level;
    int deepest = level;
    for (const nlohmann::json& element : value)
        deepest = std::max(deepest, levels(element, level + 1));
    return deepest;
}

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

    // Every key the file had, unless the file is over its size limit or the key's value over
    // the depth limit; those read as absent
    std::vector<KeyValues> before;
    std::vector<std::string> leftOut;
    nlohmann::json parsed = nlohmann::json::parse(input, nullptr, false);
    const bool fits = input.size() <= engine::limits::kSettingsFileBytes;
    if (!parsed.is_discarded() && parsed.is_object()) {
        for (const auto& [key, value] : parsed.items()) {
            if (key == kProbeKey) continue;
            if (fits && levels(value) <= engine::limits::kSettingsDepth)
                before.push_back(KeyValues::read(settings, key));
            else
                leftOut.push_back(key);
        }
    }
    for (const std::string& key : leftOut)
        if (!(KeyValues::read(settings, key) == KeyValues::absent(key)))
            return "key " + key + " over a limit was read";
    // Keys whose compact text alone is over the file's limit cannot all be written back. Made
    // of the keys that fit only: copying a value nested without bound would recurse
    nlohmann::json kept = nlohmann::json::object();
    for (const KeyValues& old : before) kept[old.key] = parsed[old.key];
    kept[kProbeKey] = 7;
    if (kept.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).size() >=
        engine::limits::kSettingsFileBytes)
        before.clear();

    settings.setIntegerForKey(kProbeKey, 7);
    if (!settings.flush()) return "the settings file could not be written";
    if (std::filesystem::file_size(path) > engine::limits::kSettingsFileBytes)
        return "the settings file was written over its size limit";
    // A getter answers its default for a nested value, so only the written file shows that a
    // key over a limit was really left out
    const nlohmann::json written =
        nlohmann::json::parse(engine::FileUtils::readFile(path).value_or(""), nullptr, false);
    for (const std::string& key : leftOut)
        if (written.is_object() && written.contains(key))
            return "key " + key + " over a limit was written back";
    settings.reset();
    if (settings.getIntegerForKey(kProbeKey, 0) != 7) return "the new key was lost";
    for (const KeyValues& old : before)
        if (!(KeyValues::read(settings, old.key) == old)) return "key " + old.key + " changed";
    settings.reset();
    return {};
}

}  // namespace fuzzing
