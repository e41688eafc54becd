#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/render/PictureDecoder.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/SdlPictureDecoder.h"
#include "tests/fixtures/engine/LogCapture.h"
#include "tests/fixtures/engine/ScopedFileUtils.h"
#include "tests/fixtures/engine/TempDir.h"
#include "tests/fixtures/sdl/NearlyFlatPng.h"

namespace engine {
namespace {

using fixtures::LogCapture;
using fixtures::ScopedFileUtils;
using fixtures::TempDir;
using ::testing::ElementsAreArray;

struct Pixel {
    uint8_t r, g, b, a;
};

// Three by two, so rows of a 24-bit picture are padded in memory
constexpr int kWidth = 3, kHeight = 2;
// The six pixels all differ, so swapped channels, mirrored rows or a wrong row order show up. The
// blue one with alpha 0 also shows that colour survives under full transparency, which it would
// not if colours were multiplied by alpha.
constexpr Pixel kPixels[kHeight][kWidth] = {
    {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}},
    {{10, 20, 30, 40}, {200, 100, 50, 255}, {1, 2, 3, 254}},
};

// Writes the pixels above as a PNG through a surface of the given format
void writePng(const std::string& path, Uint32 format) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, format);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Pixel& p = kPixels[y][x];
            SDL_Rect one{x, y, 1, 1};
            // Filling a one-pixel rectangle leaves the byte layout to SDL, so the same loop serves
            // 24-bit and 32-bit formats. A format without alpha drops p.a.
            SDL_FillRect(surface, &one, SDL_MapRGBA(surface->format, p.r, p.g, p.b, p.a));
        }
    }
    // A failed ASSERT returns from this helper alone; the test that called it carries on.
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

// The pixels above without their alpha, as a picture with a palette of its six colours
void writePalettedPng(const std::string& path) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 8, SDL_PIXELFORMAT_INDEX8);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    SDL_Color colours[kWidth * kHeight];
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Pixel& p = kPixels[y][x];
            // Alpha is 255 here to match what expectedPixels(false) gives.
            colours[y * kWidth + x] = {p.r, p.g, p.b, 255};
            // Rows are pitch bytes apart, which can be more than the width. With a pitch of 4, the
            // pixel at (2, 1) is byte 6 and holds index 5, its own palette entry.
            static_cast<uint8_t*>(surface->pixels)[y * surface->pitch + x] =
                uint8_t(y * kWidth + x);
        }
    }
    SDL_SetPaletteColors(surface->format->palette, colours, 0, kWidth * kHeight);
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

// A picture of the given size, of one colour but its bottom-right pixel
void writePng(const std::string& path, int width, int height) {
    fixtures::writeNearlyFlatPng(path, width, height, {40, 80, uint8_t(width), 200});
}

// Keeps every picture sent to it ahead, one list for each slice
class UploadRecorder : public Renderer {
public:
    void render(const DrawList&, const Size&) override {}
    // Needs a list to add to, so uploads have to come through slice, which opens one first.
    void uploadAhead(const Texture& texture) override { slices.back().push_back(&texture); }
    // One slice of the cache's prepared uploads
    size_t slice(TextureCache& cache, size_t budget) {
        // Opened before the upload, so a call that sends nothing still leaves an empty list
        // behind. The result is the number of pixel bytes sent, 0 once nothing is left.
        slices.emplace_back();
        return cache.uploadPrepared(this, budget);
    }

    // Plain pointers that keep no texture alive: they are good for comparing while the cache still
    // holds the textures.
    std::vector<std::vector<const Texture*>> slices;
};

// Gives the pixels as one run of RGBA bytes without row padding, 3 * 2 * 4 = 24 in total. Without
// alpha the fourth byte is 255, as a picture that stores no alpha decodes to opaque.
std::vector<uint8_t> expectedPixels(bool withAlpha) {
    std::vector<uint8_t> bytes;
    for (const auto& row : kPixels) {
        for (const Pixel& p : row)
            bytes.insert(bytes.end(), {p.r, p.g, p.b, withAlpha ? p.a : uint8_t(255)});
    }
    return bytes;
}

class TextureTest : public ::testing::Test {
protected:
    // Installed for every test, so none depends on the decoder an earlier one left in place.
    TextureTest() { SdlPictureDecoder::install(); }
    ~TextureTest() override {
        // The cache lets go of its references first and the drain then drops those of the pool.
        // This runs before the members are destroyed, so the picture directory still exists.
        cache->removeAllTextures();
        AutoreleasePool::current().drain();
    }

    TempDir assets;
    ScopedFileUtils scoped{assets.path(), assets.path()};
    TextureCache* cache = TextureCache::getInstance();
};

