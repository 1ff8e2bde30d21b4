/*
 * Resets a layout result for reuse: emptied sub-meshes, whose vectors keep their capacity, move to
 * the spare list from which the next layout takes them.
 */
#include "engine/text/TextInfo.h"

namespace engine {

void TextInfo::Clear() {
    glyphs.clear();
    lines.clear();
    for (TextSubMesh& m : subMeshes) {
        m.vertices.clear();
        m.colors.clear();
        m.glyphs.clear();
        spareSubMeshes.push_back(std::move(m));
    }
    subMeshes.clear();
    strikethroughs.clear();
    spriteNames.clear();
    missingCharacters.clear();
    fontSize = preferredWidth = preferredHeight = renderedWidth = renderedHeight = 0.0f;
}

}  // namespace engine
