/*
 * Each late frame, switches every child of the scrolled holder on or off by its y plus the
 * holder's own offset, with both band edges counting as inside.
 */
#include "game/interface/JournalPageClip.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

void JournalPageClip::OnLateFrame() {
    engine::Transform* holder = content.Get();
    if (!holder) return;
    const float offset = holder->localPosition().y;
    engine::SceneObject& ob = holder->object();
    for (int i = 0; i < ob.childCount(); ++i) {
        engine::SceneObject& child = ob.GetChild(i);
        const float y = child.transform().localPosition().y + offset;
        const bool inside = y <= top && y >= bottom;
        // Writes only a changed state.
        if (child.activeSelf() != inside) child.SetActive(inside);
    }
}
