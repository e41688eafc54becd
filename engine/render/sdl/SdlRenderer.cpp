#include "engine/render/sdl/SdlRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <limits>

#include "engine/base/Log.h"
#include "engine/render/FrameCover.h"
#include "engine/render/PixelExact.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Spine's straight-alpha screen: one, one minus source colour
SDL_BlendMode screenBlendMode() {
    // Half grey over half grey gives 0.5 + 0.5 * (1 - 0.5) = 0.75. Alpha adds up separately, using
    // source alpha instead of colour.
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

SDL_BlendMode toSdl(BlendMode blend) {
    switch (blend) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MUL;
        case BlendMode::Screen:
            return screenBlendMode();
        case BlendMode::Normal:
            break;
    }
    return SDL_BLENDMODE_BLEND;
}

}  // namespace

// Tries an accelerated renderer unless software was asked for, then falls back to software. Null,
// with the reason in error, only when the software one fails as well.
std::unique_ptr<SdlRenderer> SdlRenderer::create(SDL_Window* window, const Options& options,
                                                 std::string& error) {
    SDL_Renderer* renderer = nullptr;
    std::string acceleratedError;
    if (!options.software) {
        Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
        if (options.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
        renderer = SDL_CreateRenderer(window, -1, flags);
        // Copied now, because the software attempt below may overwrite SDL's error text. Being
        // non-empty later also tells a fallback from software chosen by option.
        if (!renderer) acceleratedError = SDL_GetError();
    }
    if (!renderer) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer) {
            error = acceleratedError.empty()
                        ? formatString("no software renderer: %s", SDL_GetError())
                        : formatString("no accelerated renderer (%s) and no software renderer (%s)",
                                       acceleratedError.c_str(), SDL_GetError());
            return nullptr;
        }
    }
    std::unique_ptr<SdlRenderer> result(new SdlRenderer(renderer, options));
    if (!acceleratedError.empty()) {
        log("SdlRenderer: %s, no accelerated renderer: %s", result->name_.c_str(),
            acceleratedError.c_str());
    } else {
        log("SdlRenderer: %s, %s", result->name_.c_str(),
            result->software_ ? "software as asked" : "accelerated");
    }
    return result;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const Options& options)
    : renderer_(renderer), options_(options) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        name_ = info.name;
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
}

SdlRenderer::~SdlRenderer() {
    // Textures outlive the renderer in the cache; their handles must not reach it afterwards
    for (Upload* upload : uploads_) {
        if (upload->texture) SDL_DestroyTexture(upload->texture);
        if (upload->inverted) SDL_DestroyTexture(upload->inverted);
        upload->texture = nullptr;
        upload->inverted = nullptr;
        upload->owner = nullptr;
    }
    if (outputTexture_) SDL_DestroyTexture(outputTexture_);
    SDL_DestroyRenderer(renderer_);
}

void SdlRenderer::releaseUpload(void* handle) {
    auto* upload = static_cast<Upload*>(handle);
    if (upload->owner) {
        upload->owner->uploads_.erase(upload);
        std::erase(upload->owner->partUploads_, upload);
        if (upload->texture) SDL_DestroyTexture(upload->texture);
        if (upload->inverted) SDL_DestroyTexture(upload->inverted);
    }
    delete upload;
}

SDL_Texture* SdlRenderer::upload(const Texture* texture, bool inverted, bool ahead) {
    // Its texels, finer than its picture units in a high-density set; texture coordinates are
    // fractions of the picture, the same for either
    const int width = texture->getTexelsWide();
    SDL_Texture* uploaded =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, width,
                          texture->getTexelsHigh());
    if (uploaded) {
        // The whole picture goes up: SDL takes no texture coordinates outside the texture, so
        // none can reach past the content
        if (inverted) {
            std::vector<uint8_t> pixels = texture->getWholeTexels();
            for (size_t i = 0; i + 3 < pixels.size(); i += 4)
                for (size_t c = 0; c < 3; ++c) pixels[i + c] = uint8_t(255 - pixels[i + c]);
            SDL_UpdateTexture(uploaded, nullptr, pixels.data(), width * 4);
        } else if (!ahead) {
            uploadRows(uploaded, *texture, 0, texture->getTexelsHigh());
        }
        SDL_SetTextureScaleMode(uploaded, SDL_ScaleModeLinear);
        ++uploadCount_;
    } else {
        // Remembered as failed, so it is logged once and not tried every frame
        log("SdlRenderer: cannot upload %s: %s", texture->getName().c_str(), SDL_GetError());
    }
    return uploaded;
}

