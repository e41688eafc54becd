/*
 * Keeps the text of the first problem and merely counts the later ones, so a badly broken file
 * still gives one short line.
 */
#include "engine/skeleton/LoadProblems.h"

#include "engine/base/Log.h"

namespace engine {

void LoadProblems::add(std::string problem) {
    if (count_++ == 0) first_ = std::move(problem);
}

void LoadProblems::report(const char* reader) const {
    if (count_ == 0) return;
    if (count_ == 1) {
        log("%s: %s: %s", reader, fileName_.c_str(), first_.c_str());
    } else {
        // After three problems this says 2 more.
        log("%s: %s: %s (and %zu more problems)", reader, fileName_.c_str(), first_.c_str(),
            count_ - 1);
    }
}

}  // namespace engine
