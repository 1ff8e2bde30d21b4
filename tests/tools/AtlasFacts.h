#pragma once
// What every packed atlas must hold, as readable faults (none when it is sound): each sprite
// lies inside the image and shows at least one opaque pixel, a ring of transparent pixels
// surrounds it (nothing bleeds into a neighbour under point filtering), and no two sprites
// share pixels.
#include <string>
#include <vector>

#include "engine/render/SpriteAtlas.h"

inline std::vector<std::string> AtlasFaults(const engine::SpriteAtlas& atlas) {
    std::vector<std::string> faults;
    struct Box {
        int x0, y0, x1, y1;  // x1, y1 exclusive
    };
    std::vector<Box> boxes;
    for (const engine::SpritePtr& s : atlas.sprites()) {
        const std::string name = atlas.name() + "/" + s->name();
        const engine::Texture2D& t = *s->texture();
        const engine::Rect& r = s->rect();
        const Box b{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.x + r.width),
                    static_cast<int>(r.y + r.height)};
        if (b.x0 < 0 || b.y0 < 0 || b.x1 > t.width() || b.y1 > t.height() || b.x0 >= b.x1 || b.y0 >= b.y1) {
            faults.push_back(name + " lies outside its image");
            boxes.push_back({0, 0, 0, 0});
            continue;
        }
        const auto alpha = [&](int x, int y) {
            return t.data()[(static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width()) + static_cast<std::size_t>(x)) * 4 + 3];
        };
        bool opaque = false;
        for (int y = b.y0; y < b.y1 && !opaque; ++y)
            for (int x = b.x0; x < b.x1 && !opaque; ++x) opaque = alpha(x, y) > 0;
        if (!opaque) faults.push_back(name + " has no opaque pixel");
        const auto drawnInRing = [&] {
            for (int y = b.y0 - 1; y <= b.y1; ++y)
                for (int x = b.x0 - 1; x <= b.x1; ++x) {
                    const bool ring = x < b.x0 || y < b.y0 || x >= b.x1 || y >= b.y1;
                    if (ring && x >= 0 && y >= 0 && x < t.width() && y < t.height() && alpha(x, y) > 0) return true;
                }
            return false;
        };
        if (drawnInRing()) faults.push_back(name + " has a drawn pixel right outside its rect");
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Box& o = boxes[i];
            if (b.x0 < o.x1 && o.x0 < b.x1 && b.y0 < o.y1 && o.y0 < b.y1)
                faults.push_back(name + " overlaps " + atlas.sprites()[i]->name());
        }
        boxes.push_back(b);
    }
    return faults;
}
