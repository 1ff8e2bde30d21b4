#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

Canvas* Graphic::canvas() const {
    for (const SceneObject* o = &object(); o; o = o->parent())
        for (Canvas* c : o->GetComponents<Canvas>())
            if (c->enabled()) return c;
    return nullptr;
}

}  // namespace engine
