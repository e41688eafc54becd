// SDL_mixer decodes MP3 through libmpg123, which prints every fault of a broken file to stderr
// (over 900 lines for two seconds of junk frames, and more each second the music plays) and has
// no process-wide switch against it, only a flag on each handle. SDL_mixer makes its handles with
// mpg123_new, so this definition, found before the library's, gives every handle that flag; a
// file that does not decode is then named in one line by the AudioEngine, once
#include <dlfcn.h>
#include <mpg123.h>

extern "C" mpg123_handle* mpg123_new(const char* decoder, int* error) {
    static const auto create =
        reinterpret_cast<decltype(&mpg123_new)>(dlsym(RTLD_NEXT, "mpg123_new"));
    static const auto setParameter =
        reinterpret_cast<decltype(&mpg123_param2)>(dlsym(RTLD_NEXT, "mpg123_param2"));
    if (!create) {
        if (error) *error = MPG123_ERR;
        return nullptr;
    }
    mpg123_handle* handle = create(decoder, error);
    if (handle && setParameter) setParameter(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    return handle;
}
