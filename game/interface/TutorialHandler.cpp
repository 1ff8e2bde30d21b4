/*
 * Puts one hint on screen, fills the scene parts with its words and picture, and notes in the save
 * manager's entry whether it is active or finished. SetupATutorial chooses the world or the
 * full-screen form and sets activeTut; OnFrame then animates whichever of the outline and picture
 * are switched on. CancelTutorial hides both forms and clears activeTut, so an unfinished hint can
 * be set up again. StopTutorial marks the entry finished, cancels, then offers the start tutorial,
 * in that order.
 */
#include "game/interface/TutorialHandler.h"

#include <cmath>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/effects/LineRenderer.h"
#include "engine/math/Color.h"
#include "engine/text/RichText.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/interface/LanguageHandler.h"
#include "game/shared/TutorialDetails.h"

engine::Ref<TutorialHandler> TutorialHandler::instance;

namespace {

// Switches the part's whole scene object on or off; an unset part is skipped, so callers need not
// check.
void Show(engine::Component* part, bool show) {
    if (part) part->object().SetActive(show);
}

bool Showing(const engine::Component* part) { return part && part->object().activeSelf(); }

// The key's text when the hint has a key, else its own words.
std::string HintText(const TutorialDetails& d) {
    if (d.textTranslationID.empty()) return d.textToDisplay;
    // Without a language service a hint with a key falls back to its own words.
    const LanguageHandler* language = LanguageHandler::Instance();
    return language ? language->GetTranslation(d.textTranslationID) : d.textToDisplay;
}

}  // namespace

void TutorialHandler::OnSceneStart() { instance = engine::Ref<TutorialHandler>(this); }

void TutorialHandler::OnFrame() {
    const float t = engine::Time::time();
    // The width swings between 0.10 and 0.20, one pulse in about 9 s (2 pi / 0.7).
    if (engine::LineRenderer* line = lineRend.Get(); Showing(line))
        line->SetStartWidth(0.15f + 0.05f * std::sin(0.7f * t));
    if (engine::Image* image = imageDisplay.Get(); Showing(image)) {
        engine::Transform& tr = image->object().transform();
        // Computed from the resting height, not the present one, so the offsets never add up: at a
        // resting height of 2 the picture moves between 1.85 and 2.15.
        tr.SetPosition(engine::Vec3(tr.position().x, imageStartHeight + 0.15f * std::sin(t), 0.0f));
    }
}

// Matches by the record's address, not its index. The result points into the save manager's own
// list, so writes through it change the kept state.
SaveManager::Tutorials* TutorialHandler::EntryOf(const TutorialDetails* details) {
    if (!details) return nullptr;
    SaveManager* save = SaveManager::instance.Get();
    if (!save) return nullptr;
    for (SaveManager::Tutorials& t : save->tutorials)
        if (t.data == details) return &t;
    return nullptr;
}

// The points go round the edge in order, so the line between neighbours never crosses the area.
// With x and y bounds of -10 to 10 and -4 to 4 and a drop of 0.125, x runs from -11 to 11 and y
// from -4.5375 to 4.2625.
std::array<engine::Vec3, 4> TutorialHandler::OutlinePoints(engine::Vec2 xBounds, engine::Vec2 yBounds, float drop) {
    const float x0 = xBounds.x * kOutlineScale, x1 = xBounds.y * kOutlineScale;
    const float y0 = (yBounds.x - drop) * kOutlineScale, y1 = (yBounds.y - drop) * kOutlineScale;
    return {engine::Vec3(x0, y0, 0.0f), engine::Vec3(x0, y1, 0.0f), engine::Vec3(x1, y1, 0.0f),
            engine::Vec3(x1, y0, 0.0f)};
}

const TutorialDetails* TutorialHandler::FindStartTutorial() {
    return FindStartTutorial(engine::Content::Shared().LoadAll<TutorialDetails>(TutorialDetails::kFolder));
}

const TutorialDetails* TutorialHandler::FindStartTutorial(std::span<const TutorialDetails* const> records) {
    // A start tutorial that is set wins before the records are looked at, whatever its index.
    if (startTutorial) return startTutorial;
    for (const TutorialDetails* t : records)
        if (t->index == 0) return t;
    // StopTutorial comes here every time, so the flag keeps the warning to one per handler.
    if (!warnedNoStart_) {
        warnedNoStart_ = true;
        engine::Log::Warning("No start tutorial: none is set and no tutorial has index 0");
    }
    return nullptr;
}