void SdlRenderer::uploadRows(SDL_Texture* uploaded, const Texture& texture, int first, int last) {
    const PixelRegion& c = texture.getTexelContent();
    const int wide = texture.getTexelsWide();
    const int contentTop = std::clamp(c.y, first, last);
    const int contentBottom = std::clamp(c.y + c.height, first, last);
    if (c.width > 0 && contentBottom > contentTop) {
        const SDL_Rect content{c.x, contentTop, c.width, contentBottom - contentTop};
        const size_t skipped = size_t(contentTop - c.y) * size_t(c.width) * 4;
        SDL_UpdateTexture(uploaded, &content, texture.getTexels().data() + skipped, c.width * 4);
    }
    // The clear texels around the content go up from one small zero buffer, rows at a time,
    // instead of a whole copy of the picture made for the upload
    const SDL_Rect around[] = {
        {0, first, wide, contentTop - first},
        {0, contentBottom, wide, last - contentBottom},
        {0, contentTop, c.x, contentBottom - contentTop},
        {c.x + c.width, contentTop, wide - c.x - c.width, contentBottom - contentTop}};
    for (const SDL_Rect& band : around) {
        if (band.w <= 0 || band.h <= 0) continue;
        const size_t rowBytes = size_t(band.w) * 4;
        const int rowsAtOnce =
            std::min(band.h, int(std::max<size_t>(1, kClearUploadBytes / rowBytes)));
        if (clearTexels_.size() < rowBytes * size_t(rowsAtOnce))
            clearTexels_.resize(rowBytes * size_t(rowsAtOnce));
        for (int y = band.y; y < band.y + band.h; y += rowsAtOnce) {
            const SDL_Rect rows{band.x, y, band.w, std::min(rowsAtOnce, band.y + band.h - y)};
            SDL_UpdateTexture(uploaded, &rows, clearTexels_.data(), band.w * 4);
        }
    }
}

size_t SdlRenderer::sendRows(Upload& upload, size_t budget) {
    const Texture& texture = *upload.source;
    const size_t rowBytes = size_t(texture.getTexelsWide()) * 4;
    const int high = texture.getTexelsHigh();
    const int rows = int(std::min(size_t(high - upload.rowsSent), budget / rowBytes));
    uploadRows(upload.texture, texture, upload.rowsSent, upload.rowsSent + rows);
    upload.rowsSent += rows;
    if (upload.rowsSent >= high) std::erase(partUploads_, &upload);
    return size_t(rows) * rowBytes;
}

SDL_Texture* SdlRenderer::textureFor(const Texture* texture) {
    if (!texture) return nullptr;
    auto* upload = static_cast<Upload*>(texture->getBackendHandle());
    if (upload && upload->owner == this) {
        // Drawn before its last rows went ahead: they go now
        if (upload->texture && upload->rowsSent < texture->getTexelsHigh())
            sendRows(*upload, std::numeric_limits<size_t>::max());
        return upload->texture;
    }
    upload = new Upload{this->upload(texture, false, false), this};
    upload->rowsSent = texture->getTexelsHigh();
    upload->source = texture;
    uploads_.insert(upload);
    // The handle is the renderer's cache entry, not part of the picture
    const_cast<Texture*>(texture)->setBackendHandle(upload, &SdlRenderer::releaseUpload);
    return upload->texture;
}

void SdlRenderer::uploadAhead(const Texture& texture) {
    const size_t bytes = size_t(texture.getTexelsWide()) * size_t(texture.getTexelsHigh()) * 4;
    const auto* known = static_cast<const Upload*>(texture.getBackendHandle());
    if (bytes <= kUploadSliceBytes || (known && known->owner == this)) {
        textureFor(&texture);
        return;
    }
    auto* upload = new Upload{this->upload(&texture, false, true), this};
    upload->source = &texture;
    uploads_.insert(upload);
    const_cast<Texture&>(texture).setBackendHandle(upload, &SdlRenderer::releaseUpload);
    if (!upload->texture) return;
    partUploads_.push_back(upload);
    sendRows(*upload, kUploadSliceBytes);
}

size_t SdlRenderer::continueUploads(size_t budget) {
    size_t sent = 0;
    while (!partUploads_.empty()) {
        const size_t rowBytes = size_t(partUploads_.front()->source->getTexelsWide()) * 4;
        // At least a row a frame, so that a budget under a row still ends the upload
        const size_t allowed = sent == 0 ? std::max(budget, rowBytes) : budget - sent;
        if (allowed < rowBytes) break;
        sent += sendRows(*partUploads_.front(), allowed);
    }
    return sent;
}

