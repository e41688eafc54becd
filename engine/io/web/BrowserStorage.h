#pragma once

#include <functional>
#include <string>

namespace engine {

// The writable directory of a web page, kept in the browser's IndexedDB. The files live in
// memory while the page runs; a change is stored in one IndexedDB transaction, so a file that
// was written atomically is stored whole or not at all
class BrowserStorage {
public:
    // Mounts dir on IndexedDB and reads back what an earlier visit stored, then calls ready: with
    // false when the browser keeps no storage (a private window, storage switched off), after
    // one log line; the directory then lasts as long as the page
    static void open(const std::string& dir, std::function<void(bool stored)> ready);

    // Stores the directory when the file at path was written since the last look
    static void storeIfChanged(const std::string& path);
};

}  // namespace engine
