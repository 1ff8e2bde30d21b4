// Manager: the camera. One orthographic camera pans with the movement keys, a held finger or the
// screen edge, zooms with the wheel or a pinch, follows an object or glides to a building; every
// change passes the one clamp that keeps the view inside the farm's limits.
#include <array>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/RichText.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/interface/LanguageHandler.h"
#include "game/world/AudioManager.h"

using engine::Input;
using engine::Vec3;

namespace {

// Zoom limits by layout strip: smallest size, and the size that reads as fully zoomed out in
// play and on the main menu.
struct StripZoom {
    float min;
    float playMax;
    float menuMax;
};
constexpr std::array<StripZoom, 3> kStripZoom{{
    {2.3f, 20.5f, 13.95f},  // FullScreen
    {1.54f, 9.46f, 7.46f},  // Horizontal
    {4.0f, 20.5f, 13.95f},  // Vertical
}};

// The main menu's view limits: half height and half width in world units.
constexpr float kMenuHalfHeight = 22.5f;
constexpr float kMenuHalfWidth = 61.0f;

constexpr float kShiftSpeed = 1.5f;
constexpr float kDragDeadZone = 0.0003f;
constexpr float kDragScroll = 1.1f;
constexpr float kGlideStep = 0.02f;
constexpr float kGlideLength = 0.2f;
// The label box is in pixels at 16 a world unit, with a margin.
constexpr float kLabelPixels = 16.0f;
constexpr float kLabelMarginX = 8.0f;
constexpr float kLabelMarginY = 6.0f;

const StripZoom& ZoomFor(StripType strip) {
    const auto i = static_cast<std::size_t>(strip);
    return kStripZoom[i < kStripZoom.size() ? i : 1];
}

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// The lower limit first: after a width cut the limits can cross, and then the lower one wins
// for values below it (std::clamp has no answer for crossed limits).
float LimitLowerFirst(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

// The camera the farm looks through: the one on cameraTransform, else the main camera (then
// kept); nullptr when there is none.
engine::Camera* FarmCamera(engine::Ref<engine::Transform>& cameraTransform) {
    if (engine::Transform* t = cameraTransform.Get()) {
        if (auto* cam = t->object().GetComponent<engine::Camera>()) return cam;
    }
    engine::Camera* cam = engine::Camera::Main();
    if (cam) cameraTransform = engine::Ref<engine::Transform>(cam->transform());
    return cam;
}

engine::Camera& RequireCamera(engine::Ref<engine::Transform>& cameraTransform) {
    engine::Camera* cam = FarmCamera(cameraTransform);
    if (!cam) throw engine::MissingReference("the main camera");
    return *cam;
}

}  // namespace

void Manager::CameraZoom(float zoom) {
    if (zoom != 0.0f && IsMouseOverGameWindow(Vec3::zero(), false)) OrthoAdjust(zoom, false);
}

bool Manager::IsMouseOverGameWindow(engine::Vec3 mp, bool passedIn) {
    if (!passedIn) {
        const engine::Vec2 m = Input::mousePosition();
        mp = Vec3(m.x, m.y, 0.0f);
    }
    return mp.x >= 0.0f && mp.x <= static_cast<float>(engine::Screen::width()) && mp.y >= 0.0f &&
           mp.y <= static_cast<float>(engine::Screen::height());
}

namespace {

// The zoom of OrthoAdjust and OrthoAdjustMenu: currentZoom from the size before, then the new
// size through the clamp.
void ZoomThroughClamp(Manager& m, float zoom, bool set, float maxSize, bool menu) {
    engine::Camera& cam = RequireCamera(m.cameraTransform);
    m.min = ZoomFor(m.currentStripType).min;
    m.max = maxSize;
    const float s = cam.orthographicSize();
    const float requested = set ? zoom : s + (m.zoomSpeed / -10.0f) * zoom;
    m.currentZoom = Clamp01((s - m.min) / (m.max - 2.0f - m.min));
    bool adjusted = false;
    float size = s;
    if (menu) {
        m.ClampCameraMenu(cam.transform().position(), adjusted, size, requested);
    } else {
        m.ClampCamera(cam.transform().position(), adjusted, size, requested);
    }
    m.baseCursorSize = size / 10.0f * 0.75f;
}

void ReweighSounds() {
    if (!Manager::audioManagerSet) return;
    if (AudioManager* audio = Manager::audioManager.Get()) audio->FadeAudioSources();
}

}  // namespace

void Manager::OrthoAdjust(float zoom, bool set) {
    ZoomThroughClamp(*this, zoom, set, ZoomFor(currentStripType).playMax, false);
    ReweighSounds();
}

void Manager::OrthoAdjustMenu(float zoom, bool set) {
    ZoomThroughClamp(*this, zoom, set, ZoomFor(currentStripType).menuMax, true);
}

namespace {

// The allowed half width and height of the view.
struct ClampArea {
    float halfWidth;
    float halfHeight;
};

Vec3 ClampInside(Manager& m, engine::Camera& cam, Vec3 input, bool& adjusted, float& sizeOut, float passInSize,
                        ClampArea area) {
    adjusted = false;
    float size = passInSize == -1.0f ? cam.orthographicSize() : passInSize;
    const float requested = size;
    const float aspect = cam.aspect();
    const float w = aspect * size;
    if (w > area.halfWidth || size > area.halfHeight) {
        if (size > area.halfHeight) {
            engine::Log::Warning("adjust height, newSize:{0}, oldSize{1}", area.halfHeight, requested);
            adjusted = true;
            size = area.halfHeight;
        }
        if (w > area.halfWidth && size > area.halfWidth / aspect) {
            engine::Log::Warning("adjust width, newSize:{0}, oldSize{1}", area.halfWidth / aspect, requested);
            adjusted = true;
            size = area.halfWidth / aspect;
        }
    } else if (size < m.min) {
        size = m.min;
    }
    cam.SetOrthographicSize(size);
    sizeOut = size;

    // x keeps the half width from before any cut, so its limits may cross for this call.
    const float loX = m.cameraClampX.x + w;
    const float hiX = m.cameraClampX.y - w;
    const float loY = m.cameraClampY.x - static_cast<float>(m.riverHeight) + size;
    const float hiY = m.cameraClampY.y - size;
    if (input.x <= loX || input.x >= hiX || input.y <= loY || input.y >= hiY) adjusted = true;
    const Vec3 out(LimitLowerFirst(input.x, loX, hiX), LimitLowerFirst(input.y, loY, hiY), input.z);

    const engine::SceneObject* menu = m.mainMenu.Get();
    if (!menu || !menu->activeInHierarchy()) cam.transform().SetPosition(out);
    return out;
}

}  // namespace

Vec3 Manager::ClampCamera(Vec3 input, bool& adjusted, float& orthographicSizeReturn, float passInSize) {
    engine::Camera& cam = RequireCamera(cameraTransform);
    const ClampArea area{std::fabs(cameraClampX.x - cameraClampX.y) / 2.0f,
                         std::fabs(cameraClampY.x - static_cast<float>(riverHeight) - cameraClampY.y) / 2.0f};
    return ClampInside(*this, cam, input, adjusted, orthographicSizeReturn, passInSize, area);
}

Vec3 Manager::ClampCameraMenu(Vec3 input, bool& adjusted, float& orthographicSizeReturn, float passInSize) {
    engine::Camera& cam = RequireCamera(cameraTransform);
    return ClampInside(*this, cam, input, adjusted, orthographicSizeReturn, passInSize,
                       ClampArea{kMenuHalfWidth, kMenuHalfHeight});
}

void Manager::FollowObject(engine::Transform* ob) {
    CloseOtherMenus("");
    CheckMenu();
    cameraFollowOb = engine::Ref<engine::Transform>(ob);
    dp_descriptionPopupActive = false;
}

void Manager::CameraMovement(float delta) {
    if (holdingDownSeedPlace) return;
    engine::Camera* cam = FarmCamera(cameraTransform);

    // Over an open menu, or in the journal, a touch drag scrolls the list instead.
    if ((menuOpen && mouseOverUI) || journalMenuActive) {
        if (cam && !Input::GetMouseButtonDown(0) && Input::touchCount() > 0) {
            ScrollViaMouse((cam->ScreenToWorldPoint(mouse_PrevSCRPos).y - mousePos.y) * kDragScroll);
        }
        return;
    }

    // A followed object that has gone ends the following, so the interface shows again.
    if (!cameraFollowOb) cameraFollowOb.Reset();
    if (cameraFollowOb != previousCameraFollowOb) {
        previousCameraFollowOb = cameraFollowOb;
        StartFadeCanvas(cameraFollowOb != nullptr);
    }

    float h = Input::GetAxisRaw("Horizontal");
    float v = Input::GetAxisRaw("Vertical");
    const bool drag = touchMoveCamera || (Input::touchCount() == 0 && Input::GetMouseButton(2));
    const bool keys = h != 0.0f || v != 0.0f;

    bool edge = false;
    if (!drag && !keys && panCameraWithEdge && cam) {
        const float gx = usePercentInstead ? gutterPercent
                                           : static_cast<float>(gutterPixels) / static_cast<float>(engine::Screen::width());
        const float gy = usePercentInstead ? gutterPercent
                                           : static_cast<float>(gutterPixels) / static_cast<float>(engine::Screen::height());
        const Vec3 vp = cam->ScreenToViewportPoint(mouse_SCRPos);
        h = vp.x >= 1.0f - gx ? 1.0f : (vp.x <= gx ? -1.0f : 0.0f);
        v = vp.y >= 1.0f - gy ? 1.0f : (vp.y <= gy ? -1.0f : 0.0f);
        edge = h != 0.0f || v != 0.0f;
    }

    if (!InputDisabled() && (drag || keys || edge)) {
        cameraFollowOb.Reset();
        if (!cam) return;
        const float step = cameraMoveSpeed * delta * (Input::GetKey(engine::KeyCode::LeftShift) ? kShiftSpeed : 1.0f);
        Vec3 offset = Vec3::zero();
        if (keys) {
            offset = Vec3(h, v, 0.0f).normalized() * step;
        } else if (drag && mouseMoved) {
            if (touchMoveCamera) {
                const Vec3 from = cam->ScreenToWorldPoint(mouse_PrevSCRPos);
                offset = Vec3(from.x - mousePos.x, from.y - mousePos.y, 0.0f);
            }
        } else if (edge && IsMouseOverGameWindow(Vec3::zero(), false)) {
            offset = Vec3(h, v, 0.0f).normalized() * step;
        }
        if (offset.magnitude() <= kDragDeadZone) return;
        bool adjusted = false;
        float size = 0.0f;
        ClampCamera(cam->transform().position() + offset, adjusted, size, -1.0f);
        if (audioCurrentFrame >= audioUpdateFrameRate) {
            audioCurrentFrame = 0;
            ReweighSounds();
        } else {
            ++audioCurrentFrame;
        }
        return;
    }

    if (!cam) return;
    bool adjusted = false;
    float size = 0.0f;
    if (engine::Transform* target = cameraFollowOb.Get()) {
        if (Input::GetMouseButtonDown(1) || Input::GetMouseButtonDown(0) || Input::GetKeyDown(engine::KeyCode::Escape)) {
            cameraFollowOb.Reset();
            return;
        }
        const Vec3 p = cam->transform().position();
        const Vec3 t = target->position();
        const float dx = t.x - p.x;
        const float dy = t.y - p.y;
        const float f = std::fmin((std::sqrt(dx * dx + dy * dy) / 0.2f + 5.0f) * 0.1667f, 1.0f);
        const float eased = f * f * (3.0f - 2.0f * f);
        ClampCamera(Vec3(p.x + dx * eased, p.y + dy * eased, p.z), adjusted, size, -1.0f);
        return;
    }
    ClampCamera(cam->transform().position(), adjusted, size, -1.0f);
}

engine::Routine Manager::MoveCameraOverTime(std::string buildingName, Vec3 target, bool reseting) {
    movingCam = true;
    engine::Camera* cam = FarmCamera(cameraTransform);
    const Vec3 p0 = cam ? cam->transform().position() : Vec3::zero();

    const bool show = !reseting;
    destroyHovering = show;
    hov_basePos = Vec3(target.x, target.y, 0.0f);
    if (engine::Transform* pointer = hov_highlightPointer.Get()) {
        pointer->object().SetActive(show);
        pointer->SetPosition(hov_basePos);
    }
    if (engine::SpriteRenderer* rend = hov_highlightRend.Get()) {
        rend->object().SetActive(show);
        rend->transform().SetPosition(hov_basePos);
        // One cell, whatever the size of the picture.
        const Vec3 scale = rend->transform().localScale();
        const Vec3 drawn = rend->bounds().size();
        if (drawn.x > 0.0f && drawn.y > 0.0f) {
            rend->transform().SetLocalScale(Vec3(scale.x / drawn.x, scale.y / drawn.y, scale.z));
        }
    }
    if (engine::RectTransform* box = hov_highlightTextBox.Get()) {
        box->object().SetActive(show);
        box->SetPosition(hov_basePos);
        if (engine::RichText* text = hov_highlightTextRef.Get()) {
            const LanguageHandler* language = LanguageHandler::Instance();
            text->SetText(language ? language->GetTranslation(buildingName) : std::string());
            text->ForceLayout();
            box->SetSizeDelta(engine::Vec2(text->renderedWidth() * kLabelPixels + kLabelMarginX,
                                           text->renderedHeight() * kLabelPixels + kLabelMarginY));
        }
    }

    // Fixed steps added in float: ten of them stay just under the length, so the eleventh ends it.
    float t = 0.0f;
    for (;;) {
        co_await engine::Wait(kGlideStep);
        t += kGlideStep;
        const float k = EaseOutQuart(Clamp01(t / kGlideLength));
        if (engine::Camera* c = FarmCamera(cameraTransform)) {
            c->transform().SetPosition(Vec3(p0.x + (target.x - p0.x) * k, p0.y + (target.y - p0.y) * k, p0.z));
        }
        if (t >= kGlideLength) break;
    }
    movingCam = false;
    if (reseting) dl_atHomePos = true;
}