SDL_Texture* SdlRenderer::invertedTextureFor(const Texture* texture) {
    if (!texture || !textureFor(texture)) return nullptr;
    auto* upload = static_cast<Upload*>(texture->getBackendHandle());
    if (!upload->inverted) upload->inverted = this->upload(texture, true, false);
    return upload->inverted;
}

// Sets the blend mode on the texture or, when there is none, on the renderer's draw state, which
// untextured geometry uses. A mode SDL refuses is drawn as normal blending and logged once per
// renderer.
void SdlRenderer::applyBlend(SDL_Texture* texture, BlendMode blend) {
    SDL_BlendMode mode = toSdl(blend);
    int failed = texture ? SDL_SetTextureBlendMode(texture, mode)
                         : SDL_SetRenderDrawBlendMode(renderer_, mode);
    if (failed == 0) return;
    // The software renderer has no custom blend modes
    if (!warnedBlend_) {
        log("SdlRenderer: blend mode %d not supported by %s, drawing it as normal", int(blend),
            name_.c_str());
        warnedBlend_ = true;
    }
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
}

void SdlRenderer::applySampling(SDL_Texture* texture, SDL_ScaleMode mode) {
    SDL_ScaleMode current = SDL_ScaleModeLinear;
    // Leaving early when nothing changes avoids the flush below, which would otherwise break up
    // SDL's queued draws at every batch.
    if (SDL_GetTextureScaleMode(texture, &current) == 0 && current == mode) return;
    // SDL 2.26 applies a texture's new scale mode to its draws still queued, and its OpenGL
    // renderer binds the texture without noting it; drawing this texture next keeps that right
    SDL_RenderFlush(renderer_);
    SDL_SetTextureScaleMode(texture, mode);
}

// Keeps a target that already has the asked size and otherwise replaces it, so a resized output
// costs one new texture and a steady one none. On failure the caller's pointer is left null.
bool SdlRenderer::targetTexture(SDL_Texture*& texture, int width, int height) {
    int w = 0, h = 0;
    if (texture && SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) == 0 && w == width &&
        h == height)
        return true;
    if (texture) SDL_DestroyTexture(texture);
    texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET,
                                width, height);
    if (!texture) {
        log("SdlRenderer: no %d x %d target texture: %s", width, height, SDL_GetError());
        return false;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // Copies from a target overwrite what is beneath them instead of blending with it.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    return true;
}

bool SdlRenderer::prepareOutputTarget(SDL_Rect& frame) {
    SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_);
    const int left = int(std::lround(frameArea_.origin.x * float(outputWidth_)));
    const int top = int(std::lround(frameArea_.origin.y * float(outputHeight_)));
    frame = {left, top, std::max(1, int(std::lround(frameArea_.size.width * float(outputWidth_)))),
             std::max(1, int(std::lround(frameArea_.size.height * float(outputHeight_))))};
    frameWidth_ = frame.w;
    frameHeight_ = frame.h;
    // A shown window keeps its picture in a texture so screenshots can be taken after presenting
    drewThroughTexture_ = options_.presentToWindow;
    if (!drewThroughTexture_) return SDL_SetRenderTarget(renderer_, nullptr) == 0;
    return targetTexture(outputTexture_, outputWidth_, outputHeight_) &&
           SDL_SetRenderTarget(renderer_, outputTexture_) == 0;
}

