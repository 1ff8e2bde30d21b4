/*
 * Looks up a graphic's rect and canvas on each call, storing neither, so reparenting leaves
 * nothing stale.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return RectTransform::AsRectTransform(transform()); }

Canvas* Graphic::canvas() const { return Canvas::NearestEnabled(&object()); }

}  // namespace engine