TEST_F(TextureTest, DecodesPngAsRgbaRowsTopToBottom) {
    struct Case {
        const char* what;
        Uint32 format;
        bool alpha;
    } cases[] = {
        {"rgba", SDL_PIXELFORMAT_RGBA32, true},
        {"argb", SDL_PIXELFORMAT_ARGB8888, true},
        {"rgb", SDL_PIXELFORMAT_RGB24, false},
        {"palette", SDL_PIXELFORMAT_INDEX8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = std::string(c.what) + ".png";
        if (c.format == SDL_PIXELFORMAT_INDEX8) {
            writePalettedPng(assets.file(file));
        } else {
            writePng(assets.file(file), c.format);
        }
        LogCapture log;
        Texture* texture = cache->addImage(file);
        ASSERT_NE(texture, nullptr);
        EXPECT_FALSE(texture->isPlaceholder());
        EXPECT_EQ(texture->getPixelsWide(), kWidth);
        EXPECT_EQ(texture->getPixelsHigh(), kHeight);
        EXPECT_EQ(texture->getContentSize(), Size(kWidth, kHeight));
        EXPECT_THAT(texture->getTexels(), ElementsAreArray(expectedPixels(c.alpha)));
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST_F(TextureTest, EachFileIsDecodedOnce) {
    std::string path = assets.file("letter.png");
    writePng(path, SDL_PIXELFORMAT_RGBA32);
    Texture* first = cache->addImage("letter.png");
    EXPECT_EQ(cache->addImage("letter.png"), first);
    // The short name and the full path have to lead to the same entry, which the size of 1 below
    // confirms.
    EXPECT_EQ(cache->addImage(path), first);
    EXPECT_EQ(cache->getTextureForKey("letter.png"), first);
    EXPECT_EQ(cache->size(), 1u);

    AutoreleasePool::current().drain();
    // With the pool drained, the one reference left is that of the cache.
    EXPECT_EQ(first->getReferenceCount(), 1u);
}

TEST_F(TextureTest, AMissingOrBrokenPictureGivesAPlaceholderAndOneLogLine) {
    std::string png = assets.file("real.png");
    writePng(png, SDL_PIXELFORMAT_RGBA32);
    // A PNG starts with an 8-byte signature and a 25-byte header chunk, 33 bytes in all. Cut at
    // 40, the file still looks like a PNG and states its size but has no pixel data.
    std::string truncated = FileUtils::readFile(png)->substr(0, 40);
    struct Case {
        const char* file;
        std::optional<std::string> contents;  // nullopt: no such file
    } cases[] = {
        {"missing.png", std::nullopt},
        {"text.png", "this is not a picture"},
        {"empty.png", ""},
        {"truncated.png", truncated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.contents) assets.write(c.file, *c.contents);
        LogCapture log;
        Texture* texture = cache->addImage(c.file);
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->isPlaceholder());
        // The placeholder keeps the name as it was asked for, whereas a decoded picture carries
        // its full path.
        EXPECT_EQ(texture->getName(), c.file);
        // Asking again finds the placeholder without another line
        EXPECT_EQ(cache->addImage(c.file), texture);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.countContaining(c.file), 1u);
    }
}

TEST_F(TextureTest, ThePlaceholderIsAMagentaAndWhiteChecker) {
    Texture* placeholder = Texture::createPlaceholder("gone.png");
    ASSERT_EQ(placeholder->getPixelsWide(), 64);
    ASSERT_EQ(placeholder->getPixelsHigh(), 64);
    auto at = [&](int x, int y) {
        const uint8_t* p = &placeholder->getTexels()[size_t(y * 64 + x) * 4];
        return std::vector<uint8_t>(p, p + 4);
    };
    const std::vector<uint8_t> magenta{255, 0, 255, 255}, white{255, 255, 255, 255};
    EXPECT_EQ(at(0, 0), magenta);
    EXPECT_EQ(at(7, 7), magenta);
    EXPECT_EQ(at(8, 0), white);
    EXPECT_EQ(at(0, 8), white);
    EXPECT_EQ(at(8, 8), magenta);
    EXPECT_EQ(at(63, 63), magenta);
}

TEST_F(TextureTest, OneTransparentPixelMakesAPictureSeeThrough) {
    std::vector<uint8_t> rgba(kWidth * kHeight * 4, 255);
    EXPECT_TRUE(Texture::createWithPixels(kWidth, kHeight, rgba, "opaque")->isOpaque());
    // The last byte is the alpha of the last pixel, so the check for opacity has to look through
    // to the end, and 254 already counts as see-through.
    rgba.back() = 254;
    EXPECT_FALSE(Texture::createWithPixels(kWidth, kHeight, rgba, "see-through")->isOpaque());
}

TEST_F(TextureTest, PixelsMustFillTheSize) {
    LogCapture log;
    // Two by two needs 16 bytes, so 15 is one short. The empty picture has a matching byte count,
    // 0, and is refused for its size. Each refusal gives null and one log line.
    EXPECT_EQ(Texture::createWithPixels(2, 2, std::vector<uint8_t>(15), "short"), nullptr);
    EXPECT_EQ(Texture::createWithPixels(0, 0, {}, "empty"), nullptr);
    EXPECT_EQ(log.lines().size(), 2u);
    Texture* ok = Texture::createWithPixels(2, 2, std::vector<uint8_t>(16), "ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_NE(ok->getId(), Texture::createPlaceholder("other")->getId());
}

TEST_F(TextureTest, TheRendererHandleIsFreedWithTheTextureOrWhenReplaced) {
    // Static so that the deleter can reach it without a capture, and cleared because it would keep
    // its contents if the test ran again in the same process.
    static std::vector<intptr_t> freed;
    freed.clear();
    auto deleter = [](void* handle) { freed.push_back(reinterpret_cast<intptr_t>(handle)); };

    Texture* texture = Texture::createPlaceholder("x");
    texture->retain();
    // The handles are plain numbers dressed as pointers; the deleter records them and never
    // follows them.
    texture->setBackendHandle(reinterpret_cast<void*>(1), deleter);
    // Setting a second handle frees the first at once, before the texture itself goes.
    texture->setBackendHandle(reinterpret_cast<void*>(2), deleter);
    EXPECT_EQ(freed, std::vector<intptr_t>{1});
    // Drops the reference of the pool, leaving the one from retain. The release below is then the
    // last, and it frees handle 2 along with the texture.
    AutoreleasePool::current().drain();
    texture->release();
    EXPECT_EQ(freed, (std::vector<intptr_t>{1, 2}));
}

TEST_F(TextureTest, UnusedPicturesGoBeyondTheBudgetTheLeastRecentlyAskedForFirst) {
    for (const char* name : {"held.png", "old.png", "recent.png"})
        writePng(assets.file(name), SDL_PIXELFORMAT_RGBA32);
    RefPtr<Texture> held(cache->addImage("held.png"));
    cache->addImage("old.png");
    cache->addImage("recent.png");
    cache->addImage("missing.png");
    cache->addTexture("label:hello", Texture::createPlaceholder("label"));
    AutoreleasePool::current().drain();

    // Room for one unused picture of three by two
    cache->setUnusedBudget(kWidth * kHeight * 4);
    cache->removeUnusedTextures();
    cache->setUnusedBudget(TextureCache::kDefaultUnusedBudget);
    EXPECT_EQ(cache->getTextureForKey("held.png"), held.get());
    EXPECT_NE(cache->getTextureForKey("recent.png"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("old.png"), nullptr);
    EXPECT_TRUE(cache->getTextureForKey("missing.png")->isPlaceholder());
    EXPECT_NE(cache->getTextureForKey("label:hello"), nullptr);

    // A picture that went decodes again when asked for
    Texture* again = cache->addImage("old.png");
    EXPECT_FALSE(again->isPlaceholder());
    EXPECT_EQ(again->getTexels(), expectedPixels(true));
}

TEST_F(TextureTest, PreparedPicturesAreFoundDecodedWithTheSamePixels) {
    for (const char* name : {"a.png", "b.png"}) writePng(assets.file(name), SDL_PIXELFORMAT_RGBA32);
    cache->prepareImages({"a.png", "b.png", "a.png"});
    EXPECT_EQ(cache->preparedCount(), 2u);
    cache->waitForPrepared();
    const uint64_t before = cache->decodedOnDemand();

    for (const char* name : {"a.png", "b.png"}) {
        SCOPED_TRACE(name);
        Texture* texture = cache->addImage(name);
        EXPECT_FALSE(texture->isPlaceholder());
        EXPECT_EQ(texture->getName(), assets.file(name));
        EXPECT_EQ(texture->getTexels(), expectedPixels(true));
        EXPECT_EQ(cache->addImage(name), texture);
    }
    EXPECT_EQ(cache->decodedOnDemand(), before);
    EXPECT_EQ(cache->preparedCount(), 0u);
}

// Asked for at once, each picture is either still waiting (decoded here), being decoded (waited
// for) or done; every way gives the picture
TEST_F(TextureTest, PicturesAskedForWhileTheyArePreparedAreComplete) {
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) {
        names.push_back("p" + std::to_string(i) + ".png");
        writePng(assets.file(names.back()), SDL_PIXELFORMAT_RGBA32);
    }
    cache->prepareImages(names);
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        Texture* texture = cache->addImage(*name);
        ASSERT_FALSE(texture->isPlaceholder()) << *name;
        EXPECT_EQ(texture->getTexels(), expectedPixels(true)) << *name;
    }
    EXPECT_EQ(cache->preparedCount(), 0u);
}

TEST_F(TextureTest, AMissingOrBrokenPreparedPictureIsNamedWhenAskedFor) {
    assets.write("text.png", "this is not a picture");
    for (const char* file : {"missing.png", "text.png"}) {
        SCOPED_TRACE(file);
        // Captures from before the preparation, so a line logged while preparing would show in the
        // check made before addImage.
        LogCapture log;
        cache->prepareImages({file});
        cache->waitForPrepared();
        // Nothing to send; the slice leaves the fault for addImage to name
        UploadRecorder renderer;
        EXPECT_EQ(renderer.slice(*cache, TextureCache::kUploadBudget), 0u);
        EXPECT_TRUE(renderer.slices.back().empty());
        EXPECT_TRUE(log.lines().empty());
        Texture* texture = cache->addImage(file);
        EXPECT_TRUE(texture->isPlaceholder());
        EXPECT_EQ(cache->addImage(file), texture);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.countContaining(file), 1u);
    }
}

