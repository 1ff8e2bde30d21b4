/*
 * Plays the banner for a completed goal as a set of timed routines. StartProgressGoal stops what
 * is still running and starts ProgressGoalHandler, which fills the banner with texts and tiles and
 * then works through its phases in small steps. Partway it starts SlideDisplays, which spreads the
 * tiles and makes room round a hovered one. StopProgressGoal starts SlideAwayDisplay, which fades
 * the banner out and ends the tile routine. The routines share the tile list, the rectangles and
 * the two canvas groups, so two runs of the banner must not overlap.
 */
#include "game/production/ProgressUnlockManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/RichText.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/Manager.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/LanguageHandler.h"
#include "game/shared/AnimalData.h"
#include "game/shared/BuildingData.h"
#include "game/shared/CosmeticData.h"
#include "game/shared/Item.h"
#include "game/shared/ProgressLevelData.h"
#include "game/workers/PersonCreator.h"
#include "game/world/AudioManager.h"

using engine::RectTransform;
using engine::Ref;
using engine::Vec2;
using engine::Vec3;

engine::Ref<ProgressUnlockManager> ProgressUnlockManager::instance;
bool ProgressUnlockManager::progressUnlockActive = false;

namespace {

// Both the wait between passes and the time a pass adds to its timers. The phases therefore last a
// set number of passes, and a slow frame stretches them instead of skipping ahead.
constexpr float kStep = 0.02f;
// A squared distance: 1e-10 means within 0.00001 units, and comparing squares spares the square
// root.
constexpr float kReachedSquared = 1e-10f;
const Vec2 kHolderStart(0.0f, -60.0f);
const Vec2 kBoxStart(0.0f, -100.0f);
const Vec2 kTextStart(0.0f, 141.0f);
const Vec2 kBoxSmall(190.0f, 190.0f);
const Vec2 kBoxGrown(650.0f, 250.0f);
const Vec2 kBoxSettled(740.0f, 550.0f);
constexpr float kRibbonAngle = -4.0f;
// The squash computes 1 - 0.3 and the growth 0.7 + 0.8 from literal numbers, so this limit and the
// next must change together with them, or a phase could fail to end.
constexpr float kSquashTo = 0.7f;
constexpr float kGrowTo = 1.5f;
constexpr float kSpringRest = 1e-4f;

float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
Vec2 Lerp(Vec2 a, Vec2 b, float f) { return a + (b - a) * f; }
float DistanceSquared(Vec2 a, Vec2 b) {
    const Vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}
bool Reached(Vec2 a, Vec2 b) { return DistanceSquared(a, b) < kReachedSquared; }

// Moves the rectangle from where it is toward the point by a fraction.
void MoveToward(RectTransform& rect, Vec2 point, float fraction) {
    // The fraction is of the distance left, not of the whole way: from 0 toward 100, two calls at
    // 0.5 give 50 and then 75. A fraction of 1 lands on the point.
    const Vec2 p = rect.anchoredPosition();
    rect.SetAnchoredPosition(p + (point - p) * fraction);
}

void Uniform(RectTransform& rect, float s) { rect.SetLocalScale(Vec3(s, s, 1.0f)); }

ProgressUnlockManager::SpringValue MakeSpring(float stiffness, float damping) {
    ProgressUnlockManager::SpringValue s;
    s.stiffness = stiffness;
    s.damping = damping;
    return s;
}

void Play(const AudioManager::ClipPtr& clip) {
    if (AudioManager* audio = AudioManager::instance())
        audio->PlayAudio_SoundEffect(clip, AudioManager::kProgressBanner.volume, AudioManager::kProgressBanner.type);
}
void PlayPopin() {
    if (AudioManager* audio = AudioManager::instance()) Play(AudioManager::RandomClip(audio->progress_Popin));
}
template <AudioManager::ClipPtr AudioManager::*Clip>
void PlayClip() {
    if (AudioManager* audio = AudioManager::instance()) Play(audio->*Clip);
}

void SetTextIn(const Ref<RectTransform>& holder, const std::string& text) {
    if (RectTransform* r = holder.Get()) {
        // The holder's own "Text" first: a text effect's shadow copy stands beside it.
        engine::SceneObject* own = r->object().FindChild("Text");
        auto* t = own ? own->GetComponent<engine::RichText>() : nullptr;
        if (!t) t = r->object().GetComponentInChildren<engine::RichText>(true);
        if (t) t->SetText(text);
    }
}

std::string WithNumber(std::string text, int number) {
    const std::string n = std::to_string(number);
    // The search goes on after the inserted number, so a marker is replaced once: "<> of <>" with
    // 12 gives "12 of 12". A text without the marker comes back unchanged.
    for (std::size_t at = text.find("<>"); at != std::string::npos; at = text.find("<>", at + n.size()))
        text.replace(at, 2, n);
    return text;
}

engine::SpritePtr AnimalSprite(const AnimalData* animal) {
    // A null picture is a valid result: the caller still makes a tile for the animal.
    if (!animal || !animal->prefabAnimal.IsValid()) return nullptr;
    const auto* renderer = animal->prefabAnimal.GetComponentInChildren<engine::SpriteRenderer>();
    return renderer ? renderer->sprite() : nullptr;
}

}  // namespace

