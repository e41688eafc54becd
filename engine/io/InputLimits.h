#pragma once

#include <cstddef>
#include <cstdint>

// Every file the game reads is refused past these bounds, so nothing from outside can make a
// reader hang, exhaust memory or recurse without end. Each bound is far above what the game's
// own files need (tests/assets checks the margin) and far below what a phone can hold
namespace engine::limits {

// settings.json: the game keeps a handful of keys in it
inline constexpr size_t kSettingsFileBytes = 64 * 1024;
// The object itself is level 1
inline constexpr int kSettingsDepth = 16;

// Skeleton files (Spine JSON)
inline constexpr size_t kSkeletonFileBytes = 4 * 1024 * 1024;
inline constexpr int kSkeletonDepth = 32;
// Vertices of one mesh, and of all meshes of one skeleton
inline constexpr size_t kMeshVertices = 4096;
inline constexpr size_t kSkeletonVertices = 65536;
// Keys of one timeline, and of all timelines of one skeleton
inline constexpr size_t kTimelineKeys = 10000;
inline constexpr size_t kSkeletonKeys = 200000;

// Clipping, the costliest drawing: points of all clipping polygons of one skeleton (each
// polygon is cut into triangles every frame), and those points times the triangles of every
// attachment that can be drawn (each drawn triangle is cut by each part of the polygon)
inline constexpr size_t kClippingPoints = 128;
inline constexpr size_t kClippingWork = 128 * 1024;

// Atlas files
inline constexpr size_t kAtlasFileBytes = 1024 * 1024;
inline constexpr size_t kAtlasPages = 64;

// Any name or other text in a skeleton or atlas file: bones, slots, regions, pages
inline constexpr size_t kNameBytes = 256;

// Pictures, checked from the PNG header before anything is decoded
inline constexpr uint32_t kPictureSide = 8192;
// 64 MB once decoded to RGBA
inline constexpr uint64_t kPicturePixels = 4096ull * 4096;

// Sound effects, checked from the file's size and headers before anything is decoded. The
// game's longest effect lasts 4 s; 30 s of the mixer's 44.1 kHz 16-bit stereo is 5.3 MB, so
// one effect can hold the decoded cache at most that far past its budget. 12 MB holds 30 s of
// the largest WAV an effect of that length needs (stereo 32-bit float at 48 kHz, 11.5 MB)
inline constexpr size_t kEffectFileBytes = 12 * 1024 * 1024;
inline constexpr double kEffectSeconds = 30;
// Music streams, so only the headers are hopped to find junk a decoder would complain of;
// 64 MB is half an hour at 320 kbit/s and keeps that hop a few milliseconds
inline constexpr size_t kMusicFileBytes = 64 * 1024 * 1024;

// Any other file read whole through FileUtils (a picture's bytes before decoding)
inline constexpr size_t kAssetFileBytes = 64 * 1024 * 1024;

}  // namespace engine::limits