void TutorialHandler::SetupATutorial(const TutorialDetails* details) {
    // Setting up the showing hint again would restart its picture and text for nothing.
    if (!details || details == activeTut) return;
    SaveManager::Tutorials* entry = EntryOf(details);
    if (entry && entry->finished) return;

    const std::string text = HintText(*details);
    if (details->forcedOnScreen) {
        if (engine::SceneObject* backdrop = scr_TransparentBackground.Get()) backdrop->SetActive(true);
        if (engine::Image* background = scr_Background.Get()) {
            background->object().SetActive(true);
            if (auto* rect = background->rectTransform()) rect->SetSizeDelta(details->rectSizeForTutorialBackground);
        }
        if (engine::RichText* screenText = scr_Text.Get()) {
            screenText->SetAlignment(details->textAlignment);
            screenText->SetText(text);
        }
    } else {
        // The hint's own position stays the anchor unless the farm or market branch below finds
        // something better, so a missing manager still leaves a place for the text.
        engine::Vec2 anchor(details->pos.x, details->pos.y);
        if (details->highlightAnArea) {
            Show(lineRend.Get(), true);
            Show(shadowLine.Get(), true);
            Manager* m = Manager::Find();
            if (details->farmArea && m) {
                // Call this before the bounds are read; both outlines and the anchor are built
                // from them.
                m->CalculateFarmArea();
                const engine::Vec2 xs = m->farmAreaXBounds, ys = m->farmAreaYBounds;
                if (engine::LineRenderer* line = lineRend.Get()) {
                    const auto points = OutlinePoints(xs, ys, 0.0f);
                    line->SetPositionCount(4);
                    line->SetPositions(points);
                }
                if (engine::LineRenderer* line = shadowLine.Get()) {
                    const auto points = OutlinePoints(xs, ys, kShadowDrop);
                    line->SetPositionCount(4);
                    line->SetPositions(points);
                }
                // Centred over the farm, above its top edge: x bounds of -10 to 10 and a top of 4
                // give (0, 4.8), while the outline's top lies at 4.4.
                anchor = engine::Vec2((xs.x + xs.y) / 2.0f, ys.y * kTextHeightScale);
            } else if (details->market && m && !m->markets.empty()) {
                if (engine::SceneObject* market = m->markets.front().Get()) {
                    const engine::Vec3 at = market->transform().position();
                    anchor = engine::Vec2(at.x, at.y + kMarketTextHeight);
                }
            }
        } else {
            Show(lineRend.Get(), false);
            Show(shadowLine.Get(), false);
        }

        if (engine::RichText* worldText = textDisplay.Get()) {
            // The hint's own words decide whether the world text shows, even where a key supplies
            // what is written.
            if (!details->textToDisplay.empty()) {
                worldText->object().transform().SetPosition(engine::Vec3(anchor.x, anchor.y, 0.0f));
                worldText->SetText(text);
                worldText->SetAlignment(details->textAlignment);
                worldText->object().SetActive(true);
            } else {
                worldText->object().SetActive(false);
            }
        }

        if (engine::Image* image = imageDisplay.Get()) {
            if (details->spriteToDisplay) {
                image->SetSprite(details->spriteToDisplay);
                image->SetColor(engine::Color::white());
                image->SetPreserveAspect(true);
                // The native size follows the sprite, so it comes after SetSprite and before the
                // height is read.
                image->SetNativeSize();
                const auto* rect = image->rectTransform();
                const float height = rect ? rect->rect().height : 0.0f;
                // Raised by half its height in world units: a picture 200 high goes 200 / 100 *
                // 0.5 = 1 above the anchor.
                image->object().transform().SetPosition(
                    engine::Vec3(anchor.x, anchor.y + height / kPixelsPerUnit * 0.5f, 0.0f));
                image->object().SetActive(true);
                // Taken after the move, since OnFrame swings round this height and would otherwise
                // pull the picture back to the last hint's place.
                imageStartHeight = image->object().transform().position().y;
            } else {
                image->object().SetActive(false);
            }
        }
    }

    activeTut = details;
    if (entry) entry->currentlyActive = true;
}

void TutorialHandler::CancelTutorial(SaveManager::Tutorials* tut) {
    // A caller that passes an entry has to settle its flags itself, as StopTutorial does. This
    // lookup needs activeTut, which is cleared only at the end.
    if (!tut) {
        if (SaveManager::Tutorials* entry = EntryOf(activeTut)) entry->currentlyActive = false;
    }
    Show(lineRend.Get(), false);
    Show(shadowLine.Get(), false);
    Show(imageDisplay.Get(), false);
    Show(textDisplay.Get(), false);
    Show(scr_Background.Get(), false);
    if (engine::SceneObject* backdrop = scr_TransparentBackground.Get()) backdrop->SetActive(false);
    activeTut = nullptr;
}

void TutorialHandler::StopTutorial() {
    // Looked up before CancelTutorial clears activeTut. The finished mark must be set before the
    // last call, because SetupATutorial turns a hint away by it.
    SaveManager::Tutorials* entry = EntryOf(activeTut);
    if (entry) {
        entry->finished = true;
        entry->currentlyActive = false;
    }
    if (activeTut) engine::Log::Warning("Stop Tutorial");
    CancelTutorial(entry);
    SetupATutorial(FindStartTutorial());
}
