#pragma once
// Animates a text character by character while it is on screen: a continuous wave, or a hop
// that runs along the text one character at a time; and gives it a flat drop shadow (a copy of
// the text under the same parent, drawn behind it). A plain text found at scene start becomes a
// rich text with the same content and layout. Runs on unscaled time, so it moves while paused.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Vec3.h"
#include "engine/text/PlainText.h"
#include "engine/text/TextAlignment.h"

namespace engine {
class Camera;
class Font;
class RectTransform;
class RichText;
}  // namespace engine

class TextBouncer : public engine::Component {
public:
    // The hop's phases, in seconds.
    static constexpr float kRise = 0.2f;
    static constexpr float kHold = 0.0833333f;
    static constexpr float kFall = 0.06667f;
    static constexpr float kSettle = 0.03333f;
    // The wait at the end of the text before the hop starts again.
    static constexpr float kRestart = 0.3833f;

    // ---- configuration (scene values) ----
    bool wave = false;
    bool bounce = false;
    // The text keeps still and only gets its shadow.
    bool shadow = false;
    engine::Color shadowColor{0.0f, 0.0f, 0.0f, 0.35f};
    // The hop's or wave's height as a fraction of the font size.
    float maxHeight = 0.0f;
    float shadowMoveDownMult = 2.0f;
    // The font of a converted text (none: the default font).
    std::shared_ptr<engine::Font> font;

    // ---- a converted plain text ----
    bool createFont = false;
    std::string words;
    int size = 0;
    int alignment = 0;
    engine::HorizontalWrapMode horWrap = engine::HorizontalWrapMode::Wrap;
    engine::VerticalWrapMode verWrap = engine::VerticalWrapMode::Truncate;
    engine::Color textColor = engine::Color::white();

    // ---- references ----
    engine::Ref<engine::PlainText> text;
    engine::Ref<engine::RichText> tmpText;
    engine::Ref<engine::RichText> shadowText;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Camera> mainCam;

    // ---- the hop ----
    bool goingup = true;
    int currentIndex = 0;
    float yPos = 0.0f;
    bool atPos = false;
    float timer = 0.0f;
    float indexTimer = 0.0f;
    bool resetTimer = false;
    bool addOnce = false;
    bool tryLoop = false;
    bool spaceLoop = false;

    void OnSceneStart() override;
    void OnFrame() override;

    // The plain text's anchor (0 upper left .. 8 lower right) as a rich-text alignment; any
    // other value is the centre.
    static engine::TextAlignment GetAlignment(int alignmentToConvert);

private:
    void ConvertPlainText();
    void UpdateShadow(engine::RichText& rich);
    void AnimateCharacters(engine::RichText& rich);
    // The raise of character i this frame.
    float Offset(int i, int glyphCount, bool whiteSpace, float fontSize, float dt, float t);
    float Hop(int glyphCount, bool whiteSpace, float full, float dt);
    void RestartHop();

    // The rebuilt layout's vertices and colours, kept between frames so a frame allocates
    // nothing once they have their room.
    std::vector<std::vector<engine::Vec3>> baseVertices_;
    std::vector<std::vector<engine::Color32>> baseColors_;
};
