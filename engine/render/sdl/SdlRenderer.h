#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/render/FrameCover.h"
#include "engine/render/Renderer.h"

namespace engine {

class Texture;

// Straight RGBA, rows top to bottom
struct FramePixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Draws the engine's triangle batches with SDL_RenderGeometry on a window, shown or offscreen.
// The accelerated renderer (OpenGL, through Mesa's rasteriser on a machine without a GPU) comes
// first; SDL's software renderer is the fallback, as it is about 30 times slower
class SdlRenderer : public Renderer {
public:
    struct Options {
        // Skip the accelerated renderer (comparing rasterisers)
        bool software = false;
        // A shown window: frames are kept in a texture so screenshots can be taken after the
        // frame was presented
        bool presentToWindow = false;
        bool vsync = false;
        // A picture laid one texel to a pixel on whole pixels is sampled nearest: the pixels of
        // linear sampling, for less of the rasteriser's work. Off only to compare the two
        bool nearestWhereExact = true;
    };

    // Null with the reason in error when no renderer at all can be made for the window
    static std::unique_ptr<SdlRenderer> create(SDL_Window* window, const Options& options,
                                               std::string& error);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void render(const DrawList& list, const Size& designSize) override;
    [[nodiscard]] bool saveScreenshot(const std::string& path) override;
    // SDL's software renderer copies upright rectangles faster than it fills polygons
    bool drawsOutlines() const override { return !software_; }
    // A picture over kUploadSliceBytes (the texture cache's slice a frame) goes a slice of rows
    // now, the rest in later frames
    void uploadAhead(const Texture& texture) override;
    size_t continueUploads(size_t budget) override;
    static constexpr size_t kUploadSliceBytes = size_t(4) << 20;
    // The last rendered picture, opaque: the whole output, the game's frame and the scene drawn
    // on around it
    FramePixels readFrame();
    // Where the game's frame lies in the output, in fractions of its width and height. Beyond
    // it the scene's own nodes are drawn on at the frame's scale to the output's edges, and
    // what no picture reaches is plain. The whole output until told otherwise
    void setFrameArea(const Rect& fraction) { frameArea_ = fraction; }
    // What the output shows where nothing is drawn: a dim, never a copy of the frame
    static constexpr SDL_Color kPlainFill = {0, 0, 0, 255};

    // "opengl", "software", ...
    const std::string& name() const { return name_; }
    bool isSoftware() const { return software_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // How many textures went to the renderer so far (each once)
    uint64_t uploadCount() const { return uploadCount_; }
    // Pixels the last frame's triangles covered, overdraw included; list is the one last
    // rendered. Counted only when asked, not every frame
    double drawnPixels(const DrawList& list) const;

private:
    // The upload kept in a texture's backend handle
    struct Upload {
        SDL_Texture* texture = nullptr;
        SdlRenderer* owner = nullptr;
        // Made the first time a two-colour tint needs it
        SDL_Texture* inverted = nullptr;
        // Rows of the texture sent so far; all of them before it is drawn
        int rowsSent = 0;
        const Texture* source = nullptr;
    };

    SdlRenderer(SDL_Renderer* renderer, const Options& options);
    SDL_Texture* textureFor(const Texture* texture);
    SDL_Texture* invertedTextureFor(const Texture* texture);
    // Ahead: the texture made, its rows left for sendRows
    SDL_Texture* upload(const Texture* texture, bool inverted, bool ahead);
    // Rows first to last (exclusive) of the whole picture: its content from its trimmed texels,
    // and clear texels around it
    void uploadRows(SDL_Texture* uploaded, const Texture& texture, int first, int last);
    // Sends the rest of a picture sent in part, up to about budget bytes; returns the bytes
    size_t sendRows(Upload& upload, size_t budget);
    void applyBlend(SDL_Texture* texture, BlendMode blend);
    void applySampling(SDL_Texture* texture, SDL_ScaleMode mode);
    // The frame's rectangle in output pixels, and the target drawn into; false when drawing
    // has nowhere to go
    bool prepareOutputTarget(SDL_Rect& frame);
    // A texture to draw into, made again when its size changes; false when it cannot be made
    bool targetTexture(SDL_Texture*& texture, int width, int height);
    // The deleter a texture calls when it goes
    static void releaseUpload(void* handle);

    SDL_Renderer* renderer_ = nullptr;
    Options options_;
    std::string name_;
    bool software_ = false;
    // A shown window's whole output, kept for screenshots
    SDL_Texture* outputTexture_ = nullptr;
    Rect frameArea_{0, 0, 1, 1};
    // The frame drawn last, and the whole output
    int frameWidth_ = 0, frameHeight_ = 0;
    int outputWidth_ = 0, outputHeight_ = 0;
    // The picture went through outputTexture_ to the output
    bool drewThroughTexture_ = false;
    std::unordered_set<Upload*> uploads_;
    // Sent in part, oldest first
    std::vector<Upload*> partUploads_;
    uint64_t uploadCount_ = 0;
    // What drawnPixels needs of the last frame
    DrawStart lastStart_;
    double lastPixelsPerUnit_ = 0;
    bool warnedBlend_ = false;
    // Zero bytes for the clear texels around a trimmed picture's content, at most this many
    static constexpr size_t kClearUploadBytes = size_t(256) << 10;
    std::vector<uint8_t> clearTexels_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
