#include "engine/io/UserDefault.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/InputLimits.h"

namespace engine {

UserDefault* UserDefault::getInstance() {
    static UserDefault instance;
    return &instance;
}

std::string UserDefault::filePath() const {
    return FileUtils::getInstance()->getWritablePath() + kFileName;
}

namespace {

// Parses the settings object, leaving out every top-level key whose value nests deeper than
// the limit; the keys it left out go to dropped. Nothing deeper than the limit is ever built
nlohmann::json parseWithinDepth(const std::string& text, std::set<std::string>& dropped) {
    using Json = nlohmann::json;
    using Event = Json::parse_event_t;
    std::string key;
    bool tooDeep = false;
    auto keepShallow = [&](int depth, Event event, Json& parsed) {
        // The object itself is at depth 0, its keys and their values at depth 1
        if (depth == 1 && event == Event::key) {
            key = parsed.get<std::string>();
            tooDeep = false;
        }
        if ((event == Event::object_start || event == Event::array_start) &&
            depth >= limits::kSettingsDepth) {
            tooDeep = true;
            return false;
        }
        // A key given twice counts as its last value, as the parser keeps it
        if (depth == 1 &&
            (event == Event::value || event == Event::object_end || event == Event::array_end)) {
            if (tooDeep)
                dropped.insert(key);
            else
                dropped.erase(key);
        }
        return true;
    };
    Json parsed = Json::parse(text, keepShallow, false);
    if (parsed.is_object())
        for (const std::string& name : dropped) parsed.erase(name);
    return parsed;
}

}  // namespace

void UserDefault::load() {
    if (loaded_) return;
    loaded_ = true;
    values_ = nlohmann::json::object();

    std::string path = filePath();
    FileUtils::removeStaleTemporaries(path);
    // A symbolic link is refused like a FIFO or a device: the file is the game's own
    FileRead read = FileUtils::readRegularFile(path, limits::kSettingsFileBytes, false);
    switch (read.fault) {
        case FileFault::None:
            break;
        case FileFault::Missing:
            log("UserDefault: no settings at %s yet, starting with no keys", path.c_str());
            return;
        case FileFault::NotRegular:
            log("UserDefault: %s is not a regular file, so it is corrupt; starting with no keys",
                path.c_str());
            return;
        case FileFault::TooLarge:
            log("UserDefault: %s is over the limit of %zu bytes, starting with no keys; the next "
                "write replaces it",
                path.c_str(), limits::kSettingsFileBytes);
            dirty_ = true;
            return;
        case FileFault::Unreadable:
            log("UserDefault: cannot read %s, starting with no keys", path.c_str());
            return;
    }
    const std::string& text = *read.contents;
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        log("UserDefault: %s is empty, starting with no keys", path.c_str());
        return;
    }
    std::set<std::string> dropped;
    nlohmann::json parsed = parseWithinDepth(text, dropped);
    if (parsed.is_discarded() || !parsed.is_object()) {
        log("UserDefault: %s is corrupt, starting with no keys", path.c_str());
        unparsed_ = text;
        return;
    }
    if (!dropped.empty()) {
        log("UserDefault: %s nests deeper than the limit of %d levels; %zu of its keys left "
            "out, the next write replaces it",
            path.c_str(), limits::kSettingsDepth, dropped.size());
        dirty_ = true;
    }
    values_ = std::move(parsed);
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    load();
    auto it = values_.find(key);
    return it != values_.end() && it->is_boolean() ? it->get<bool>() : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    load();
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // The parser reads non-negative integers as unsigned, so both kinds count as integers
    if (it->is_number_unsigned()) {
        uint64_t value = it->get<uint64_t>();
        return value <= uint64_t(INT_MAX) ? int(value) : defaultValue;
    }
    if (it->is_number_integer()) {
        int64_t value = it->get<int64_t>();
        return value >= INT_MIN && value <= INT_MAX ? int(value) : defaultValue;
    }
    return defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    load();
    auto it = values_.find(key);
    return it != values_.end() && it->is_number_float() ? float(it->get<double>()) : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    load();
    auto it = values_.find(key);
    return it != values_.end() && it->is_string() ? it->get<std::string>() : defaultValue;
}

template <typename T>
void UserDefault::set(const std::string& key, const T& value) {
    load();
    nlohmann::json stored = value;
    auto it = values_.find(key);
    // JSON equality treats 1 and 1.0 as equal, so the kind is compared too; a parsed
    // non-negative integer is unsigned, which is still the same kind as an int
    bool sameKind =
        it != values_.end() &&
        (stored.is_number_integer() ? it->is_number_integer() : it->type() == stored.type());
    if (sameKind && *it == stored) return;
    values_[key] = std::move(stored);
    dirty_ = true;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    set(key, value);
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    set(key, value);
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    set(key, value);
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    set(key, value);
}

std::string UserDefault::serialise() {
    // Strings that are not valid UTF-8 are written with replacement characters instead of throwing
    auto dump = [](const nlohmann::json& value, int indent) {
        return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    };
    // Indented to be read by a person, unless that would not fit the file's limit
    if (std::string text = dump(values_, 2); text.size() <= limits::kSettingsFileBytes) return text;
    std::string text = dump(values_, -1);
    if (text.size() <= limits::kSettingsFileBytes) return text;
    // Still too large: the largest entries go first, so the game's few small keys stay. An
    // entry's compact text is its quoted key, a colon and its value; a comma joins two
    std::vector<std::pair<size_t, std::string>> bySize;
    size_t size = text.size();
    for (const auto& [key, value] : values_.items())
        bySize.emplace_back(dump(key, -1).size() + dump(value, -1).size(), key);
    std::sort(bySize.begin(), bySize.end());
    size_t dropped = 0;
    while (size > limits::kSettingsFileBytes && !bySize.empty()) {
        // The two dumps of an entry end in newlines: as long as the entry and its comma
        size -= std::min(size, bySize.back().first);
        values_.erase(bySize.back().second);
        bySize.pop_back();
        ++dropped;
    }
    text = dump(values_, -1);
    log("UserDefault: %s would be over the limit of %zu bytes; its %zu largest keys left out",
        filePath().c_str(), limits::kSettingsFileBytes, dropped);
    return text;
}

bool UserDefault::keepUnparsed() {
    const std::string kept = filePath() + kCorruptSuffix;
    // Written from the bytes read rather than copied from the path, so a file replaced by a link
    // since is never followed; the rename replaces an older kept file
    if (!FileUtils::writeFileAtomically(kept, *unparsed_)) return false;
    log("UserDefault: kept the settings that could not be parsed as %s", kept.c_str());
    unparsed_.reset();
    return true;
}

bool UserDefault::flush() {
    if (!dirty_) return true;
    // Without its copy the old file is not replaced, so its settings are never lost
    if (unparsed_ && !keepUnparsed()) return false;
    if (!FileUtils::writeFileAtomically(filePath(), serialise())) return false;
    dirty_ = false;
    return true;
}

void UserDefault::reset() {
    values_ = nlohmann::json::object();
    unparsed_.reset();
    loaded_ = false;
    dirty_ = false;
}

}  // namespace engine