// The names must match the strings used to call by name; OnSceneStart invokes "StartStuff" this
// way.
ProgressUnlockManager::ProgressUnlockManager() {
    RegisterOperation("StartStuff", &ProgressUnlockManager::StartStuff);
    RegisterOperation("StopProgressGoal", &ProgressUnlockManager::StopProgressGoal);
}

// Fills only empty springs, so repeated calls keep a spring's present values. ProgressGoalHandler
// calls it too, because it dereferences the springs without a check of its own.
void ProgressUnlockManager::MakeMissingSprings() {
    if (!mainMiddleRot) mainMiddleRot = MakeSpring(1200.0f, 18.0f);
    if (!mainMiddleScale) mainMiddleScale = MakeSpring(1400.0f, 25.0f);
    if (!bannerRot) bannerRot = MakeSpring(1200.0f, 18.0f);
}

void ProgressUnlockManager::OnCreated() {
    instance = Ref<ProgressUnlockManager>(this);
    // The banner starts out of sight; ProgressGoalHandler switches these pieces on again in its
    // set-up.
    if (engine::CanvasGroup* group = bannerGroup.Get()) group->SetAlpha(0.0f);
    if (engine::Image* image = mainImage.Get()) image->SetEnabled(false);
    if (RectTransform* ribbon = bannerRect.Get()) ribbon->SetLocalScale(Vec3(0.0f, 0.0f, 0.0f));
    if (engine::SceneObject* middle = middleSection.Get()) middle->SetActive(false);
    // Made here, not only 3 s in: a goal completed sooner must not find them missing mid-banner.
    MakeMissingSprings();
}

void ProgressUnlockManager::OnSceneStart() { Invoke("StartStuff", 3.0f); }

void ProgressUnlockManager::StartStuff() { MakeMissingSprings(); }

// The old routines must stop before the new handler starts, since they write the same positions
// and alphas. The okay button is switched on again here because SlideAwayDisplay switches it off
// when it ends.
void ProgressUnlockManager::StartProgressGoal(const ProgressLevelData* currentUnlock) {
    progressUnlockActive = true;
    if (RectTransform* okay = okayButton.Get()) okay->object().SetActive(true);
    // A goal completed while the last banner still shows takes the banner over.
    handlerRoutine.Stop();
    slideDisplaysRoutine.Stop();
    slideAwayRoutine.Stop();
    handlerRoutine = StartRoutine(ProgressGoalHandler(currentUnlock));
}

// The active flag drops at once, while the banner is still sliding away in its routine.
void ProgressUnlockManager::StopProgressGoal() {
    slideAwayRoutine.Stop();
    slideAwayRoutine = StartRoutine(SlideAwayDisplay());
    progressUnlockActive = false;
}

