#pragma once

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Key-value settings in one JSON file in the writable directory, written atomically on flush.
// A missing, empty, corrupt or unreadable file, or one that is not a regular file, reads as no
// keys. A file over limits::kSettingsFileBytes reads as no keys, and a key nesting deeper than
// limits::kSettingsDepth is left out; either way the next flush writes a sound file. A regular
// file that cannot be parsed is kept as kCorruptSuffix beside it (the last one only) before the
// next flush writes the new file, so a hand-edited file's settings can still be recovered
class UserDefault {
public:
    static constexpr const char* kFileName = "settings.json";
    static constexpr const char* kCorruptSuffix = ".corrupt";
    static UserDefault* getInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);

    // Writes the file if anything changed since the last write; false when the write failed
    [[nodiscard]] bool flush();
    // Forgets what is in memory so the next read loads the file again (tests, a new data dir)
    void reset();
    std::string filePath() const;

private:
    UserDefault() = default;
    // Reads the file the first time a key is used
    void load();
    template <typename T>
    void set(const std::string& key, const T& value);
    // The file's text, within limits::kSettingsFileBytes (the largest keys left out if need be)
    std::string serialise();

    // Writes the unparsed file's bytes beside it before the file is replaced; false on failure
    [[nodiscard]] bool keepUnparsed();

    nlohmann::json values_ = nlohmann::json::object();
    // The bytes of a file that could not be parsed, until they are kept beside it
    std::optional<std::string> unparsed_;
    bool loaded_ = false;
    bool dirty_ = false;
};

}  // namespace engine