void SdlRenderer::render(const DrawList& list, const Size& designSize) {
    SDL_Rect frame;
    if (!prepareOutputTarget(frame)) return;
    // Design units, origin bottom-left, to output pixels, origin top-left: the design size
    // stretched over the frame, and the scene carried on at that scale to the output's edges
    const float scaleX = designSize.width > 0 ? float(frameWidth_) / designSize.width : 1;
    const float scaleY = designSize.height > 0 ? float(frameHeight_) / designSize.height : 1;
    const float left = float(frame.x);
    const float bottom = float(frame.y + frame.h);
    const Size shownSize(float(outputWidth_) / scaleX, float(outputHeight_) / scaleY);
    const Rect shown(Vec2(-left / scaleX, (bottom - float(outputHeight_)) / scaleY), shownSize);
    const DrawStart start = firstVisibleDraw(list, shown);
    // Clearing fills every pixel once more, for nothing when a picture covers them all (one
    // that fails to upload covers nothing). Where no picture reaches, the output stays plain
    if (!start.covered || !textureFor(list.batches()[start.batch].texture)) {
        SDL_SetRenderDrawColor(renderer_, kPlainFill.r, kPlainFill.g, kPlainFill.b, 255);
        SDL_RenderClear(renderer_);
    }

    const std::vector<Vertex>& source = list.vertices();
    vertices_.resize(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        const Vertex& v = source[i];
        vertices_[i] = {{left + v.x * scaleX, bottom - v.y * scaleY},
                        {v.color.r, v.color.g, v.color.b, v.color.a},
                        {std::clamp(v.u, 0.0f, 1.0f), std::clamp(v.v, 0.0f, 1.0f)}};
    }

    const std::vector<int>& allIndices = list.indices();
    const std::vector<DrawBatch>& batches = list.batches();
    // Nothing under a picture that covers the whole frame shows; the rasteriser skips it
    lastStart_ = start;
    lastPixelsPerUnit_ = double(scaleX) * double(scaleY);
    for (size_t b = start.batch; b < batches.size(); ++b) {
        const DrawBatch& batch = batches[b];
        SDL_Texture* texture =
            batch.invertedTexture ? invertedTextureFor(batch.texture) : textureFor(batch.texture);
        if (batch.texture && !texture) continue;
        // Hand SDL only this batch's vertices, so it does not walk the whole frame per batch
        const int* first =
            allIndices.data() + (b == start.batch ? start.firstIndex : batch.firstIndex);
        const int* last = allIndices.data() + batch.firstIndex + batch.indexCount;
        auto [low, high] = std::minmax_element(first, last);
        // Blended or not, an opaque picture at full opacity gives the same pixels; the
        // rasteriser writes them without reading what is under them first
        if (texture && batch.blend == BlendMode::Normal && !batch.invertedTexture &&
            batch.texture->isOpaque() &&
            std::all_of(source.begin() + *low, source.begin() + *high + 1,
                        [](const Vertex& v) { return v.color.a == 255; })) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        } else {
            applyBlend(texture, batch.blend);
        }
        if (texture) {
            const bool exact =
                options_.nearestWhereExact &&
                isPixelExact({&vertices_[0].position.x, &vertices_[0].tex_coord.x,
                              sizeof(SDL_Vertex), first, size_t(last - first)},
                             batch.texture->getTexelsWide(), batch.texture->getTexelsHigh());
            applySampling(texture, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        }
        indices_.assign(first, last);
        for (int& index : indices_) index -= *low;
        SDL_RenderGeometry(renderer_, texture, vertices_.data() + *low, *high - *low + 1,
                           indices_.data(), int(indices_.size()));
    }

    if (drewThroughTexture_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, outputTexture_, nullptr, nullptr);
    }
    if (options_.presentToWindow) {
        SDL_RenderPresent(renderer_);
    } else {
        SDL_RenderFlush(renderer_);
    }
}

double SdlRenderer::drawnPixels(const DrawList& list) const {
    // Takes the list last given to render, since the starting draw and the scale belong to it. At
    // a scale of 2 each way, 100 square units count as 400 pixels.
    return drawnArea(list, lastStart_) * lastPixelsPerUnit_;
}

FramePixels SdlRenderer::readFrame() {
    FramePixels frame;
    // A shown window's back buffer is gone once presented; its texture stays
    const bool fromTexture = options_.presentToWindow;
    const int width = outputWidth_;
    const int height = outputHeight_;
    if (width <= 0 || height <= 0) return frame;
    if (fromTexture) {
        if (!outputTexture_ || SDL_SetRenderTarget(renderer_, outputTexture_) != 0) return frame;
    }
    frame.width = width;
    frame.height = height;
    frame.rgba.resize(size_t(width) * size_t(height) * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, frame.rgba.data(),
                             width * 4) != 0) {
        log("SdlRenderer: cannot read the frame: %s", SDL_GetError());
        frame = {};
    }
    if (fromTexture) SDL_SetRenderTarget(renderer_, nullptr);
    // The frame is opaque; some window surfaces have no alpha channel to read back
    for (size_t i = 3; i < frame.rgba.size(); i += 4) frame.rgba[i] = 255;
    return frame;
}

bool SdlRenderer::saveScreenshot(const std::string& path) {
    FramePixels frame = readFrame();
    if (frame.rgba.empty()) {
        log("SdlRenderer: no frame to save as %s", path.c_str());
        return false;
    }
    // The surface only borrows frame.rgba, so frame has to live until the surface is freed, and
    // freeing it leaves the pixels alone.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(frame.rgba.data(), frame.width, frame.height, 32,
                                           frame.width * 4, SDL_PIXELFORMAT_ABGR8888);
    bool saved = surface && IMG_SavePNG(surface, path.c_str()) == 0;
    if (!saved) log("SdlRenderer: cannot save %s: %s", path.c_str(), SDL_GetError());
    // SDL accepts null here, so a surface that could not be made needs no separate path.
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace engine