// Hands out a tile from the pool: an inactive tile counts as free, and activating it marks it as
// taken. With none free, a new one is made and joins the pool, so later banners can reuse it.
RectTransform* ProgressUnlockManager::GetDisplayTile() {
    for (const Ref<RectTransform>& tile : holderPreSpawnedDisplays) {
        RectTransform* t = tile.Get();
        if (t && !t->object().activeSelf()) {
            t->object().SetActive(true);
            return t;
        }
    }
    engine::SceneObject* parent = bannerRect ? &bannerRect->object() : nullptr;
    engine::SceneObject& ob = scene().Instantiate(templateUnlockItemDisplay, parent);
    ob.SetActive(true);
    RectTransform* t = RectTransform::AsRectTransform(ob.transform());
    holderPreSpawnedDisplays.emplace_back(t);
    return t;
}

// Splits the row into count + 1 equal gaps around the centre. With a row of 800 and 3 tiles, the
// gap is 200 and the tiles stand at -200, 0 and 200; a single tile stands at 0.
float ProgressUnlockManager::LayoutX(int index, int count) {
    return kRowWidth / static_cast<float>(count + 1) * static_cast<float>(index + 1) - kRowWidth / 2.0f;
}

// Keeps extra room on both sides of the hovered tile and spreads the others evenly over what is
// left. With a row of 800, an extra space of 200 and the middle of 3 tiles hovered at 0, the left
// tile goes from -200 to (400 - 100) / 2 - 400 = -250, and the right one to 250. The hovered tile
// keeps its LayoutX place.
float ProgressUnlockManager::HoveredX(int index, int hovered, float hx, int count) {
    const float half = kRowWidth / 2.0f;
    const float room = kExtraSpace / 2.0f;
    if (index < hovered)
        return (half + hx - room) / static_cast<float>(hovered + 1) * static_cast<float>(index + 1) - half;
    if (index > hovered)
        return (half - hx - room) / static_cast<float>(count - hovered) * static_cast<float>(index - hovered) + hx + room;
    return LayoutX(index, count);
}

