#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

// Why a file gave no contents
enum class FileFault { None, Missing, NotRegular, TooLarge, Unreadable };

struct FileRead {
    // Set exactly when fault is None
    std::optional<std::string> contents;
    FileFault fault = FileFault::None;
    // "is missing", "is not a regular file", ... for a log line after the file's name
    const char* describe() const;
};

// Finds files on the search path: the given entries first, the packaged asset root last
class FileUtils {
public:
    static FileUtils* getInstance();

    // Defaults to the data folder under $XDG_DATA_HOME (or ~/.local/share); created when first
    // needed. Always ends with '/'
    const std::string& getWritablePath() const;
    // An empty dir goes back to the default
    void setWritablePath(const std::string& dir);
    // The app names its own data folder; until it does (or after an empty name) the folder is
    // named after the program. A writable path given explicitly stays
    void setDataFolderName(const std::string& name);
    // The default writable directory for the current environment, ending with '/'
    std::string defaultWritablePath() const;

    // Defaults to the build's asset folder
    const std::string& getAssetRoot() const { return assetRoot_; }
    void setAssetRoot(const std::string& dir);

    // The asset root stays after the entries given; relative entries are taken under the root
    void setSearchPaths(const std::vector<std::string>& paths);
    std::vector<std::string> getSearchPaths() const;

    // Absolute paths are returned as they are when the file exists; "" when not found
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    // Every regular file of that name on the search path, in search order, so a loader can
    // fall back from one it cannot use to the next. A full path inside a search folder stands
    // for its name there, followed by that name in the folders after it; any other full path
    // is only itself. Empty when there is none
    std::vector<std::string> candidatePaths(const std::string& filename) const;
    // Loads the first of the paths (from candidatePaths) that good accepts, each tried with
    // what it logs held back. One taken after the first was refused logs one line naming both,
    // then its own lines; none taken gives the first's result and lines, as if it were the
    // only one. No paths: load is given "", which loaders read as a missing file. fellBack, if
    // given, tells whether a later path was taken
    template <class Load, class Good>
    static auto loadFirstGood(const std::vector<std::string>& paths, Load&& load, Good&& good,
                              bool* fellBack = nullptr);
    std::optional<std::vector<uint8_t>> getDataFromFile(const std::string& filename) const;
    std::optional<std::string> getStringFromFile(const std::string& filename) const;

    // Reads the file at this exact path; nullopt when it cannot be opened or read, is not a
    // regular file or is larger than limits::kAssetFileBytes
    static std::optional<std::string> readFile(const std::string& path);
    // Reads the file at this exact path if it is a regular file of at most maxBytes. Never
    // blocks: a FIFO or device is refused without waiting for a writer. Without followSymlinks
    // a symbolic link is refused too (data files, which the player's device may have replaced)
    static FileRead readRegularFile(const std::string& path, size_t maxBytes,
                                    bool followSymlinks = true);
    // An asset found on the search path and read as readRegularFile does
    FileRead readAsset(const std::string& filename, size_t maxBytes) const;
    // Whether a relative path named inside an asset file stays within the folder it is taken
    // from: not absolute, and no ".." that climbs above the start
    static bool staysInside(const std::string& relativePath);
    // Temporary file, fsync, rename: a failed write leaves the old file as it was (logged). The
    // file keeps the mode of the regular file it replaces, or is 0644 when new
    [[nodiscard]] static bool writeFileAtomically(const std::string& path,
                                                  const std::string& contents);
    // Removes what a write killed before its rename left beside the file
    static void removeStaleTemporaries(const std::string& path);
    [[nodiscard]] static bool createDirectories(const std::string& dir);

private:
    FileUtils();
    // The first path refused, with the lines it logged, and the one taken instead
    static void logFallback(const std::string& refused, const std::vector<std::string>& lines,
                            const std::string& taken);
    static std::string withSlash(const std::string& dir);

    std::string dataFolderName_;
    std::string writablePath_;
    bool writablePathGiven_ = false;
    mutable bool writablePathChecked_ = false;
    std::string assetRoot_;
    std::vector<std::string> searchPaths_;
};

template <class Load, class Good>
auto FileUtils::loadFirstGood(const std::vector<std::string>& paths, Load&& load, Good&& good,
                              bool* fellBack) {
    using Result = decltype(load(std::string()));
    if (fellBack) *fellBack = false;
    if (paths.empty()) return load(std::string());
    std::optional<Result> first;
    std::vector<std::string> firstLines;
    for (size_t i = 0; i < paths.size(); ++i) {
        std::optional<Result> result;
        std::vector<std::string> lines = logHeldBack([&] { result.emplace(load(paths[i])); });
        if (good(*result)) {
            if (i > 0) logFallback(paths[0], firstLines, paths[i]);
            if (fellBack) *fellBack = i > 0;
            logLines(lines);
            return std::move(*result);
        }
        if (i == 0) {
            first = std::move(result);
            firstLines = std::move(lines);
        }
    }
    logLines(firstLines);
    return std::move(*first);
}

}  // namespace engine
