#include "engine/io/UserDefault.h"

#include <climits>
#include <filesystem>
#include <optional>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

UserDefault* UserDefault::getInstance() {
    static UserDefault instance;
    return &instance;
}

std::string UserDefault::filePath() const {
    return FileUtils::getInstance()->getWritablePath() + kFileName;
}

void UserDefault::load() {
    if (loaded_) return;
    loaded_ = true;
    values_ = nlohmann::json::object();

    std::string path = filePath();
    FileUtils::removeStaleTemporaries(path);
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        log("UserDefault: no settings at %s yet, starting with no keys", path.c_str());
        return;
    }
    std::optional<std::string> text = FileUtils::readFile(path);
    if (!text) {
        log("UserDefault: cannot read %s, starting with no keys", path.c_str());
        return;
    }
    if (text->find_first_not_of(" \t\r\n") == std::string::npos) {
        log("UserDefault: %s is empty, starting with no keys", path.c_str());
        return;
    }
    nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        log("UserDefault: %s is corrupt, starting with no keys", path.c_str());
        return;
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

bool UserDefault::flush() {
    if (!dirty_) return true;
    // Strings that are not valid UTF-8 are written with replacement characters instead of throwing
    std::string text = values_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (!FileUtils::writeFileAtomically(filePath(), text)) return false;
    dirty_ = false;
    return true;
}

void UserDefault::reset() {
    values_ = nlohmann::json::object();
    loaded_ = false;
    dirty_ = false;
}

}  // namespace engine