// The set-up runs before the first wait; after it, a pass advances the timers of the phases
// reached so far. An unfinished phase ends the pass with continue, holding back those below it
// while those above keep running. The goal and the three main rectangles are required; other
// pieces are skipped when missing.
engine::Routine ProgressUnlockManager::ProgressGoalHandler(const ProgressLevelData* goal) {
    RectTransform& holder = engine::Deref(mainHolderRect.Get(), "mainHolderRect");
    RectTransform& box = engine::Deref(mainMiddleRect.Get(), "mainMiddleRect");
    RectTransform& ribbon = engine::Deref(bannerRect.Get(), "bannerRect");
    const ProgressLevelData& g = engine::Deref(goal, "goal");
    MakeMissingSprings();

    // ---- set-up
    holder.SetAnchoredPosition(kHolderStart);
    box.SetAnchoredPosition(kBoxStart);
    ribbon.SetLocalScale(Vec3(0.0f, 0.0f, 0.0f));
    ribbon.SetLocalEulerAngles(Vec3(0.0f, 0.0f, kRibbonAngle));
    if (engine::Image* image = mainImage.Get()) image->SetEnabled(true);
    if (engine::SceneObject* middle = middleSection.Get()) middle->SetActive(true);
    box.SetSizeDelta(kBoxSmall);

    RectTransform* texts[2] = {text0Rect.Get(), text1Rect.Get()};
    Vec2 textTargets[2];
    for (int i = 0; i < 2; ++i) {
        if (!texts[i]) continue;
        textTargets[i] = texts[i]->anchoredPosition();
        texts[i]->SetAnchoredPosition(kTextStart);
        texts[i]->object().SetActive(false);
    }

    unlockedItemDisplays.clear();
    // The pool is hidden before a tile is asked for, because GetDisplayTile gives out inactive
    // ones; otherwise the last banner's tiles would stay taken and visible.
    for (const Ref<RectTransform>& tile : holderPreSpawnedDisplays) {
        if (RectTransform* t = tile.Get()) t->object().SetActive(false);
    }
    const auto addTile = [this](engine::SpritePtr sprite) {
        RectTransform* tile = GetDisplayTile();
        if (tile->childCount() > 0) {
            if (auto* image = tile->object().GetChild(0).GetComponent<engine::Image>()) image->SetSprite(std::move(sprite));
        }
        unlockedItemDisplays.emplace_back(tile);
    };
    // A null entry still gets a tile, without a picture, so the number of tiles equals unlockCount
    // below, which is added up from the list sizes.
    for (const Item* item : g.itemsToUnlock) addTile(item ? item->displaySprite : nullptr);
    for (const BuildingData* b : g.buildingsToUnlock) addTile(b ? b->sprite : nullptr);
    for (const CosmeticData* hat : g.cosmeticsToUnlock) addTile(hat ? hat->mainSprite : nullptr);
    for (const AnimalData* animal : g.animalsToUnlock) addTile(AnimalSprite(animal));

    int goalNumber = 0;
    if (Manager* m = Manager::Find()) {
        // The goal's place in the Manager's list. A goal not found there gives -1, and without a
        // Manager the number stays 0.
        const auto it = std::find(m->allProgressDatas.begin(), m->allProgressDatas.end(), goal);
        goalNumber = it == m->allProgressDatas.end() ? -1 : static_cast<int>(it - m->allProgressDatas.begin());
    }
    const int unlockCount = static_cast<int>(g.itemsToUnlock.size() + g.buildingsToUnlock.size() +
                                             g.cosmeticsToUnlock.size() + g.animalsToUnlock.size());
    LanguageHandler* language = LanguageHandler::Instance();
    if (!language) language = scene().FindFirst<LanguageHandler>(true);
    if (language) {
        SetTextIn(text0Rect, WithNumber(language->GetTranslation("progress.goalcomplete"), goalNumber));
        SetTextIn(text1Rect, WithNumber(language->GetTranslation("progress.unlockeditems"), unlockCount));
        SetTextIn(okayButton, language->GetTranslation("progress.okay"));
    } else {
        // Without a LanguageHandler these English texts stand in, and the okay button keeps the
        // text it has.
        SetTextIn(text0Rect, "Goal " + std::to_string(goalNumber) + " Completed!");
        SetTextIn(text1Rect, "Unlocked " + std::to_string(unlockCount) + " Items");
    }

    if (engine::CanvasGroup* group = bannerGroup.Get()) {
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
    }
    if (RectTransform* okay = okayButton.Get()) okay->SetLocalScale(Vec3(0.0f, 0.0f, 0.0f));
    openWaitTime_ = 0.0f;
    buttonTime_ = 0.0f;
    for (PersonCreator* creator : scene().FindAll<PersonCreator>()) creator->CheckAvailableRecipes();
    PlayClip<&AudioManager::progress_SlideIn>();
    const int tileCount = static_cast<int>(unlockedItemDisplays.size());
    // Pop sounds follow the number of tiles up to kMaxPopins, so a long list of unlocks does not
    // go on popping.
    popinBudget = std::min(tileCount, kMaxPopins);

    // ---- the phases, one pass a step
    float fade = 1.0f;
    float holderTime = 0.0f;
    float boxTime = 0.0f;
    float scaleTime = 0.0f;
    float ribbonTime = 0.0f;
    float textTime = 0.0f;
    float popinTime = 0.0f;
    int popinsPlayed = 0;
    bool stretchPlayed = false, squashed = false, held = false, popPlayed = false, grown = false;
    bool boxShaken = false, ribbonShaken = false, textsShown = false, firstTextPopin = false;
    bool secondTextPopin = false, buttonPopin = false;
    bool early = false;
    for (;;) {
        // A pass cut short by a plain continue waits one extra frame before the timed wait. The
        // closing pause and the button's growth clear early, so the passes after them do not.
        if (early) co_await engine::NextFrame();
        co_await engine::Wait(kStep);
        // The banner's pieces live as long as the scene; one that went ends the banner.
        if (!mainHolderRect || !mainMiddleRect || !bannerRect) co_return;
        early = true;

        // Falls by 0.02 * 2 / 0.7, about 0.057 a pass, and so reaches 0 on the 18th pass.
        // Meanwhile the main group fades out and the banner goes from about half to full alpha.
        fade = std::max(0.0f, fade - kStep * 2.0f / 0.7f);
        if (engine::CanvasGroup* group = mainGroup.Get()) group->SetAlpha(fade);
        if (engine::CanvasGroup* group = bannerGroup.Get()) group->SetAlpha(1.0f - fade / 2.0f);

        holderTime += kStep;
        MoveToward(holder, Vec2(0.0f, 0.0f), Clamp01(Manager::EaseOutCubic(Clamp01(holderTime / 0.2f))));
        // The holder starts at -60, so the later phases wait until it has come halfway up.
        if (holder.anchoredPosition().y < -30.0f) continue;

        if (!stretchPlayed) {
            stretchPlayed = true;
            PlayClip<&AudioManager::progress_InitialStretch>();
        }

        boxTime += kStep;
        MoveToward(box, Vec2(0.0f, 0.0f), Clamp01(Manager::EaseOutCubic(Clamp01(boxTime / 0.15f))));

        // The box shrinks to 0.7 over 0.35 s and then holds for 0.2 s. The scale phases share
        // scaleTime, so each must reset it for the next.
        if (!squashed) {
            scaleTime += kStep;
            const float s = 1.0f - 0.3f * Clamp01(Manager::EaseOutCubic(Clamp01(scaleTime / 0.35f)));
            Uniform(box, s);
            if (s <= kSquashTo) {
                squashed = true;
                scaleTime = 0.0f;
            }
        } else if (!held) {
            scaleTime += kStep;
            if (scaleTime >= 0.2f) {
                held = true;
                scaleTime = 0.0f;
            }
        }
        // The exact test works because the move ends with a fraction of 1 toward 0, which gives
        // exactly 0. If MoveToward stopped merely near its point, the banner could hang here.
        if (box.anchoredPosition().y != 0.0f) continue;
        if (!squashed || !held) continue;

        if (!popPlayed) {
            popPlayed = true;
            PlayClip<&AudioManager::progress_InitialPop>();
        }

        if (!grown) {
            scaleTime += kStep;
            // Grows over 0.25 s. At f = 0.5 the scale is 0.7 + 0.4 = 1.1 and the size is halfway
            // between 190 x 190 and 650 x 250, which is 420 x 220.
            const float f = Clamp01(Manager::EaseInCubic(Clamp01(4.0f * scaleTime)));
            const float s = kSquashTo + 0.8f * f;
            Uniform(box, s);
            box.SetSizeDelta(Lerp(kBoxSmall, kBoxGrown, f));
            if (s >= kGrowTo) {
                grown = true;
                // The spring takes over from the scale just reached; without this it would go on
                // from an older value and the box would jump.
                mainMiddleScale->currentValue = kGrowTo;
                scaleTime = 0.0f;
            } else {
                continue;
            }
        }

        if (!boxShaken) {
            boxShaken = true;
            PlayClip<&AudioManager::progress_TextPopin>();
            StartRoutine(Manager::CommitShake(-4.0f, 4.0f, *mainMiddleRot, mainMiddleRect));
        }

        scaleTime += kStep;
        box.SetSizeDelta(Lerp(kBoxGrown, kBoxSettled, Clamp01(Manager::EaseOutCubic(Clamp01(scaleTime / 0.06f)))));
        Manager::SpringCalculation(*mainMiddleScale, 1.0f, kStep);
        Uniform(box, mainMiddleScale->currentValue);

        ribbonTime += kStep;
        const float ribbonScale = Clamp01(Manager::EaseInCubic(Clamp01(ribbonTime / 0.2f)));
        ribbon.SetLocalScale(Vec3(ribbonScale, ribbonScale, ribbonScale));

        // The ribbon need not be fully open: at 0.3 of its size the shake, the tiles and the texts
        // all start on this one pass. An earlier tile routine is stopped first, so that two do not
        // move the same tiles.
        if (ribbon.localScale().y >= 0.3f && !ribbonShaken) {
            ribbonShaken = true;
            StartRoutine(Manager::CommitShake(-10.0f, 10.0f, *bannerRot, bannerRect));
            PlayPopin();
            ++popinsPlayed;
            slideDisplaysRoutine.Stop();
            slideDisplaysRoutine = StartRoutine(SlideDisplays());
        }
        // The first pop above counts toward the budget: with a budget of 4, three more follow,
        // about 0.1 s apart. With a budget of 0, that first one still plays.
        if (ribbonShaken && popinsPlayed < popinBudget) {
            popinTime += kStep;
            if (popinTime >= 0.1f) {
                popinTime = 0.0f;
                PlayPopin();
                ++popinsPlayed;
            }
        }

        bool textsHome = false;
        if (ribbonShaken) {
            if (!textsShown) {
                textsShown = true;
                for (RectTransform* t : texts) {
                    if (t) t->object().SetActive(true);
                }
            }
            if (!firstTextPopin) {
                firstTextPopin = true;
                PlayClip<&AudioManager::progress_TextPopin>();
            }
            textTime += kStep;
            if (RectTransform* cloud = cloudBlocker.Get()) {
                // The back ease can leave the range 0 to 1, and its result is not clamped, so the
                // cloud can overshoot. It goes from 0.8 to 1.4 in 0.24 s and is hidden at 0.28 s.
                const float s = 0.8f + 0.6f * Manager::EaseInOutBack(Clamp01(textTime / 0.24f));
                cloud->SetLocalScale(Vec3(s, s, 0.0f));
                if (textTime >= 0.28f) cloud->object().SetActive(false);
            }
            if (textTime >= 0.12f && !secondTextPopin) {
                secondTextPopin = true;
                PlayClip<&AudioManager::progress_TextPopin>();
            }
            const float spans[2] = {0.32f, 0.54f};
            // Starts true and is lowered by a text still on its way, so a missing text does not
            // hold the banner up. Both texts share one timer; the longer span makes the second
            // arrive later.
            textsHome = true;
            for (int i = 0; i < 2; ++i) {
                if (!texts[i]) continue;
                const float f = Clamp01(Manager::EaseOutCubic(Clamp01(textTime / spans[i])));
                texts[i]->SetAnchoredPosition(Lerp(kTextStart, textTargets[i], f));
                textsHome = textsHome && Reached(texts[i]->anchoredPosition(), textTargets[i]);
            }
        }

        if (mainMiddleScale->currentVelocity > kSpringRest && box.localScale().x != 1.0f) continue;
        if (!textsHome) continue;
        // The pause before the okay button appears counts only passes that get this far, so it
        // begins once the texts are home.
        openWaitTime_ += kStep;
        if (openWaitTime_ < 0.35f) {
            early = false;
            continue;
        }
        if (!buttonPopin) {
            buttonPopin = true;
            PlayClip<&AudioManager::progress_TextPopin>();
        }
        buttonTime_ += kStep;
        const float s = Clamp01(Manager::EaseOutCubic(Clamp01(buttonTime_ / 0.2f)));
        if (RectTransform* okay = okayButton.Get()) okay->SetLocalScale(Vec3(s, s, 0.0f));
        // The clamped ease ends at exactly 1, which makes this test work. The handler is done, but
        // SlideDisplays goes on until SlideAwayDisplay or a new goal stops it.
        if (s == 1.0f) co_return;
        early = false;
    }
}

