#pragma once

#include <string>

namespace engine {

// Collects what went wrong while reading one file, so a corrupt file costs one log line
class LoadProblems {
public:
    explicit LoadProblems(std::string fileName) : fileName_(std::move(fileName)) {}

    void add(std::string problem);
    bool empty() const { return count_ == 0; }
    size_t count() const { return count_; }
    // Logs the first problem and how many followed it; nothing when there were none
    void report(const char* reader) const;

private:
    std::string fileName_;
    std::string first_;
    size_t count_ = 0;
};

}  // namespace engine
