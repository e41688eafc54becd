#pragma once

#include <string>

namespace engine {

// A sound file's decoded length as its headers give it, read without decoding anything: the
// WAV header's data size, or the MPEG audio frame headers hopped one by one (never the Xing
// frame count, which a file can make up). The hop stops past `stopAfter` seconds, so the time
// taken is bounded by the limit, not by the file
struct SoundLength {
    enum class Kind { Wav, Mpeg, Unknown };
    Kind kind = Kind::Unknown;
    // Up to the stop: a little past stopAfter when the file is longer
    double seconds = 0;
    // Bytes between MPEG frames that are not a frame: a decoder would resync past them, so what
    // follows is not counted
    bool broken = false;

    static SoundLength read(const std::string& path, double stopAfter);
};

}  // namespace engine