// Keeps easing the tiles toward their places for as long as the banner stands. Arrival does not
// end the loop, because a hover can come later and needs the row to open up again.
engine::Routine ProgressUnlockManager::SlideDisplays() {
    const int n = static_cast<int>(unlockedItemDisplays.size());
    std::vector<Ref<ButtonHover>> hovers;
    hovers.reserve(unlockedItemDisplays.size());
    for (const Ref<RectTransform>& tile : unlockedItemDisplays) {
        RectTransform* t = tile.Get();
        // A tile without a hover component is stored as an empty place, so hovers and
        // unlockedItemDisplays keep the same indexes.
        hovers.emplace_back(t ? t->object().GetComponentInChildren<ButtonHover>(true) : nullptr);
    }
    int lastHovered = -1;
    bool lastAny = false;
    bool everHovered = false;
    float timer = 0.0f;
    for (;;) {
        if (unlockedItemDisplays.empty()) co_return;
        timer += kStep;
        int h = -1;
        // If two tiles report a hover at once, the one with the lower index wins.
        for (int i = 0; i < n; ++i) {
            const ButtonHover* hover = hovers[static_cast<std::size_t>(i)].Get();
            if (hover && hover->hovered) {
                h = i;
                break;
            }
        }
        const bool any = h >= 0;
        if (any != lastAny || h != lastHovered) {
            engine::Log::Error("hovered index = {0}", h);
            // A change of hovered tile, also to none, restarts the ease, so the tiles set off for
            // their new places with a small fraction instead of jumping there.
            timer = 0.0f;
            lastHovered = h;
            lastAny = any;
        }
        if (any) everHovered = true;
        const RectTransform* hoveredTile = any ? unlockedItemDisplays[static_cast<std::size_t>(h)].Get() : nullptr;
        // Where the hovered tile is now, not where it is bound, so its neighbours follow it while
        // it still moves to its LayoutX place.
        const float hx = hoveredTile ? hoveredTile->anchoredPosition().x : 0.0f;
        const float f = Clamp01(Manager::EaseOutCubic(Clamp01(timer / 0.55f)));
        bool allHome = true;
        for (int i = 0; i < n && i < static_cast<int>(unlockedItemDisplays.size()); ++i) {
            RectTransform* t = unlockedItemDisplays[static_cast<std::size_t>(i)].Get();
            if (!t) continue;
            const Vec2 goal(any ? HoveredX(i, h, hx, n) : LayoutX(i, n), kRowY);
            allHome = allHome && Reached(t->anchoredPosition(), goal);
            MoveToward(*t, goal, f);
        }
        if (!any && !everHovered && allHome && n > 0) {
            if (ButtonHover* last = hovers.back().Get()) last->SetEnabled(true);
        }
        co_await engine::Wait(kStep);
    }
}