TEST_F(TextureTest, APreparationLetsGoOfWhatItNoLongerNames) {
    for (const char* name : {"a.png", "b.png"}) writePng(assets.file(name), SDL_PIXELFORMAT_RGBA32);
    cache->prepareImages({"a.png", "b.png"});
    cache->waitForPrepared();
    // A new list replaces the earlier one: a.png is dropped although it was decoded, and b.png
    // stays ready.
    cache->prepareImages({"b.png"});
    EXPECT_EQ(cache->preparedCount(), 1u);

    const uint64_t before = cache->decodedOnDemand();
    cache->addImage("b.png");
    EXPECT_EQ(cache->decodedOnDemand(), before);
    cache->addImage("a.png");
    // The dropped picture has to be decoded again, the single decode on demand here.
    EXPECT_EQ(cache->decodedOnDemand(), before + 1);
}

// Real decodes, each waiting a while inside for another to join it, counting how many meet
class MeetingDecoder : public PictureDecoder {
public:
    void start() const override { real_.start(); }
    bool decodePng(const std::string& bytes, const std::function<void(const RgbaRows&)>& take,
                   std::string& error) const override {
        {
            // The lock covers the arrival and not the decoding below, since holding it there would
            // itself keep decodes apart.
            std::unique_lock<std::mutex> lock(mutex_);
            // Counts this call in before waiting. If a second arrives, inside_ and most_ reach 2
            // and the first is woken; a call that stays alone goes on after 300 ms with most_
            // still at 1.
            most_ = std::max(most_, ++inside_);
            arrived_.notify_all();
            arrived_.wait_for(lock, std::chrono::milliseconds(300), [&] { return inside_ > 1; });
        }
        const bool decoded = real_.decodePng(bytes, take, error);
        // Counted out once the real decode is over, so a call that begins during it still counts
        // as meeting this one.
        std::lock_guard<std::mutex> lock(mutex_);
        --inside_;
        return decoded;
    }
    int most() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return most_;
    }

