// Manager: the description pop-up every hovered control and building shares.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/text/RichText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectUtility.h"
#include "game/farm/Manager.h"

using engine::Vec2;
using engine::Vec3;

// The four flags are written together, so at most one is ever set, and a value from 0 to 4 that
// names none of the four sides clears them all. A value outside that range leaves the previous
// choice standing. The flags are read only while Update_DisplayDescriptionPopup places the pop-up.
void Manager::DP_ForceSide(DPForceSide side) {
    const int s = static_cast<int>(side);
    if (s < 0 || s > 4) return;
    dp_forceLeft = side == DPForceSide::Left;
    dp_forceRight = side == DPForceSide::Right;
    dp_forceTop = side == DPForceSide::Top;
    dp_forceBottom = side == DPForceSide::Bottom;
}

namespace {

// Moves a uniform scale toward target by at most step.
float StepScale(float current, float target, float step) {
    // Landing on the target itself stops the scale from swinging around it: from 0.9 toward 1.0
    // with a step of 0.2 the result is 1.0, not 1.1.
    if (std::fabs(target - current) <= step) return target;
    return current + (target > current ? step : -step);
}

}  // namespace

// Placing and filling the pop-up happens once per showing, guarded by dp_set, while the scale
// moves on every call. A text or world point changed while dp_set is true is therefore not picked
// up here.
void Manager::Update_DisplayDescriptionPopup(float delta) {
    // With a delta of 0.016 the step is 0.2, so growing from 0 to 1 takes five calls.
    const float r = 12.5f * delta;
    engine::RectTransform* anchor = dp_positionBox.Get();
    if (dp_descriptionPopupActive) {
        if (!anchor) throw std::runtime_error("dp_positionBox is missing");
        if (!dp_set) {
            engine::RectTransform* box = dp_expansionBox.Get();
            engine::RichText* text = dp_TextBox.Get();
            if (!box || !text) throw std::runtime_error("the pop-up's box or text is missing");
            if (!anchor->object().activeSelf()) anchor->object().SetActive(true);
            // Without a main camera the point counts as the middle of the view, so no edge rule
            // applies.
            Vec3 view(0.5f, 0.5f, 0.0f);
            if (const engine::Camera* cam = engine::Camera::Main()) view = cam->WorldToViewportPoint(dp_InWorldPos);
            // By default the box hangs below the point: its top middle sits 45 units under the
            // anchor.
            Vec2 pivot(0.5f, 1.0f);
            Vec3 offset(0.0f, -45.0f, 0.0f);
            // One forced side switches off all the edge tests. A forced top has no branch of its
            // own and keeps the default placement.
            const bool forced = dp_forceLeft || dp_forceRight || dp_forceBottom || dp_forceTop;
            // At the left edge, say view.x 0.05, the box opens to the right. The sideways tests
            // come first, so a point in a corner opens sideways and not up.
            if (dp_forceLeft || (!forced && view.x <= 0.12f)) {
                pivot = Vec2(0.0f, 0.5f);
                offset = Vec3(50.0f, 0.0f, 0.0f);
            } else if (dp_forceRight || (!forced && view.x >= 0.88f)) {
                pivot = Vec2(1.0f, 0.5f);
                offset = Vec3(-50.0f, 0.0f, 0.0f);
            } else if (dp_forceBottom || (!forced && view.y <= 0.12f)) {
                pivot = Vec2(0.5f, 0.0f);
                offset = Vec3(0.0f, 45.0f, 0.0f);
            }
            box->SetPivot(pivot);
            box->SetLocalPosition(offset);
            // On an overlay canvas the pop-up stands at the world point's place on the screen.
            Vec3 placed = dp_InWorldPos;
            const engine::Canvas* own = engine::RectUtility::CanvasOf(*anchor);
            if (own && own->renderMode() == engine::RenderMode::Overlay) {
                if (const engine::Camera* cam = engine::Camera::Main()) placed = cam->WorldToScreenPoint(dp_InWorldPos);
                placed.z = 0.0f;
            }
            anchor->SetPosition(placed);
            // A player-typed name is shown as written.
            text->SetRichText(!dp_plainDescription);
            // The flag serves one showing; the next description is rich text again unless it is
            // set anew.
            dp_plainDescription = false;
            text->SetText(dp_currentDescription);
            text->ForceLayout();
            // Twice: the layout can settle a frame late.
            Invoke("DP_SizeExpansionBox", 0.02f);
            Invoke("DP_SizeExpansionBox", 0.04f);
            dp_set = true;
        }
        // The target is read on each call, so a strip change while the pop-up is up is eased into.
        const float target = currentStripType == StripType::Horizontal ? 1.3f : 1.0f;
        const float s = StepScale(anchor->localScale().x, target, r);
        anchor->SetLocalScale(Vec3(s, s, s));
        return;
    }
    if (!anchor || !anchor->object().activeSelf()) return;
    // Clearing this while shrinking lets a pop-up reopened halfway be placed afresh and grow on
    // from its present scale.
    dp_set = false;
    const float s = StepScale(anchor->localScale().x, 0.0f, r);
    anchor->SetLocalScale(Vec3(s, s, s));
    // StepScale ends on exactly 0, so this is reached, and the inactive object then makes later
    // calls return early.
    if (anchor->localScale().sqrMagnitude() < 1e-10f) anchor->object().SetActive(false);
}

// Invoke reaches this method by its name as a string, so a rename must change those strings too. A
// preferred size of 200 by 40 gives a box of 220 by 70, and an empty size gives the least box, 50
// by 60.
void Manager::DP_SizeExpansionBox() {
    engine::RectTransform* box = dp_expansionBox.Get();
    const engine::RichText* text = dp_TextBox.Get();
    if (!box || !text) return;
    const float pw = text->preferredWidth();
    const float ph = text->preferredHeight();
    box->SetSizeDelta(Vec2(std::max(pw + 20.0f, 50.0f), std::max(ph * 1.25f + 20.0f, 60.0f)));
}
