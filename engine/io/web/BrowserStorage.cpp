/*
 * Keeps a directory of Emscripten's in-memory file system in step with the browser's IndexedDB.
 * Opening mounts the directory and fills it asynchronously; the outcome comes back through an
 * exported function, which then calls ready. Later, storeIfChanged compares one file's inode and
 * modification time with those last seen and starts a sync when either differs. One sync runs at a
 * time, and its completion callback starts the next if another was asked for meanwhile.
 */
#include "engine/io/web/BrowserStorage.h"

#include <emscripten.h>
#include <sys/stat.h>

#include "engine/base/Log.h"

namespace engine {

namespace {

struct State {
    std::string dir;
    std::function<void(bool)> ready;
    bool available = false;
    // The file's identity when last seen: an atomic write renames a new file over it
    ino_t inode = 0;
    time_t modified = 0;
    bool syncing = false;
    bool syncAgain = false;
};

State& state() {
    static State instance;
    return instance;
}

// clang-format off
EM_JS(void, mountBrowserStorage, (const char* dir), {
    const path = UTF8ToString(dir);
    const done = (error) => {
        const why = error ? String(error.message || error.name || error) : "";
        const size = lengthBytesUTF8(why) + 1;
        const text = _malloc(size);
        stringToUTF8(why, text, size);
        _abcBrowserStorageOpened(error ? 0 : 1, text);
        _free(text);
    };
    try {
        // Made before the IndexedDB check, so a page without storage still has the directory in
        // memory.
        FS.mkdirTree(path);
        if (typeof indexedDB === "undefined" || !indexedDB) throw new Error("no IndexedDB");
        FS.mount(IDBFS, {}, path);
    } catch (error) {
        done(error);
        return;
    }
    FS.syncfs(true, done);
});

EM_JS(void, storeBrowserStorage, (), {
    FS.syncfs(false, (error) => _abcBrowserStorageStored(error ? 0 : 1));
});
// clang-format on

void store() {
    State& s = state();
    if (s.syncing) {
        // Three requests during one sync set the same flag and cost a single further sync.
        s.syncAgain = true;
        return;
    }
    s.syncing = true;
    storeBrowserStorage();
}

}  // namespace

void BrowserStorage::open(const std::string& dir, std::function<void(bool)> ready) {
    state().dir = dir;
    state().ready = std::move(ready);
    mountBrowserStorage(dir.c_str());
}

void BrowserStorage::storeIfChanged(const std::string& path) {
    State& s = state();
    struct stat info {};
    // Nothing is stored until the mount has been read back, nor while the file does not exist.
    if (!s.available || stat(path.c_str(), &info) != 0) return;
    if (info.st_ino == s.inode && info.st_mtime == s.modified) return;
    s.inode = info.st_ino;
    s.modified = info.st_mtime;
    store();
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void abcBrowserStorageOpened(int stored, const char* why) {
    engine::State& s = engine::state();
    s.available = stored != 0;
    if (!s.available) {
        engine::log(
            "BrowserStorage: the browser keeps no storage here (%s); settings last until "
            "the page closes",
            why);
    }
    // Taken out of the state before the call, so a ready that calls open again does not replace
    // the function while it runs.
    auto ready = std::move(s.ready);
    if (ready) ready(s.available);
}

extern "C" EMSCRIPTEN_KEEPALIVE void abcBrowserStorageStored(int ok) {
    engine::State& s = engine::state();
    s.syncing = false;
    if (!ok) engine::log("BrowserStorage: storing %s failed", s.dir.c_str());
    // syncing is already false here; otherwise store would only set the flag again and no sync
    // would start.
    if (s.syncAgain) {
        s.syncAgain = false;
        engine::store();
    }
}
