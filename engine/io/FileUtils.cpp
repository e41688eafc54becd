#include "engine/io/FileUtils.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/io/InputLimits.h"

namespace engine {

namespace {

bool isAbsolute(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

[[nodiscard]] bool writeAll(int fd, const std::string& contents) {
    const char* data = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        // write may take fewer bytes than asked, so the loop moves on by n. On failure errno is
        // left as it is for the caller's log line.
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// The mode a rewritten file keeps: the existing file's, or 0644 for a new one. A link or other
// non-regular entry is replaced by the rename, so its target's mode is not taken
mode_t modeToKeep(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    return 0644;
}

// Makes the rename itself durable; a failure here cannot undo the write, so it is not reported
void syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

// dataFolderName_ is declared before writablePath_, so it is already constructed, and empty, when
// defaultWritablePath reads it here. Reordering the members would break that.
FileUtils::FileUtils()
    : writablePath_(defaultWritablePath()), assetRoot_(withSlash(ABC_ASSET_ROOT)) {}

std::string FileUtils::defaultWritablePath() const {
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // With XDG_DATA_HOME at /data and a program called game the result is /data/game/; with it
    // unset and HOME at /home/me it is /home/me/.local/share/game/.
    std::string base = xdg && isAbsolute(xdg) ? xdg : homeDirectory() + "/.local/share";
    // Until the app names its folder, the program's name keeps one program's files from another's
    std::string folder = dataFolderName_.empty() ? program_invocation_short_name : dataFolderName_;
    return withSlash(base) + folder + "/";
}

void FileUtils::setDataFolderName(const std::string& name) {
    dataFolderName_ = name;
    if (!writablePathGiven_) setWritablePath("");
}

const std::string& FileUtils::getWritablePath() const {
    // One attempt per path, so a directory that cannot be made is logged once, not on every use
    if (!writablePathChecked_) {
        writablePathChecked_ = true;
        // The path is returned even when this fails, so callers still have to handle a failed
        // write.
        if (!createDirectories(writablePath_)) {
            log("FileUtils: cannot create %s", writablePath_.c_str());
        }
    }
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& dir) {
    writablePathGiven_ = !dir.empty();
    writablePath_ = writablePathGiven_ ? withSlash(dir) : defaultWritablePath();
    writablePathChecked_ = false;
}

void FileUtils::setAssetRoot(const std::string& dir) {
    assetRoot_ = withSlash(dir);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const std::string& path : paths) searchPaths_.push_back(withSlash(path));
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::vector<std::string> paths;
    for (const std::string& entry : searchPaths_) {
        std::string path = isAbsolute(entry) ? entry : assetRoot_ + entry;
        // An empty entry, or one equal to the asset root, is left out so that the root is listed
        // once, and last. With root /a/, the entries hd and /mods give /a/hd/, /mods/, /a/.
        if (path != assetRoot_) paths.push_back(std::move(path));
    }
    paths.push_back(assetRoot_);
    return paths;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return {};
    if (isAbsolute(filename)) return isRegularFile(filename) ? filename : std::string();
    for (const std::string& dir : getSearchPaths()) {
        std::string path = dir + filename;
        if (isRegularFile(path)) return path;
    }
    return {};
}

std::vector<std::string> FileUtils::candidatePaths(const std::string& filename) const {
    std::vector<std::string> paths;
    if (filename.empty()) return paths;
    const std::vector<std::string> dirs = getSearchPaths();
    size_t from = 0;
    std::string name = filename;
    if (isAbsolute(filename)) {
        auto inside = std::find_if(dirs.begin(), dirs.end(), [&](const std::string& dir) {
            return filename.size() > dir.size() && filename.compare(0, dir.size(), dir) == 0;
        });
        if (inside == dirs.end()) {
            if (isRegularFile(filename)) paths.push_back(filename);
            return paths;
        }
        from = size_t(inside - dirs.begin());
        name = filename.substr(inside->size());
    }
    for (size_t i = from; i < dirs.size(); ++i)
        if (std::string path = dirs[i] + name; isRegularFile(path)) paths.push_back(path);
    return paths;
}

void FileUtils::logFallback(const std::string& refused, const std::vector<std::string>& lines,
                            const std::string& taken) {
    // The loader's own line says what is wrong; the last is its summary
    const std::string why = lines.empty() ? "it does not read or decode" : lines.back();
    log("FileUtils: %s cannot be used (%s); %s is used instead", refused.c_str(), why.c_str(),
        taken.c_str());
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

std::optional<std::vector<uint8_t>> FileUtils::getDataFromFile(const std::string& filename) const {
    std::optional<std::string> text = getStringFromFile(filename);
    if (!text) return std::nullopt;
    return std::vector<uint8_t>(text->begin(), text->end());
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& filename) const {
    return readAsset(filename, limits::kAssetFileBytes).contents;
}

const char* FileRead::describe() const {
    switch (fault) {
        case FileFault::None:
            return "was read";
        case FileFault::Missing:
            return "is missing";
        case FileFault::NotRegular:
            return "is not a regular file";
        case FileFault::TooLarge:
            return "is over its size limit";
        case FileFault::Unreadable:
            return "cannot be read";
    }
    return "cannot be read";
}

std::optional<std::string> FileUtils::readFile(const std::string& path) {
    return readRegularFile(path, limits::kAssetFileBytes).contents;
}

FileRead FileUtils::readRegularFile(const std::string& path, size_t maxBytes, bool followSymlinks) {
    // O_NONBLOCK keeps open() from waiting for a FIFO's writer; a regular file ignores it
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followSymlinks ? 0 : O_NOFOLLOW);
    int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return {std::nullopt, FileFault::Missing};
        // O_NOFOLLOW on a symbolic link
        if (errno == ELOOP) return {std::nullopt, FileFault::NotRegular};
        return {std::nullopt, FileFault::Unreadable};
    }
    struct stat st;
    FileRead result;
    // fstat asks about the open descriptor, not the path, so the file that is checked is the one
    // that is read even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        result.fault = FileFault::Unreadable;
    } else if (!S_ISREG(st.st_mode)) {
        result.fault = FileFault::NotRegular;
    } else if (uint64_t(st.st_size) > maxBytes) {
        result.fault = FileFault::TooLarge;
    }
    if (result.fault != FileFault::None) {
        ::close(fd);
        return result;
    }
    std::string contents;
    // st_size is at most maxBytes here, which bounds this allocation. The loop below still reads
    // to the end of the file, since the size may change after fstat.
    contents.reserve(size_t(st.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return {std::nullopt, FileFault::Unreadable};
        }
        contents.append(buffer, static_cast<size_t>(n));
        // A file that grows while it is read is held to the same limit
        if (contents.size() > maxBytes) {
            ::close(fd);
            return {std::nullopt, FileFault::TooLarge};
        }
    }
    ::close(fd);
    return {std::move(contents), FileFault::None};
}

FileRead FileUtils::readAsset(const std::string& filename, size_t maxBytes) const {
    std::string path = fullPathForFilename(filename);
    if (path.empty()) return {std::nullopt, FileFault::Missing};
    return readRegularFile(path, maxBytes);
}

// Follows the folder depth through the text alone, without touching the disk: a/../b goes 1, 0, 1
// and passes, a/../../b goes 1, 0, -1 and fails.
bool FileUtils::staysInside(const std::string& relativePath) {
    if (relativePath.empty() || isAbsolute(relativePath)) return false;
    // The system calls take a C string that ends at the first NUL, so the file opened would not be
    // the one checked here.
    if (relativePath.find('\0') != std::string::npos) return false;
    int depth = 0;
    size_t start = 0;
    while (start <= relativePath.size()) {
        size_t end = relativePath.find('/', start);
        if (end == std::string::npos) end = relativePath.size();
        std::string_view part(relativePath.data() + start, end - start);
        if (part == "..") {
            // Tested at each part and not at the end, because ../a finishes at depth 0 after
            // having left the folder.
            if (--depth < 0) return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return true;
}

namespace {
// Beside the target while it is written, before the rename
constexpr const char* kTemporarySuffix = ".tmp-";
}  // namespace

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& contents) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::string dir = parent.empty() ? std::string(".") : parent.string();
    // The temporary file sits beside the target so the rename never crosses file systems
    std::string temp = path + kTemporarySuffix + "XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        log("FileUtils: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // mkstemp makes the file 0600, which would narrow the file it replaces
    bool ok = ::fchmod(fd, modeToKeep(path)) == 0 && writeAll(fd, contents) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        log("FileUtils: cannot write %s: %s", path.c_str(), std::strerror(error));
        return false;
    }
    syncDirectory(dir);
    return true;
}

void FileUtils::removeStaleTemporaries(const std::string& path) {
    std::filesystem::path target(path);
    std::filesystem::path parent = target.parent_path().empty() ? "." : target.parent_path();
    // For save.json the prefix is save.json.tmp- with 14 characters, so save.json.tmp-a1B2c3 with
    // 20 matches. A write to the same path must not be under way, as its temporary file matches
    // too.
    const std::string prefix = target.filename().string() + kTemporarySuffix;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(parent, error)) {
        const std::string name = entry.path().filename().string();
        // mkstemp adds six characters
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
            std::filesystem::remove(entry.path(), error);
    }
}

bool FileUtils::createDirectories(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    // create_directories returns false when the directory already exists, so the answer comes from
    // asking whether it is there now.
    return std::filesystem::is_directory(dir, error);
}

std::string FileUtils::withSlash(const std::string& dir) {
    // Empty stays empty: adding a slash would turn it into the root of the file system.
    if (dir.empty() || dir.back() == '/') return dir;
    return dir + "/";
}

}  // namespace engine