private:
    SdlPictureDecoder real_;
    // Mutable, like the members below, because decodePng is const and yet has to lock and count.
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    mutable int inside_ = 0, most_ = 0;
};

TEST_F(TextureTest, LargePicturesDecodeOneAtATimeSmallOnesTogether) {
    writePng(assets.file("small.png"), SDL_PIXELFORMAT_RGBA32);
    // 4 MB of pixels once decoded, a few kilobytes as a file
    SDL_Surface* large = SDL_CreateRGBSurfaceWithFormat(0, 1024, 1024, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(large, nullptr);
    ASSERT_EQ(IMG_SavePNG(large, assets.file("large.png").c_str()), 0);
    SDL_FreeSurface(large);

    for (const auto& [file, most] : {std::pair{"small.png", 2}, std::pair{"large.png", 1}}) {
        SCOPED_TRACE(file);
        MeetingDecoder decoder;
        // The decoder is a local object that PictureDecoder now points to. The thread has to be
        // joined and the SDL decoder installed again before this round ends and destroys it.
        PictureDecoder::set(&decoder);
        const std::string path = assets.file(file);
        // Calls decodeFile directly, because the cache would decode a file once and hand the same
        // texture to both. For the large file the second call must stay out until the first is
        // done, so most() stays at 1.
        std::thread other([&] { EXPECT_TRUE(Texture::decodeFile(path).decoded()); });
        EXPECT_TRUE(Texture::decodeFile(path).decoded());
        other.join();
        SdlPictureDecoder::install();
        EXPECT_EQ(decoder.most(), most);
    }
}

TEST_F(TextureTest, PicturesInUseAndPreparedLeaveTheUnusedOnesOnlyWhatIsLeftOfThePictureBudget) {
    for (const char* name : {"held.png", "old.png", "recent.png", "next.png"})
        writePng(assets.file(name), SDL_PIXELFORMAT_RGBA32);
    RefPtr<Texture> held(cache->addImage("held.png"));
    const size_t one = held->getTexels().size();
    cache->addImage("old.png");
    cache->addImage("recent.png");
    AutoreleasePool::current().drain();

    // Room for two pictures: the one in use and the most recent unused one
    cache->setPictureBudget(2 * one);
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey("held.png"), held.get());
    EXPECT_NE(cache->getTextureForKey("recent.png"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("old.png"), nullptr);

    // A prepared picture that lands takes the room of the last unused one, in the next frame
    cache->prepareImages({"next.png"});
    cache->waitForPrepared();
    cache->uploadPrepared(nullptr);
    cache->setPictureBudget(TextureCache::kDefaultPictureBudget);
    EXPECT_EQ(cache->getTextureForKey("recent.png"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("held.png"), held.get());
    const uint64_t before = cache->decodedOnDemand();
    cache->addImage("next.png");
    EXPECT_EQ(cache->decodedOnDemand(), before);
}

// What an earlier preparation had land does not hold back the room a later one's pictures take
TEST_F(TextureTest, PicturesOfANewPreparationMakeRoomAsTheyLandWhateverLandedBefore) {
    for (const char* name : {"held.png", "recent.png", "a.png", "b.png", "c.png", "next.png"})
        writePng(assets.file(name), SDL_PIXELFORMAT_RGBA32);
    cache->prepareImages({"a.png", "b.png", "c.png"});
    cache->waitForPrepared();
    cache->uploadPrepared(nullptr);
    RefPtr<Texture> held(cache->addImage("held.png"));
    const size_t one = held->getTexels().size();
    cache->addImage("recent.png");
    AutoreleasePool::current().drain();

    // One picture lands where three had: with the one in use it fills the picture budget
    cache->prepareImages({"next.png"});
    cache->waitForPrepared();
    cache->setPictureBudget(2 * one);
    cache->uploadPrepared(nullptr);
    cache->setPictureBudget(TextureCache::kDefaultPictureBudget);
    EXPECT_EQ(cache->getTextureForKey("recent.png"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("held.png"), held.get());
    const uint64_t before = cache->decodedOnDemand();
    cache->addImage("next.png");
    EXPECT_EQ(cache->decodedOnDemand(), before);
}

TEST_F(TextureTest, ADecodedPictureNamedAheadStaysForTheSceneThatAsksForIt) {
    for (const char* name : {"named.png", "other.png"})
        writePng(assets.file(name), SDL_PIXELFORMAT_RGBA32);
    Texture* named = cache->addImage("named.png");
    cache->addImage("other.png");
    AutoreleasePool::current().drain();
    // The picture is already decoded, so naming it has no decoding to start; it marks the picture
    // as wanted by what comes next.
    cache->prepareImages({"named.png"});

    // No room at all: everything unused goes but what the scene ahead will ask for
    cache->setPictureBudget(0);
    cache->removeUnusedTextures();
    cache->setPictureBudget(TextureCache::kDefaultPictureBudget);
    EXPECT_EQ(cache->getTextureForKey("other.png"), nullptr);
    const uint64_t before = cache->decodedOnDemand();
    // A new texture could land at the same address, so the decode count is compared as well as the
    // pointer.
    EXPECT_EQ(cache->addImage("named.png"), named);
    EXPECT_EQ(cache->decodedOnDemand(), before);
}

TEST_F(TextureTest, APictureDecodedOnDemandMakesRoomOnlyAmongThoseTheRunningSceneDidNotAskFor) {
    for (const char* name : {"earlier.png", "asked.png", "new.png"})
        writePng(assets.file(name), SDL_PIXELFORMAT_RGBA32);
    cache->addImage("earlier.png");
    cache->addImage("asked.png");
    AutoreleasePool::current().drain();
    // A scene comes in and asks for one of them, keeping no reference of its own yet
    cache->removeUnusedTextures();
    Texture* asked = cache->addImage("asked.png");
    const size_t one = asked->getTexels().size();

    // Room for the new picture alone
    cache->setPictureBudget(one);
    cache->addImage("new.png");
    cache->setPictureBudget(TextureCache::kDefaultPictureBudget);
    EXPECT_EQ(cache->getTextureForKey("earlier.png"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("asked.png"), asked);
    EXPECT_EQ(asked->getTexels(), expectedPixels(true));
}

TEST_F(TextureTest, PreparingADecodedPictureKeepsItAsJustAskedFor) {
    for (const char* name : {"old.png", "recent.png"})
        writePng(assets.file(name), SDL_PIXELFORMAT_RGBA32);
    cache->addImage("old.png");
    cache->addImage("recent.png");
    AutoreleasePool::current().drain();
    // Without this call old.png would be the one to go. Naming it moves it ahead of recent.png,
    // and the count stays at 0 because nothing needs decoding.
    cache->prepareImages({"old.png"});
    EXPECT_EQ(cache->preparedCount(), 0u);

    // Room for one unused picture of three by two
    cache->setUnusedBudget(kWidth * kHeight * 4);
    cache->removeUnusedTextures();
    cache->setUnusedBudget(TextureCache::kDefaultUnusedBudget);
    EXPECT_NE(cache->getTextureForKey("old.png"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("recent.png"), nullptr);
}

TEST_F(TextureTest, PreparedPicturesGoToTheRendererInSlicesWithinTheBudget) {
    // Bytes of pixels: 256, 512, 1024 (over the budget, a slice of its own), 256, 768, 256
    const std::vector<std::pair<int, int>> sizes = {{8, 8}, {16, 8}, {16, 16},
                                                    {8, 8}, {24, 8}, {8, 8}};
    constexpr size_t kBudget = 800;
    std::vector<std::string> names;
    for (size_t i = 0; i < sizes.size(); ++i) {
        names.push_back("slice" + std::to_string(i) + ".png");
        writePng(assets.file(names.back()), sizes[i].first, sizes[i].second);
    }
    cache->prepareImages(names);
    cache->waitForPrepared();

    UploadRecorder renderer;
    while (renderer.slice(*cache, kBudget) > 0) {
    }
    std::vector<const Texture*> sent;
    for (const auto& slice : renderer.slices) {
        size_t bytes = 0;
        for (const Texture* texture : slice) bytes += texture->getTexels().size();
        EXPECT_TRUE(bytes <= kBudget || slice.size() == 1) << bytes << " bytes in one slice";
        sent.insert(sent.end(), slice.begin(), slice.end());
    }
    // Filled up to the budget: 256 + 512, then 1024 alone, then 256, then 768, then 256
    EXPECT_EQ(renderer.slices.size(), 6u);
    // Each once, in the order named, and what the scene gets is what was sent
    const uint64_t before = cache->decodedOnDemand();
    ASSERT_EQ(sent.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(cache->addImage(names[i]), sent[i]);
        EXPECT_EQ(sent[i]->getPixelsWide(), sizes[i].first);
    }
    EXPECT_EQ(cache->decodedOnDemand(), before);
    EXPECT_EQ(renderer.slice(*cache, kBudget), 0u);
}

TEST_F(TextureTest, APictureAskedForBeforeItsSliceIsThereAtOnce) {
    for (const char* name : {"first.png", "second.png", "third.png"})
        writePng(assets.file(name), 8, 8);
    cache->prepareImages({"first.png", "second.png", "third.png"});
    cache->waitForPrepared();
    UploadRecorder renderer;
    // Room for one of 256 bytes a slice
    renderer.slice(*cache, 300);

    const uint64_t before = cache->decodedOnDemand();
    Texture* third = cache->addImage("third.png");
    EXPECT_FALSE(third->isPlaceholder());
    EXPECT_EQ(third->getPixelsWide(), 8);
    EXPECT_EQ(cache->decodedOnDemand(), before);
    // The later slices send only what nobody took
    while (renderer.slice(*cache, 300) > 0) {
    }
    std::vector<const Texture*> sent;
    for (const auto& slice : renderer.slices) sent.insert(sent.end(), slice.begin(), slice.end());
    // first.png went in the first slice and second.png in a later one. third.png is absent because
    // addImage took it before its turn. The casts give the list the const pointer type the
    // recorder stores.
    EXPECT_THAT(sent,
                ElementsAreArray({static_cast<const Texture*>(cache->addImage("first.png")),
                                  static_cast<const Texture*>(cache->addImage("second.png"))}));
}

TEST_F(TextureTest, PreparedPicturesLetGoOfAreNotSent) {
    for (const char* name : {"kept.png", "gone.png"}) writePng(assets.file(name), 8, 8);
    cache->prepareImages({"gone.png", "kept.png"});
    cache->waitForPrepared();
    // Drops gone.png after it was decoded but before a slice could send it.
    cache->prepareImages({"kept.png"});
    UploadRecorder renderer;
    // The 256 bytes are one picture of 8 * 8 * 4, so kept.png alone was sent.
    EXPECT_EQ(renderer.slice(*cache, TextureCache::kUploadBudget), 256u);
    EXPECT_THAT(renderer.slices.back(),
                ElementsAreArray({static_cast<const Texture*>(cache->addImage("kept.png"))}));
}

// Six pictures of 256 bytes, sent with budgets under, at and over whole numbers of them
TEST_F(TextureTest, ASliceTakesEveryPictureThatFitsItsBudgetAndNoMore) {
    constexpr size_t kOne = 8 * 8 * 4;
    struct Case {
        size_t budget;
        // Pictures in each slice
        std::vector<size_t> slices;
    } cases[] = {
        // Smaller than one picture: each is a slice of its own
        {kOne - 1, {1, 1, 1, 1, 1, 1}},
        {kOne, {1, 1, 1, 1, 1, 1}},
        {2 * kOne - 1, {1, 1, 1, 1, 1, 1}},
        {2 * kOne, {2, 2, 2}},
        {2 * kOne + 1, {2, 2, 2}},
        {4 * kOne, {4, 2}},
        {6 * kOne, {6}},
        {20 * kOne, {6}},
    };
    std::vector<std::string> names;
    for (int i = 0; i < 6; ++i) {
        names.push_back("piece" + std::to_string(i) + ".png");
        writePng(assets.file(names.back()), 8, 8);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.budget);
        cache->removeAllTextures();
        cache->prepareImages(names);
        cache->waitForPrepared();
        UploadRecorder renderer;
        std::vector<size_t> counts;
        while (const size_t sent = renderer.slice(*cache, c.budget)) {
            counts.push_back(renderer.slices.back().size());
            EXPECT_EQ(sent, counts.back() * kOne);
        }
        EXPECT_EQ(counts, c.slices);
    }
}

TEST_F(TextureTest, UnusedPicturesKeepAtMost24MegabytesAndAllTogether32ByDefault) {
    // Pictures of 4 MB each, of one colour with no clear pixel, so none is trimmed smaller
    std::vector<std::string> unused, inUse;
    for (int i = 0; i < 7; ++i) {
        unused.push_back("unused" + std::to_string(i) + ".png");
        writePng(assets.file(unused.back()), 1024, 1024);
    }
    for (int i = 0; i < 4; ++i) {
        inUse.push_back("inuse" + std::to_string(i) + ".png");
        writePng(assets.file(inUse.back()), 1024, 1024);
    }
    struct Case {
        size_t inUse;
        // How many of the most recently asked unused pictures stay
        size_t kept;
    } cases[] = {
        // 28 MB unused, over the 24 of their own budget
        {0, 6},
        // 8 MB in use leave exactly 24
        {2, 6},
        // 12 MB in use leave 20, 16 leave 16
        {3, 5},
        {4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inUse);
        cache->removeAllTextures();
        std::vector<RefPtr<Texture>> held;
        for (size_t i = 0; i < c.inUse; ++i) held.emplace_back(cache->addImage(inUse[i]));
        for (const std::string& name : unused)
            ASSERT_EQ(cache->addImage(name)->getTexels().size(), size_t(4) << 20);
        AutoreleasePool::current().drain();

        cache->removeUnusedTextures();
        for (size_t i = 0; i < unused.size(); ++i) {
            SCOPED_TRACE(unused[i]);
            const bool recent = i >= unused.size() - c.kept;
            EXPECT_EQ(cache->getTextureForKey(unused[i]) != nullptr, recent);
        }
        for (size_t i = 0; i < held.size(); ++i)
            EXPECT_EQ(cache->getTextureForKey(inUse[i]), held[i].get());
    }
}

// Pictures of each size decoded on two threads at once: large ones (2 MB of pixels and more)
// one at a time, whichever side is long
TEST_F(TextureTest, PicturesFromTwoMegabytesUpDecodeOneAtATimeWhateverTheirShape) {
    struct Case {
        int width, height;
        int together;
    } cases[] = {
        {1024, 511, 2}, {511, 1024, 2}, {1024, 512, 1}, {512, 1024, 1},
        {256, 2048, 1}, {2048, 256, 1}, {1024, 513, 1}, {1024, 1024, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const std::string path = assets.file("shape.png");
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0);
        SDL_FreeSurface(surface);

        MeetingDecoder decoder;
        PictureDecoder::set(&decoder);
        std::thread other([&] { EXPECT_TRUE(Texture::decodeFile(path).decoded()); });
        EXPECT_TRUE(Texture::decodeFile(path).decoded());
        other.join();
        SdlPictureDecoder::install();
        EXPECT_EQ(decoder.most(), c.together);
    }
}

// Real decodes, except that the file given is held inside the decoder until let through
class GateDecoder : public PictureDecoder {
public:
    explicit GateDecoder(std::string heldBack) : heldBack_(std::move(heldBack)) {}
    void start() const override { real_.start(); }
    bool decodePng(const std::string& bytes, const std::function<void(const RgbaRows&)>& take,
                   std::string& error) const override {
        if (bytes == heldBack_) {
            std::unique_lock<std::mutex> lock(mutex_);
            ++heldDecodes_;
            changed_.notify_all();
            changed_.wait(lock, [&] { return open_; });
        }
        return real_.decodePng(bytes, take, error);
    }
    // Until the held file is inside the decoder
    void waitUntilHeld() const {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return heldDecodes_ > 0; });
    }
    void open() const {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    int heldDecodes() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return heldDecodes_;
    }

private:
    const std::string heldBack_;
    SdlPictureDecoder real_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    mutable bool open_ = false;
    mutable int heldDecodes_ = 0;
};

// The decoder a test installs, put back to the real one however the test ends
struct InstalledDecoder {
    explicit InstalledDecoder(const PictureDecoder& decoder) { PictureDecoder::set(&decoder); }
    ~InstalledDecoder() { SdlPictureDecoder::install(); }
};

TEST_F(TextureTest, APictureAskedForWhileAWorkerDecodesItIsThatDecodeWaitedFor) {
    writePng(assets.file("slow.png"), 16, 8);
    const GateDecoder decoder(*FileUtils::readFile(assets.file("slow.png")));
    InstalledDecoder installed(decoder);
    cache->prepareImages({"slow.png"});
    decoder.waitUntilHeld();
    const uint64_t before = cache->decodedOnDemand();

    // The worker is inside the decode: asking waits for it to come out
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        decoder.open();
    });
    LogCapture log;
    Texture* texture = cache->addImage("slow.png");
    opener.join();
    EXPECT_FALSE(texture->isPlaceholder());
    EXPECT_EQ(texture->getPixelsWide(), 16);
    EXPECT_EQ(texture->getTexels().size(), size_t(16 * 8 * 4));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(decoder.heldDecodes(), 1);
    EXPECT_EQ(cache->decodedOnDemand(), before);
}

