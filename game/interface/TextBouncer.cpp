/*
 * Shifts glyph vertices after the text is laid out. On each frame in which the text is on screen,
 * its shadow copy is made or brought up to date, then, unless shadow is set, the layout is rebuilt
 * and the visible glyphs are moved vertically by Offset. A plain text is converted in two steps:
 * OnSceneStart saves its settings and removes it, and OnFrame builds the rich text from them. The
 * hop is a state machine whose members persist between frames, with currentIndex naming the glyph
 * whose turn it is.
 */
#include "game/interface/TextBouncer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/text/RichText.h"
#include "engine/text/TextInfo.h"
#include "engine/ui/RectTransform.h"
#include "game/interface/RendererExtensions.h"

using engine::Vec3;

namespace {

// Radians of phase from one glyph to the next; kWaveSpeed is radians per second, so a wave repeats
// about every 1.05 s.
constexpr float kWaveSpacing = 1.5f;
constexpr float kWaveSpeed = 6.0f;
constexpr float kShadowUnits = 100.0f;

engine::RectTransform* RectOf(engine::Transform& t) { return dynamic_cast<engine::RectTransform*>(&t); }

bool IsWhiteSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0x3000 || c == 0xA0; }

}  // namespace

engine::TextAlignment TextBouncer::GetAlignment(int alignmentToConvert) { return engine::AlignmentFromAnchor(alignmentToConvert); }

void TextBouncer::OnSceneStart() {
    engine::PlainText* plain = object().GetComponent<engine::PlainText>();
    engine::RichText* rich = object().GetComponent<engine::RichText>();
    // The settings are copied before the component is removed, since ConvertPlainText can no
    // longer read them from it. A plain text takes precedence over a rich one.
    if (plain) {
        rectTransform = engine::Ref<engine::RectTransform>(RectOf(transform()));
        size = plain->fontSize();
        words = plain->text();
        alignment = static_cast<int>(plain->alignment());
        horWrap = plain->horizontalOverflow();
        verWrap = plain->verticalOverflow();
        textColor = plain->color();
        object().RemoveComponentImmediate(*plain);
        createFont = true;
    } else if (rich) {
        tmpText = engine::Ref<engine::RichText>(rich);
        rectTransform = engine::Ref<engine::RectTransform>(RectOf(transform()));
    }
}

// Reuses a rich text already on the object and adds one only if there is none. Clearing createFont
// makes the conversion happen once.
void TextBouncer::ConvertPlainText() {
    engine::RichText* rich = object().GetComponent<engine::RichText>();
    if (!rich) {
        rich = &object().AddComponent<engine::RichText>();
        if (!rectTransform) rectTransform = engine::Ref<engine::RectTransform>(RectOf(transform()));
    }
    createFont = false;
    tmpText = engine::Ref<engine::RichText>(rich);
    rich->SetAlignment(GetAlignment(alignment));
    rich->SetText(words);
    rich->SetFontSize(static_cast<float>(size));
    rich->SetFont(font);
    rich->SetOverflowMode(verWrap == engine::VerticalWrapMode::Truncate ? engine::TextOverflow::Truncate
                                                                        : engine::TextOverflow::Overflow);
    rich->SetWordWrapping(horWrap == engine::HorizontalWrapMode::Wrap);
    rich->SetColor(textColor);
}

void TextBouncer::OnFrame() {
    if (createFont && !object().GetComponent<engine::PlainText>()) ConvertPlainText();
    if (!mainCam) {
        engine::Log::Info("Set Camera");
        mainCam = engine::Ref<engine::Camera>(engine::Camera::Main());
    }
    // Off screen nothing advances: the hop's timers stand still and no shadow is made or updated.
    if (!RendererExtensions::VisibleInCamera(transform(), mainCam.Get())) return;
    engine::RichText* rich = tmpText.Get();
    if (!rich) return;
    UpdateShadow(*rich);
    if (!shadow) AnimateCharacters(*rich);
}

void TextBouncer::UpdateShadow(engine::RichText& rich) {
    // Once the shadow exists only its text is kept in step; later changes to colour, size or
    // position are not carried over.
    if (engine::RichText* copy = shadowText.Get()) {
        if (copy->text() != rich.text()) copy->SetText(rich.text());
        return;
    }
    engine::SceneObject& ob = scene().Instantiate(object(), object().parent());
    // The clone carries a bouncer too, which would animate the shadow and make a shadow of its
    // own, so it is removed at once.
    if (TextBouncer* own = ob.GetComponent<TextBouncer>()) ob.RemoveComponentImmediate(*own);
    ob.SetName(object().name() + " Shadow");
    engine::RichText* copy = ob.GetComponent<engine::RichText>();
    if (!copy) return;
    copy->SetColor(shadowColor);
    // The shadow never takes the pointer from what it lies under.
    copy->SetRaycastTarget(false);
    const Vec3 at = transform().localPosition();
    // The drop grows with maxHeight: 0.1 with a multiplier of 2 puts the shadow 0.1 * 100 * 2 = 20
    // units lower.
    ob.transform().SetLocalPosition(Vec3(at.x, at.y - maxHeight * kShadowUnits * shadowMoveDownMult, at.z));
    // At the text's own index, which puts the text after it: drawn behind.
    ob.SetSiblingIndex(object().GetSiblingIndex());
    shadowText = engine::Ref<engine::RichText>(copy);
}

