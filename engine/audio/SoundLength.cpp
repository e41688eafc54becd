#include "engine/audio/SoundLength.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

uint32_t littleEndian(const unsigned char* b, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = v << 8 | b[i];
    return v;
}

SoundLength readWav(std::ifstream& in, std::streamoff fileBytes) {
    SoundLength length;
    length.kind = SoundLength::Kind::Wav;
    uint32_t format = 0, channels = 0, rate = 0, blockAlign = 0;
    std::streamoff at = 12;
    std::array<unsigned char, 16> fmt{};
    unsigned char chunk[8];
    while (in.seekg(at) && in.read(reinterpret_cast<char*>(chunk), 8)) {
        const uint32_t size = littleEndian(chunk + 4, 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 &&
            in.read(reinterpret_cast<char*>(fmt.data()), 16)) {
            format = littleEndian(&fmt[0], 2);
            channels = littleEndian(&fmt[2], 2);
            rate = littleEndian(&fmt[4], 4);
            blockAlign = littleEndian(&fmt[12], 2);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (channels == 0 || rate == 0 || blockAlign == 0) break;
            // A streamed WAV may give no size: the decoder reads to the end of the file
            const double bytes = double(std::min<std::streamoff>(size, fileBytes - at - 8));
            // PCM, A-law, mu-law and float hold one frame per block; the ADPCMs, SDL's other
            // encodings, pack at most two samples a byte plus one per block
            const bool oneFramePerBlock =
                format == 1 || format == 3 || format == 6 || format == 7 || format == 0xfffe;
            const double frames =
                oneFramePerBlock ? bytes / blockAlign : bytes * 2 / channels + bytes / blockAlign;
            length.seconds = frames / rate;
            return length;
        }
        at += 8 + std::streamoff(size) + (size & 1);
    }
    length.broken = true;
    return length;
}

// The bytes and samples of one MPEG audio frame, or 0 bytes when the header is not one
struct Frame {
    uint32_t bytes = 0;
    uint32_t samples = 0;
    uint32_t rate = 0;
};

Frame mpegFrame(const unsigned char* h) {
    if (h[0] != 0xff || (h[1] & 0xe0) != 0xe0) return {};
    const int version = (h[1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
    const int layer = 4 - ((h[1] >> 1) & 3);
    const int bitrateIndex = h[2] >> 4, rateIndex = (h[2] >> 2) & 3;
    // Free-format frames give no length to hop by
    if (version == 1 || layer == 4 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return {};
    static constexpr uint16_t kBitrates[5][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};
    static constexpr uint32_t kRates[3] = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    const int table = mpeg1 ? layer - 1 : (layer == 1 ? 3 : 4);
    const uint32_t bitrate = kBitrates[table][bitrateIndex] * 1000u;
    const uint32_t rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    const uint32_t padding = (h[2] >> 1) & 1;
    Frame frame;
    frame.rate = rate;
    if (layer == 1) {
        frame.samples = 384;
        frame.bytes = (12 * bitrate / rate + padding) * 4;
    } else {
        frame.samples = layer == 3 && !mpeg1 ? 576 : 1152;
        frame.bytes = frame.samples / 8 * bitrate / rate + padding;
    }
    return frame;
}

SoundLength readMpeg(std::ifstream& in, std::streamoff at, std::streamoff fileBytes,
                     double stopAfter) {
    SoundLength length;
    unsigned char h[4];
    while (length.seconds <= stopAfter && at + 4 <= fileBytes && in.seekg(at) &&
           in.read(reinterpret_cast<char*>(h), 4)) {
        const Frame frame = mpegFrame(h);
        if (frame.bytes == 0) {
            // An ID3v1 tag may close the file; anywhere else a decoder would read on past it
            const bool lastTag = std::memcmp(h, "TAG", 3) == 0 && at + 128 == fileBytes;
            length.broken = length.kind == SoundLength::Kind::Mpeg && !lastTag;
            return length;
        }
        length.kind = SoundLength::Kind::Mpeg;
        // A last frame cut short still decodes as far as it goes
        length.seconds += double(frame.samples) / frame.rate;
        at += frame.bytes;
    }
    return length;
}

}  // namespace

SoundLength SoundLength::read(const std::string& path, double stopAfter) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamoff fileBytes = in.tellg();
    unsigned char head[12] = {};
    if (!in.seekg(0) || !in.read(reinterpret_cast<char*>(head), sizeof head)) return {};
    if (std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0)
        return readWav(in, fileBytes);
    std::streamoff at = 0;
    if (std::memcmp(head, "ID3", 3) == 0) {
        at = 10 + (std::streamoff(head[6] & 0x7f) << 21 | (head[7] & 0x7f) << 14 |
                   (head[8] & 0x7f) << 7 | (head[9] & 0x7f));
        // A footer repeats the header after the tag
        if (head[5] & 0x10) at += 10;
    }
    return readMpeg(in, at, fileBytes, stopAfter);
}

}  // namespace engine