engine::Routine ProgressUnlockManager::SlideAwayDisplay() {
    // Input is shut off before the first wait, so the fading banner takes no more clicks.
    if (engine::CanvasGroup* group = bannerGroup.Get()) {
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
    }
    float fade = 0.0f;
    float timer = 0.0f;
    for (;;) {
        co_await engine::Wait(kStep);
        RectTransform* holder = mainHolderRect.Get();
        RectTransform* box = mainMiddleRect.Get();
        if (!holder || !box) co_return;
        timer += kStep;
        // Rises by 0.1 a pass, about 0.2 s in all. The banner's alpha is 1 - fade / 0.7, so at
        // fade 0.35 it is at half and from 0.7 on it is 0, while the main group is still coming
        // back.
        fade = std::min(1.0f, fade + kStep * 2.0f / 0.4f);
        if (engine::CanvasGroup* group = bannerGroup.Get()) group->SetAlpha(std::max(0.0f, 1.0f - fade / 0.7f));
        if (engine::CanvasGroup* group = mainGroup.Get()) group->SetAlpha(fade);
        const Vec2 holderGoal(0.0f, -20.0f);
        const Vec2 boxGoal(0.0f, -300.0f);
        // The holder takes 0.5 s and the box 0.4 s, both longer than the fade, so they finish
        // their way unseen.
        MoveToward(*holder, holderGoal, Clamp01(Manager::EaseInCubic(Clamp01(2.0f * timer))));
        MoveToward(*box, boxGoal, Clamp01(Manager::EaseInCubic(Clamp01(timer / 0.4f))));
        // The cap in std::min lets fade equal 1 exactly. The positions are tested as well, because
        // the moves outlast the fade.
        if (fade == 1.0f && Reached(holder->anchoredPosition(), holderGoal) && Reached(box->anchoredPosition(), boxGoal)) {
            if (engine::CanvasGroup* group = bannerGroup.Get()) group->SetAlpha(0.0f);
            if (RectTransform* okay = okayButton.Get()) okay->object().SetActive(false);
            // SlideDisplays does not end by itself while there are tiles, so it is stopped here,
            // once the banner is out of sight.
            slideDisplaysRoutine.Stop();
            co_return;
        }
    }
}