TEST_F(TextureTest, APictureStillDecodingHoldsBackItsSliceUntilItIsDone) {
    writePng(assets.file("slow.png"), 16, 8);
    writePng(assets.file("quick.png"), 8, 8);
    const GateDecoder decoder(*FileUtils::readFile(assets.file("slow.png")));
    InstalledDecoder installed(decoder);
    cache->prepareImages({"slow.png", "quick.png"});
    decoder.waitUntilHeld();

    // Nothing goes while the first named is inside the decoder, however long that takes
    UploadRecorder renderer;
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(renderer.slice(*cache, 1 << 20), 0u);
    decoder.open();
    cache->waitForPrepared();
    EXPECT_EQ(renderer.slice(*cache, 1 << 20), size_t(16 * 8 * 4 + 8 * 8 * 4));
    const uint64_t before = cache->decodedOnDemand();
    EXPECT_THAT(renderer.slices.back(),
                ElementsAreArray({static_cast<const Texture*>(cache->addImage("slow.png")),
                                  static_cast<const Texture*>(cache->addImage("quick.png"))}));
    EXPECT_EQ(cache->decodedOnDemand(), before);
}

TEST_F(TextureTest, TexturesAddedByKeyAreHeldUntilRemoved) {
    Texture* text = Texture::createPlaceholder("label");
    cache->addTexture("label:hello", text);
    AutoreleasePool::current().drain();
    // The pool has let go, so this one reference is that of the cache.
    EXPECT_EQ(text->getReferenceCount(), 1u);
    EXPECT_EQ(cache->getTextureForKey("label:hello"), text);

    // Takes a reference of its own so that the texture outlives its removal and can still be
    // looked at. The count of 1 below is then this reference, and the final release gives it up.
    text->retain();
    cache->removeTextureForKey("label:hello");
    EXPECT_EQ(text->getReferenceCount(), 1u);
    EXPECT_EQ(cache->getTextureForKey("label:hello"), nullptr);
    text->release();
}

}  // namespace
}  // namespace engine
