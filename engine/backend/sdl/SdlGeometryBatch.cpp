#include "engine/backend/sdl/SdlGeometryBatch.h"

#include <algorithm>

namespace engine {

SdlGeometryBatch::SdlGeometryBatch(SDL_Renderer* renderer) : renderer_(renderer) {
    vertices_.reserve(4096);
    indices_.reserve(6144);
}

void SdlGeometryBatch::Use(SDL_Texture* texture, SDL_BlendMode blend) {
    if (texture == texture_ && blend == blend_) return;
    Flush();
    texture_ = texture;
    blend_ = blend;
}

void SdlGeometryBatch::Quad(const SDL_FPoint pos[4], const SDL_FPoint uv[4], const SDL_Color color[4]) {
    const int base = static_cast<int>(vertices_.size());
    // An axis-aligned quad is put in one corner order (bottom-left, top-left, top-right,
    // bottom-right on screen) whatever mirroring made it, so SDL can copy it as a rectangle.
    float xa = pos[0].x, xb = pos[0].x, ya = pos[0].y, yb = pos[0].y;
    for (int i = 1; i < 4; ++i) {
        xa = std::min(xa, pos[i].x);
        xb = std::max(xb, pos[i].x);
        ya = std::min(ya, pos[i].y);
        yb = std::max(yb, pos[i].y);
    }
    int slot[4];
    int used = 0;
    bool aligned = xa < xb && ya < yb;
    for (int i = 0; i < 4 && aligned; ++i) {
        const bool left = pos[i].x == xa, right = pos[i].x == xb, top = pos[i].y == ya, bottom = pos[i].y == yb;
        if (!(left || right) || !(top || bottom)) {
            aligned = false;
            break;
        }
        slot[i] = left ? (bottom ? 0 : 1) : (top ? 2 : 3);
        used |= 1 << slot[i];
    }
    if (aligned && used == 0xF) {
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) v[slot[i]] = {pos[i], color[i], uv[i]};
        vertices_.insert(vertices_.end(), v, v + 4);
    } else {
        for (int i = 0; i < 4; ++i) vertices_.push_back({pos[i], color[i], uv[i]});
    }
    // Two triangles on the 1-3 diagonal: in this order SDL recognises an axis-aligned pair as a
    // rectangle and copies it directly (about ten times faster in the software renderer, and
    // exact for tiny textures, which its triangle sampling is not).
    indices_.insert(indices_.end(), {base, base + 1, base + 3, base + 1, base + 2, base + 3});
}

void SdlGeometryBatch::Quad(const SDL_FPoint pos[4], const SDL_FPoint uv[4], SDL_Color color) {
    const SDL_Color c[4] = {color, color, color, color};
    Quad(pos, uv, c);
}

void SdlGeometryBatch::Triangle(const SDL_FPoint pos[3], const SDL_FPoint uv[3], SDL_Color color) {
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 3; ++i) vertices_.push_back({pos[i], color, uv[i]});
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

void SdlGeometryBatch::Flush() {
    if (indices_.empty()) return;
    if (texture_) SDL_SetTextureBlendMode(texture_, blend_);
    SDL_SetRenderDrawBlendMode(renderer_, blend_);
    SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

void SdlGeometryBatch::SetClip(const SDL_Rect* clip) {
    const bool same = clip ? (clipped_ && clip->x == clip_.x && clip->y == clip_.y && clip->w == clip_.w &&
                              clip->h == clip_.h)
                           : !clipped_;
    if (same) return;
    Flush();
    clipped_ = clip != nullptr;
    if (clip) clip_ = *clip;
    SDL_RenderSetClipRect(renderer_, clip);
}

}  // namespace engine