void TextBouncer::RestartHop() {
    goingup = true;
    currentIndex = 0;
    yPos = 0.0f;
    atPos = false;
    timer = 0.0f;
    indexTimer = 0.0f;
    resetTimer = false;
    addOnce = false;
}

// Two flags encode the phase: goingup without atPos is the rise, both together the hold, atPos
// alone the fall, and neither the settling. Each phase change sets timer back to zero. With full =
// 10, the glyph stands at 5 after 0.1 s of the rise.
float TextBouncer::Hop(int glyphCount, bool whiteSpace, float full, float dt) {
    if (whiteSpace) {
        // A visible blank waits at rest, then hands on.
        indexTimer += dt;
        // The four phases of a hop add up to about 0.3833 s as well, so a blank takes roughly as
        // long as a hop.
        if (indexTimer >= kRestart) {
            indexTimer = 0.0f;
            ++currentIndex;
        }
        return 0.0f;
    }
    timer += dt;
    if (goingup && !atPos) {
        yPos = full * std::clamp(timer / kRise, 0.0f, 1.0f);
        if (yPos >= full) {
            atPos = true;
            timer = 0.0f;
        }
    } else if (goingup) {
        yPos = full;
        if (timer >= kHold) {
            goingup = false;
            timer = 0.0f;
        }
    } else if (atPos) {
        yPos = full * (1.0f - std::clamp(timer / kFall, 0.0f, 1.0f));
        if (yPos <= 0.0f) {
            atPos = false;
            resetTimer = true;
            timer = 0.0f;
        }
    } else if (timer >= kSettle && !addOnce) {
        // Down and settled: the next character's turn.
        addOnce = true;
        ++currentIndex;
        // After the last glyph addOnce stays set, so the index is not raised again; the hop then
        // waits for RestartHop.
        if (currentIndex < glyphCount) {
            goingup = true;
            resetTimer = false;
            timer = 0.0f;
            addOnce = false;
        }
    }
    return yPos;
}

float TextBouncer::Offset(int i, int glyphCount, bool whiteSpace, float fontSize, float dt, float t) {
    // The wave wins when both wave and bounce are set.
    if (wave) return std::sin(kWaveSpacing * static_cast<float>(i) + kWaveSpeed * t) * fontSize * maxHeight;
    if (bounce && i == currentIndex) return Hop(glyphCount, whiteSpace, maxHeight * fontSize, dt);
    return 0.0f;
}

void TextBouncer::AnimateCharacters(engine::RichText& rich) {
    // Rebuilding the layout restores the unshifted vertices; without it each frame's offset would
    // add to the one before.
    rich.ForceLayout();
    engine::TextInfo& info = rich.textInfo();
    const int count = info.glyphCount();
    if (count == 0) return;
    const std::size_t meshes = info.subMeshes.size();
    // The buffers only grow, so a text with fewer sub-meshes keeps the spare ones for later.
    if (baseVertices_.size() < meshes) {
        baseVertices_.resize(meshes);
        baseColors_.resize(meshes);
    }
    for (std::size_t k = 0; k < meshes; ++k) {
        baseVertices_[k].assign(info.subMeshes[k].vertices.begin(), info.subMeshes[k].vertices.end());
        baseColors_[k].assign(info.subMeshes[k].colors.begin(), info.subMeshes[k].colors.end());
    }
    const float dt = engine::Time::unscaledDelta();
    const float t = engine::Time::unscaledTime();
    const float fontSize = rich.fontSize();

    // Past the last character: a pause, then the hop starts again at the first.
    if (bounce && !wave && currentIndex >= count && !tryLoop) {
        tryLoop = true;
        indexTimer += dt;
        if (indexTimer >= kRestart) RestartHop();
    }
    for (int i = 0; i < count; ++i) {
        const engine::TextGlyph& g = info.glyphs[static_cast<std::size_t>(i)];
        if (!g.visible || g.vertexIndex < 0 || g.subMeshIndex < 0) {
            // A glyph without geometry cannot hop, so its turn is passed on; spaceLoop limits this
            // to one such glyph per frame.
            if (i == currentIndex && !spaceLoop) {
                spaceLoop = true;
                ++currentIndex;
            }
            continue;
        }
        const auto k = static_cast<std::size_t>(g.subMeshIndex);
        const auto v = static_cast<std::size_t>(g.vertexIndex);
        // A glyph owns four consecutive vertices; one whose range does not fit the saved copy is
        // left where the layout put it.
        if (k >= meshes || v + 4 > baseVertices_[k].size()) continue;
        const float y = Offset(i, count, IsWhiteSpace(g.character), fontSize, dt, t);
        engine::TextSubMesh& mesh = info.subMeshes[k];
        const bool coloured = v + 4 <= baseColors_[k].size() && v + 4 <= mesh.colors.size();
        for (std::size_t j = 0; j < 4; ++j) {
            // All four corners take the colour of the glyph's first vertex.
            if (coloured) mesh.colors[v + j] = baseColors_[k][v];
            const Vec3 base = baseVertices_[k][v + j];
            mesh.vertices[v + j] = Vec3(base.x, base.y + y, base.z);
        }
    }
    tryLoop = false;
    spaceLoop = false;
    rich.UploadVertices();
}
