/*
 * Runs a hive from pollen to harvest, with its bees, upgrades and panel. AddPollen books pollen by
 * kind, StartHoneyIfReady turns enough of one kind into a Honey producer tied to a frame,
 * SpawnAHoney queues the finished item and Harvest drops the queue. Frames, sprites, costs and
 * pictures depend on lvl, and CheckHiveStuff brings the hive in line with it, so it has to run
 * after lvl or honeyFramesActive changes. A restored hive enters through ExternalStart, which does
 * the common set-up before it resumes honey. The panel follows two flags, uIEnabled and slidOutUI,
 * which Fade and SlideUIMovement turn into motion.
 */
#include "game/production/Beehive.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/farm/BuildingRef.h"
#include "game/farm/Manager.h"
#include "game/interface/Translator.h"
#include "game/production/Bee.h"
#include "game/production/BeeUIWiggle.h"
#include "game/production/Honey.h"
#include "game/production/HoneyPercentDisplayer.h"
#include "game/production/ItemRef.h"
#include "game/shared/IListExtensions.h"
#include "game/shared/Item.h"
#include "game/shared/ProgressLevelData.h"
#include "game/world/AudioManager.h"

namespace {
constexpr float kDropBelow = 0.35f;
constexpr float kDropHeightMin = 0.15f;
constexpr float kDropHeightMax = 0.25f;
constexpr float kBeeStartDelay = 0.2f;
constexpr float kBeeStartBelow = 0.2f;
// Two kinds of slide share these end stops: at level 0 the panel grows in height from 36 to 78, at
// higher levels it moves in x from 65 to 1.
constexpr float kClosedHeight = 36.0f;
constexpr float kClosedX = 65.0f;
constexpr float kOpenX = 1.0f;
constexpr float kOpenHeight = 78.0f;
constexpr float kBurstBelow = 0.1f;
constexpr float kInteractVolume = 0.65f;

// Items match by Id, not by address, and a null matches nothing, not even another null. Templates
// without an item therefore never meet a goal line without one.
bool SameItem(const Item* a, const Item* b) { return a && b && a->Id == b->Id; }

// Touches the object only when its state differs, so it can be called on every refresh without
// switching anything needlessly. An empty reference is ignored.
void Show(const engine::Ref<engine::SceneObject>& ob, bool on) {
    if (engine::SceneObject* o = ob.Get(); o && o->activeSelf() != on) o->SetActive(on);
}

void SetCostTexts(const std::vector<engine::Ref<Translator>>& texts, int cost) {
    for (const engine::Ref<Translator>& t : texts) {
        if (Translator* tr = t.Get()) {
            tr->appendedString = std::to_string(cost);
            // The new number is set before the reload, so the text is rebuilt with it.
            tr->ReloadKey();
        }
    }
}
}  // namespace

void Beehive::OnCreated() {
    // References already set are kept; only empty ones are looked up on the hive's own object.
    if (!myRef) myRef = engine::Ref<BuildingRef>(object().GetComponent<BuildingRef>());
    if (!spriteRenderer) spriteRenderer = engine::Ref<engine::SpriteRenderer>(object().GetComponent<engine::SpriteRenderer>());
    // The strings are separate from the method names: renaming a method here leaves the registered
    // name as it was, and whoever asks by name depends on that name.
    RegisterOperation("LevelUP", &Beehive::LevelUP);
    RegisterOperation("AddFrame", &Beehive::AddFrame);
    RegisterOperation("CheckLevelDetails", &Beehive::CheckLevelDetails);
    RegisterOperation("SlideOutUI", &Beehive::SlideOutUI);
    RegisterOperation("EnableUI", &Beehive::EnableUI);
    RegisterOperation("ShowHoneyType", &Beehive::ShowHoneyType);
}

void Beehive::SetLvl(int value) { lvl = value; }

Beehive::Steps::Steps() : begin(engine::Time::timeAsDouble()) {}

// Gives the number of whole steps that have passed since the last call, counted from the start
// time rather than added up, so rounding doesn't pile up. After a long frame it returns several at
// once and the caller catches up. The 1e-6 keeps a quotient such as 2.9999999 from being cut down
// to 2.
int Beehive::Steps::Due() {
    const auto total = static_cast<long>((engine::Time::timeAsDouble() - begin) / kStep + 1e-6);
    const int n = static_cast<int>(total - done);
    done = total;
    return n;
}

std::vector<Beehive::HoneyFrame>& Beehive::CurrentFrames() {
    static std::vector<HoneyFrame> none;
    // Callers get a real, empty list for a level without frames, so they can loop without a check.
    // It is shared by all hives, hence the clearing on every call.
    none.clear();
    if (lvl < 0 || lvl >= static_cast<int>(honeyFrames.size())) return none;
    return honeyFrames[static_cast<std::size_t>(lvl)].frames;
}

// Null for a level or index out of range. MoveFramesUp relies on this to find the end of the
// lists.
Beehive::HoneyFrame* Beehive::Frame(int level, int index) {
    if (level < 0 || level >= static_cast<int>(honeyFrames.size())) return nullptr;
    std::vector<HoneyFrame>& frames = honeyFrames[static_cast<std::size_t>(level)].frames;
    if (index < 0 || index >= static_cast<int>(frames.size())) return nullptr;
    return &frames[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------- start-up and refresh

void Beehive::OnSceneStart() {
    // ExternalStart may already have done the set-up, or the scene may start again. Then only a
    // refresh is needed; a full one would also pick a new pitch and rebuild the item list.
    if (started) {
        slidOutUI = false;
        CheckHiveStuff();
        return;
    }
    BaseStartStuff();
    CheckFilled();
}

void Beehive::BaseStartStuff() {
    engine::GuardSrc("Error in loading Beehive BaseStartStuff(): Error, (source:{0}) {1}", [&] {
        // Only level 0 is put into its closed pose here: its own panel at the low height, and the
        // sliding panels of the later levels out at x 65, ready for when they are reached.
        if (lvl == 0) {
            if (!beeHiveUIs.empty())
                if (engine::SceneObject* ui = beeHiveUIs[0].Get())
                    if (auto* rect = dynamic_cast<engine::RectTransform*>(&ui->transform()))
                        rect->SetSizeDelta(engine::Vec2(rect->sizeDelta().x, kClosedHeight));
            for (const engine::Ref<engine::RectTransform>& s : slideUIs)
                if (engine::RectTransform* r = s.Get())
                    r->SetAnchoredPosition(engine::Vec2(kClosedX, r->anchoredPosition().y));
        }
        if (auto* source = object().GetComponent<engine::AudioSource>()) source->SetPitch(engine::Random::Range(0.9f, 1.06f));
        // honeyItems gets one entry for each template, in the same order, null where the template
        // has no ItemRef. ChooseHoney uses it to tell which goal lines are honey, so it must be
        // filled before goals can count.
        honeyItems.clear();
        for (HoneyTemplate& t : honeyTemplates) {
            const ItemRef* ref = t.templateHoney.IsValid() ? t.templateHoney.GetComponent<ItemRef>() : nullptr;
            t.honeyItem = ref ? ref->itemRef : nullptr;
            honeyItems.push_back(t.honeyItem);
        }
        slidOutUI = false;
        CheckHiveStuff();
        // Set last, so that a failure further up leaves the hive unstarted and the next scene
        // start runs the whole set-up again.
        started = true;
    });
}

// Rebuilds what depends on lvl and honeyFramesActive: production time, visible panel, number of
// bees, frames, sprite and both prices. It can be run repeatedly, since it adds only the bees that
// are lacking.
void Beehive::CheckHiveStuff() {
    engine::GuardSrc("Error in loading Beehive CheckHiveStuff(): Error, (source:{0}) {1}", [&] {
        honeyCreationTime = lvl >= 2 ? 140.0f : (lvl == 1 ? 130.0f : 120.0f);
        for (const auto& ui : beeHiveUIs) Show(ui, false);
        if (lvl >= 0 && lvl < static_cast<int>(beeHiveUIs.size())) Show(beeHiveUIs[static_cast<std::size_t>(lvl)], true);
        // Level 0 wants 2 bees, level 1 wants 3 and level 2 wants 5. Bees above the number are
        // left alone.
        const int wanted = lvl + 2 + (lvl >= 2 ? 1 : 0);
        while (static_cast<int>(bees.size()) < wanted) {
            const std::size_t before = bees.size();
            SpawnABee();
            // SpawnABee runs under its own guard and may add nothing; without this check the loop
            // would never end.
            if (bees.size() == before) break;
        }
        // Frames are shown as bought; level 0 keeps the scene's layout. Progress is never copied
        // here: only the level-up to 2 takes the level-1 frames over.
        if (lvl >= 1) {
            std::vector<HoneyFrame>& frames = CurrentFrames();
            for (std::size_t i = 0; i < frames.size(); ++i) Show(frames[i].frameObj, static_cast<int>(i) < honeyFramesActive);
        }
        if (engine::SpriteRenderer* r = spriteRenderer.Get(); r && lvl >= 0 && lvl < static_cast<int>(hiveSprites.size()))
            r->SetSprite(hiveSprites[static_cast<std::size_t>(lvl)]);
        // Prices come last because they read lvl and honeyFramesActive as they now stand, and the
        // next purchase is charged from the stored values.
        GetLevelUpCost();
        GetFrameAddCost();
    });
}

// ---------------------------------------------------------------- bees

void Beehive::SpawnABee() {
    engine::GuardSrc("Error in loading Beehive SpawnABee(): Error, (source:{0}) {1}", [&] {
        const engine::Vec3 at = transform().position();
        engine::SceneObject& ob = scene().Instantiate(beeTemplateObject, at, engine::Quaternion::identity());
        Bee& bee = engine::Deref(ob.GetComponent<Bee>(), "the bee template's Bee");
        bee.hive = engine::Ref<Beehive>(*this);
        bees.emplace_back(bee);
        // The bee is in the list at once, but its path starts only after a short wait.
        StartRoutine(StartBeeLater(engine::Ref<Bee>(bee)));
    });
}

// Takes a Ref because the bee can be destroyed during the 0.2 s wait; the lookup afterwards then
// finds nothing and no path is started.
engine::Routine Beehive::StartBeeLater(engine::Ref<Bee> bee) {
    co_await engine::Wait(kBeeStartDelay);
    if (Bee* b = bee.Get()) b->StartPath(transform().position() + engine::Vec3(0.0f, -kBeeStartBelow, 0.0f));
}

void Beehive::DestroyAllBees() {
    // Finished honey is dropped into the world before the bees go, so it isn't left waiting in the
    // hive.
    DropWaitingHoney();
    for (const engine::Ref<Bee>& b : bees)
        if (Bee* bee = b.Get()) scene().Destroy(bee->object());
    bees.clear();
}

// ---------------------------------------------------------------- pollen and honey

void Beehive::AddPollen(int pollenToAdd, PollenType type) {
    const auto kind = static_cast<std::int32_t>(type);
    auto it = std::find_if(pollenTypes.begin(), pollenTypes.end(), [&](const Pollen& p) { return p.type == kind; });
    if (it == pollenTypes.end()) pollenTypes.push_back(Pollen{kind, pollenToAdd});
    else it->pollenCount += pollenToAdd;
    heldPollenCount += pollenToAdd;
}

// Returns the index of the template to make, or -1. pollenRecord is written only when a template
// is found, so the caller must look at the result first. Honey wanted by the current progress goal
// goes ahead of the general choice.
int Beehive::ChooseHoney(std::size_t& pollenRecord) const {
    auto recordOf = [&](PollenType type) {
        const auto kind = static_cast<std::int32_t>(type);
        return std::find_if(pollenTypes.begin(), pollenTypes.end(), [&](const Pollen& p) { return p.type == kind; });
    };
    auto templateOf = [&](std::int32_t kind) {
        for (std::size_t i = 0; i < honeyTemplates.size(); ++i)
            if (static_cast<std::int32_t>(honeyTemplates[i].type) == kind) return static_cast<int>(i);
        return -1;
    };
    if (const Manager* m = Manager::Find();
        m && m->currentProgressLevel >= 0 && m->currentProgressLevel < static_cast<int>(m->allProgressDatas.size())) {
        if (const ProgressLevelData* goal = m->allProgressDatas[static_cast<std::size_t>(m->currentProgressLevel)]) {
            for (const ProgressLevelItem& line : goal->requiredItemsToUnlock) {
                // Goal lines that aren't honey of this hive are passed over. The first one that is
                // decides alone: if its pollen doesn't suffice, the search leaves the goal and
                // falls through to the scarcest kind.
                const bool honey = std::any_of(honeyItems.begin(), honeyItems.end(), [&](const Item* h) { return SameItem(h, line.item); });
                if (!honey) continue;
                for (std::size_t i = 0; i < honeyTemplates.size(); ++i) {
                    if (!SameItem(honeyTemplates[i].honeyItem, line.item)) continue;
                    auto rec = recordOf(honeyTemplates[i].type);
                    if (rec != pollenTypes.end() && rec->pollenCount >= kPollenPerHoney) {
                        pollenRecord = static_cast<std::size_t>(rec - pollenTypes.begin());
                        return static_cast<int>(i);
                    }
                    break;
                }
                break;
            }
        }
    }
    // The scarcest kind that can become honey; a kind without a template would block the rest.
    int chosen = -1;
    for (std::size_t r = 0; r < pollenTypes.size(); ++r) {
        const Pollen& p = pollenTypes[r];
        if (p.pollenCount < kPollenPerHoney) continue;
        const int t = templateOf(p.type);
        if (t < 0) continue;
        // If two kinds with 9 and 12 pollen both suffice, the one with 9 is taken. On a tie the
        // earlier record stays.
        if (chosen < 0 || p.pollenCount < pollenTypes[pollenRecord].pollenCount) {
            chosen = t;
            pollenRecord = r;
        }
    }
    return chosen;
}

// Starts at most one honey on each call, in the first free frame that has been bought; with more
// pollen and frames at hand, the following frames of the game start the rest.
void Beehive::StartHoneyIfReady() {
    // The sum over all kinds is below the need, so no single kind can reach it. The reverse
    // doesn't hold: enough in total may still be split between kinds, and then ChooseHoney returns
    // -1.
    if (heldPollenCount < kPollenPerHoney) return;
    std::size_t record = 0;
    const int chosen = ChooseHoney(record);
    if (chosen < 0) return;
    std::vector<HoneyFrame>& frames = CurrentFrames();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        HoneyFrame& f = frames[i];
        const bool noTemplate = f.honeyToProduce < 0 || f.honeyToProduce >= static_cast<int>(honeyTemplates.size()) ||
                                !honeyTemplates[static_cast<std::size_t>(f.honeyToProduce)].templateHoney.IsValid();
        // A frame marked as used with no progress and no valid template has nothing to produce. It
        // is freed here, or it would stay blocked.
        if (f.currentlyInUse && f.honeyProgress == 0.0f && noTemplate) {
            f.currentlyInUse = false;
            if (engine::Image* img = f.honeyImage.Get()) img->SetFillAmount(0.0f);
        }
        if (f.currentlyInUse || static_cast<int>(i) >= honeyFramesActive) continue;
        // Pollen is paid here and not in CreateAHoney, because restored honey also goes through
        // CreateAHoney and was paid for when it was started. Record and sum go down together.
        pollenTypes[record].pollenCount -= kPollenPerHoney;
        heldPollenCount -= kPollenPerHoney;
        CreateAHoney(chosen, static_cast<int>(i));
        return;
    }
}

// Ties a producer to a frame of the current level. It doesn't check whether the frame is free or
// take pollen; that is the caller's part.
void Beehive::CreateAHoney(int templateIndex, int frameIndex) {
    BuildingRef* ref = myRef.Get();
    if (ref && !ref->isProducing) ref->StartProduction();
    Honey* producer = nullptr;
    // An idle producer is reused before a new component is added, so their number grows only to
    // the most honeys made at one time.
    for (const engine::Ref<Honey>& h : allHoneyProducers)
        if (Honey* p = h.Get(); p && p->notProducing) {
            producer = p;
            break;
        }
    if (!producer) {
        producer = &object().AddComponent<Honey>();
        allHoneyProducers.emplace_back(*producer);
    }
    HoneyFrame& frame = engine::Deref(Frame(lvl, frameIndex), "the hive's frame");
    frame.currentlyInUse = true;
    frame.honeyToProduce = templateIndex;
    // The producer must know its hive, template and frame before StartHoney. It stores level and
    // index instead of a pointer, which lets MoveFramesUp redirect it later.
    producer->hiveRef = engine::Ref<Beehive>(*this);
    producer->myRef = myRef;
    producer->honeyTemplate = templateIndex;
    producer->frameLevel = lvl;
    producer->frameIndex = frameIndex;
    producer->StartHoney();
}

// The frame itself holds the template index from the save, so production resumes with the same
// honey.
void Beehive::CreateAHoneyFromLoadData(int frameIndex) {
    const HoneyFrame& frame = engine::Deref(Frame(lvl, frameIndex), "the hive's frame");
    CreateAHoney(frame.honeyToProduce, frameIndex);
}

void Beehive::CheckProducingStill() {
    BuildingRef* ref = myRef.Get();
    if (!ref) return;
    // The building counts as producing as long as one producer is busy. CreateAHoney starts
    // production only while this flag is down, so it has to be worked out again when a producer
    // finishes.
    ref->isProducing = std::any_of(allHoneyProducers.begin(), allHoneyProducers.end(), [](const engine::Ref<Honey>& h) {
        const Honey* p = h.Get();
        return p && !p->notProducing;
    });
}

// A valid templateIndex wins over the item passed in; the item counts only when the index is out
// of range. The popup shows the latest honey, while the list keeps all that wait.
void Beehive::SpawnAHoney(int templateIndex, const Item* item) {
    if (templateIndex >= 0 && templateIndex < static_cast<int>(honeyTemplates.size()))
        item = honeyTemplates[static_cast<std::size_t>(templateIndex)].honeyItem;
    honeyItemsReadyForHarvest.push_back(item);
    if (engine::Image* img = popupDisplay.Get()) img->SetSprite(item ? item->displaySprite : nullptr);
    filled = true;
    CheckFilled();
}

// Acts only when filled differs from the state last shown, so calling it after each possible
// change costs nothing.
void Beehive::CheckFilled() {
    if (filled == currentFill) return;
    currentFill = filled;
    Show(popupMain, filled);
}

// Drops each waiting item just below the hive with a small random height, then empties the list
// and lets CheckFilled hide the popup. With nothing waiting, filled stays as it is.
void Beehive::Harvest() {
    Manager* m = Manager::Find();
    for (const Item* item : honeyItemsReadyForHarvest) {
        if (m && item)
            m->SpawnItemWithBounce(0.0f, transform().position() + engine::Vec3(0.0f, -kDropBelow, 0.0f),
                                   engine::Random::Range(kDropHeightMin, kDropHeightMax), nullptr, item);
        filled = false;
    }
    honeyItemsReadyForHarvest.clear();
    CheckFilled();
}

void Beehive::DropWaitingHoney() {
    if (!honeyItemsReadyForHarvest.empty()) Harvest();
}

// ---------------------------------------------------------------- costs, level-up and frames

bool Beehive::NextLevelUnlocked() const {
    if (lvl < 0 || lvl >= static_cast<int>(unlocksRequired.size())) return false;
    const BuildingData* needed = unlocksRequired[static_cast<std::size_t>(lvl)];
    const Manager* m = Manager::Find();
    if (!needed || !m) return false;
    return std::find(m->availableBuildingsForShop.begin(), m->availableBuildingsForShop.end(), needed) !=
           m->availableBuildingsForShop.end();
}

void Beehive::GetLevelUpCost() {
    const bool unlocked = NextLevelUnlocked();
    for (const auto& b : slideOutButtons) Show(b, unlocked);
    if (!unlocked && slidOutUI) SlideOutUI();
    // 250 takes the hive from level 0 to 1 and 600 from 1 to 2. Higher levels keep the last value,
    // as LevelUP refuses them.
    if (lvl == 0) levelUpCost = 250;
    else if (lvl == 1) levelUpCost = 600;
    SetCostTexts(upgradeCostTexts, levelUpCost);
}

void Beehive::GetFrameAddCost() {
    // The price rises with the frames already owned: 150 with one frame, 200 with two, 250 with
    // three.
    frameAddCost = 100 + 50 * honeyFramesActive;
    SetCostTexts(addFrameTexts, frameAddCost);
}

// Checks in order the top level, the unlock and the gold, and changes nothing in gold or level
// until all three pass.
void Beehive::LevelUP() {
    if (lvl >= 2) return;
    engine::Log::Error("Trying To LevelUp Hive");
    if (!NextLevelUnlocked()) {
        if (lvl >= 0 && lvl < static_cast<int>(slideUIs.size()))
            if (engine::RectTransform* r = slideUIs[static_cast<std::size_t>(lvl)].Get()) r->object().SetActive(false);
        return;
    }
    engine::Log::Info("Has available Unlock");
    Manager& m = engine::Deref(Manager::Find(), "the Manager");
    if (m.GoldCurrency() < levelUpCost) {
        m.Popup_NotEnoughMoney();
        return;
    }
    engine::Log::Info("has Enough Money");
    // Paid before lvl rises, because the refresh at the end replaces levelUpCost with the price of
    // the following level.
    m.SetGoldCurrency(m.GoldCurrency() - levelUpCost);
    lvl += 1;
    if (lvl == 2) {
        baseRange = 5;
        if (slideUIs.size() > 1)
            if (engine::RectTransform* r = slideUIs[1].Get()) r->object().SetActive(false);
        // Must come before CheckHiveStuff and before the next frame, so that StartHoneyIfReady
        // sees the level-2 frames as occupied where level-1 honey has moved in.
        MoveFramesUp();
    }
    slidOutUI = false;
    CheckHiveStuff();
}

// The level-2 frames take the level-1 frames over, once: what fills goes on filling there.
void Beehive::MoveFramesUp() {
    for (int i = 0;; ++i) {
        HoneyFrame* from = Frame(1, i);
        HoneyFrame* to = Frame(2, i);
        // Frames are paired by index, and the move stops where either level runs out.
        if (!from || !to) break;
        to->currentlyInUse = from->currentlyInUse;
        to->honeyProgress = from->honeyProgress;
        to->honeyToProduce = from->honeyToProduce;
        const engine::Image* src = from->honeyImage.Get();
        // The picture goes over with its fill, so the new frame looks as full as the old one did.
        // The old frame is then reset, keeping only its scene references, and can't count as used
        // twice.
        if (engine::Image* dst = to->honeyImage.Get(); dst && src) {
            dst->SetSprite(src->sprite());
            dst->SetFillAmount(src->fillAmount());
        }
        *from = HoneyFrame{from->frameObj, from->honeyImage};
    }
    for (const engine::Ref<Honey>& h : allHoneyProducers)
        if (Honey* p = h.Get()) {
            // Running producers are pointed at level 2 with their frameIndex unchanged, which fits
            // because the frames were moved index by index.
            if (p->frameLevel == 1) p->frameLevel = 2;
            if (p->slideLevel == 1) p->slideLevel = 2;
        }
}

void Beehive::AddFrame() {
    Manager& m = engine::Deref(Manager::Find(), "the Manager");
    if (m.GoldCurrency() < frameAddCost) {
        m.Popup_NotEnoughMoney();
    } else {
        m.SetGoldCurrency(m.GoldCurrency() - frameAddCost);
        honeyFramesActive += 1;
        // The button is checked after the count has risen, so buying the last frame hides it at
        // once.
        CheckHoneyFrameUpgrade();
    }
    slidOutUI = false;
    // Shows the new frame and sets the price of the next one. It also runs when the gold was
    // short, which changes nothing but closes the slide flag.
    CheckHiveStuff();
}

void Beehive::CheckLevelDetails() {
    slidOutUI = false;
    CheckHiveStuff();
}

void Beehive::CheckHoneyFrameUpgrade() {
    // Level 0 is left out: its layout stays as the scene has it.
    if (lvl < 1 || lvl >= static_cast<int>(honeyFrames.size())) return;
    const AllHoneyFrames& level = honeyFrames[static_cast<std::size_t>(lvl)];
    if (honeyFramesActive >= static_cast<int>(level.frames.size())) Show(level.frameAddButton, false);
}


// ---------------------------------------------------------------- scan and boost

void Beehive::ScanForTiles() {
    indexPos.clear();
    Manager& m = engine::Deref(Manager::Find(), "the Manager");
    const engine::Tilemap& map = engine::Deref(m.farmTilemap.Get(), "the farm tilemap");
    homePos = map.WorldToCell(transform().position());
    // The square includes the hive's own cell: 3 by 3 cells, at most 9, below level 2, and 5 by 5,
    // at most 25, from level 2. Cells without a farm tile are left out.
    const int reach = lvl >= 2 ? 2 : 1;
    for (int dx = -reach; dx <= reach; ++dx)
        for (int dy = -reach; dy <= reach; ++dy)
            if (m.GetFarmTileAt(homePos.x + dx, homePos.y + dy)) indexPos.emplace_back(homePos.x + dx, homePos.y + dy);
    scanned = true;
}

void Beehive::OnFrame() {
    StartHoneyIfReady();
    KeepBeePictures();
    engine::Guard("Beehive.OnFrame() Error : ", [&] {
        // The scan waits for the first frame instead of running at start-up. If it fails, scanned
        // stays false and the next frame tries again.
        if (!scanned) ScanForTiles();
        boostNearbyPlants += engine::Time::delta();
        if (boostNearbyPlants >= kBoostEvery) {
            boostNearbyPlants = 0.0f;
            // The earlier pass is stopped before a new one starts, as both would walk indexPos and
            // the new one shuffles it.
            boostRoutine_.Stop();
            boostRoutine_ = StartRoutine(BoostPlants());
        }
    });
    Fade();
}

// Boosts the scanned tiles one at a time in random order, one for each kBoostTick, and ends after
// the last.
engine::Routine Beehive::BoostPlants() {
    IListExtensions::Shuffle(indexPos);
    std::size_t index = 0;
    std::size_t count = indexPos.size();
    bool firstTick = true;
    float timer = 0.0f;
    Steps steps;
    for (;;) {
        co_await engine::Wait(kStep);
        // One resume can cover several steps, so a slow frame delays the boosts but doesn't lose
        // them.
        for (int n = steps.Due(); n > 0; --n) {
            timer += kStep;
            if (timer < kBoostTick) continue;
            timer = 0.0f;
            if (firstTick) {
                firstTick = false;
                // The first tick boosts nothing and only checks the list. If that is empty, the
                // tiles are scanned again and the next tick counts as the first, so the pass waits
                // until there is a tile. With three tiles, ticks 2, 3 and 4 do the boosting.
                if (count == 0) {
                    ScanForTiles();
                    firstTick = true;
                }
                count = indexPos.size();
                continue;
            }
            if (count == 0) {
                engine::Log::Error("TRIED TO BOOST PLANTS SURROUNDING BEEHIVE; but failed");
                co_return;
            }
            if (Manager* m = Manager::Find(); m && index < indexPos.size()) m->BoostPlant(indexPos[index]);
            if (++index >= count) co_return;
        }
    }
}

// ---------------------------------------------------------------- overlay

void Beehive::CheckBeehiveUIStuff(bool enable) {
    HoneyPercentDisplayer* overlay = honeyPercentDisplayer.Get();
    // A hive without an overlay of its own borrows the one held by the Manager.
    if (!overlay)
        if (Manager* m = Manager::Find()) overlay = m->honeyDisplayerRef.Get();
    if (!overlay) return;
    if (enable) {
        if (!overlay->object().activeSelf()) overlay->object().SetActive(true);
        // The size grows with level and baseRange: at level 2, where LevelUP has set baseRange to
        // 5, it is 2 * (2 + 5) = 14. homePos comes from ScanForTiles.
        overlay->CheckOnTiles(homePos, false, 2 * (lvl + baseRange), true);
    } else if (overlay->object().activeSelf()) {
        overlay->object().SetActive(false);
    }
}

// ---------------------------------------------------------------- restore

void Beehive::ExternalStart() {
    if (honeyFramesActive <= 0) honeyFramesActive = 1;
    engine::GuardSrc("Error in loading Beehive ExternalStart(): Error, (source:{0}) {1}", [&] {
        // Comes first because it fills the template items and the production time that the resumed
        // honey needs.
        BaseStartStuff();
        std::vector<HoneyFrame>& frames = CurrentFrames();
        for (std::size_t i = 0; i < frames.size(); ++i) {
            // Saved while sliding back, or just assigned: nothing fills it.
            if (frames[i].currentlyInUse && frames[i].honeyProgress == 0.0f) frames[i].currentlyInUse = false;
            if (frames[i].honeyProgress > 0.0f) CreateAHoneyFromLoadData(static_cast<int>(i));
        }
        // The sum is rebuilt from the records rather than taken over, so it agrees with them.
        heldPollenCount = 0;
        for (const Pollen& p : pollenTypes) heldPollenCount += p.pollenCount;
        CheckHoneyFrameUpgrade();
        CheckFilled();
    });
}

// ---------------------------------------------------------------- panel

void Beehive::EnableUINoNotif() {
    // The hover part is the opposite of the panel: it is shown with the old value of the flag, so
    // it appears as the panel closes. The flag is flipped only afterwards.
    Show(hoverUI, uIEnabled);
    uIEnabled = !uIEnabled;
    if (engine::CanvasGroup* g = group.Get()) {
        // Input switches at once while the picture still fades, so a closing panel takes no more
        // clicks.
        g->SetInteractable(uIEnabled);
        g->SetBlocksRaycasts(uIEnabled);
    }
}

// A toggle, despite its name: a second call closes the panel again, and slides it back if it was
// out.
void Beehive::EnableUI() {
    EnableUINoNotif();
    if (!uIEnabled && slidOutUI) SlideOutUI();
    DisableAllOtherSameUIs();
}

void Beehive::DisableAllOtherSameUIs() {
    // Others are closed through EnableUINoNotif. EnableUI would make them close all other panels
    // in turn, this one included.
    for (Beehive* other : scene().FindAll<Beehive>())
        if (other != this && other->uIEnabled) other->EnableUINoNotif();
}

void Beehive::Fade() {
    engine::CanvasGroup* g = group.Get();
    if (!g) return;
    const float step = engine::Time::delta() * kFadeRate;
    if (uIEnabled && g->alpha() < 1.0f) {
        // The object was switched off when the last fade-out ended, so it must be on again before
        // its alpha rises.
        if (!g->object().activeSelf()) g->object().SetActive(true);
        g->SetAlpha(engine::Mathf::MoveTowards(g->alpha(), 1.0f, step));
    } else if (!uIEnabled && g->alpha() > 0.0f) {
        g->SetAlpha(engine::Mathf::MoveTowards(g->alpha(), 0.0f, step));
        if (g->alpha() <= 0.0f) {
            g->SetAlpha(0.0f);
            g->object().SetActive(false);
        }
    }
}

void Beehive::SlideOutUI() {
    // Only flips the wanted end; the routine reads the flag on every step and moves the panel
    // there.
    slidOutUI = !slidOutUI;
    slideUIRoutine.Stop();
    slideUIRoutine = StartRoutine(SlideUIMovement());
}

// Level 0 has no sliding panel and uses the root of its own UI. Level 1 maps to slideUIs[0] and
// level 2 to slideUIs[1].
engine::RectTransform* Beehive::SlidePanel(int level) const {
    if (level >= 1) {
        const auto i = static_cast<std::size_t>(level - 1);
        return i < slideUIs.size() ? slideUIs[i].Get() : nullptr;
    }
    engine::SceneObject* ui = beeHiveUIs.empty() ? nullptr : beeHiveUIs[0].Get();
    return ui ? dynamic_cast<engine::RectTransform*>(&ui->transform()) : nullptr;
}

engine::Routine Beehive::SlideUIMovement() {
    int level = lvl;
    float t = 0.0f;
    for (;;) {
        co_await engine::Wait(kStep);
        // The hive was levelled up during the slide: another panel is now concerned, so the motion
        // starts over on that one.
        if (lvl != level) {
            level = lvl;
            t = 0.0f;
        }
        t += kStep;
        engine::RectTransform* panel = SlidePanel(level);
        if (!panel) co_return;
        const float e = std::clamp(Manager::EaseOutCubic(t / kSlideTime), 0.0f, 1.0f);
        float value = 0.0f, end = 0.0f;
        if (level >= 1) {
            // Halfway through the eased motion, at e = 0.5, an opening panel stands at 65 - 64 *
            // 0.5 = 33. The level-0 height in the other branch is then 36 + 42 * 0.5 = 57.
            value = slidOutUI ? kClosedX - (kClosedX - kOpenX) * e : kOpenX + (kClosedX - kOpenX) * e;
            end = slidOutUI ? kOpenX : kClosedX;
            // Sets the exact end value, since the interpolation may miss it by a rounding error
            // and the loop ends on an equality test.
            if (e >= 1.0f) value = end;
            panel->SetAnchoredPosition(engine::Vec2(value, panel->anchoredPosition().y));
        } else {
            value = slidOutUI ? kClosedHeight + (kOpenHeight - kClosedHeight) * e : kOpenHeight - (kOpenHeight - kClosedHeight) * e;
            end = slidOutUI ? kOpenHeight : kClosedHeight;
            if (e >= 1.0f) value = end;
            panel->SetSizeDelta(engine::Vec2(panel->sizeDelta().x, value));
        }
        if (value == end) co_return;
    }
}

void Beehive::OnLateFrame() {
    engine::Transform* anti = antiScaleTransform.Get();
    if (!anti) return;
    const engine::Vec3 s = transform().localScale();
    if (s.x == 0.0f || s.y == 0.0f) return;
    // Cancels the hive's scale for this child: with the hive at 2 by 0.5 it gets 0.5 by 2. A zero
    // scale has no inverse and is skipped above.
    anti->SetLocalScale(engine::Vec3(1.0f / s.x, 1.0f / s.y, 1.0f));
}

void Beehive::ShowHoneyType() {
    if (!Manager::audioManagerSet) return;
    if (AudioManager* audio = AudioManager::instance())
        audio->PlayAudio_SoundEffect(audio->beehive_interact, kInteractVolume, AudioManager::kBeehiveInteract.type, &object());
    if (honeyTemplates.empty()) return;
    // The first template is the fallback when none matches honeyTemplateObject. It supplies the
    // particle colours.
    const HoneyTemplate* chosen = &honeyTemplates.front();
    for (const HoneyTemplate& t : honeyTemplates)
        if (t.templateHoney == honeyTemplateObject) {
            chosen = &t;
            break;
        }
    Manager* m = Manager::Find();
    const BuildingRef* ref = myRef.Get();
    // The sound plays for an idle hive too, but the burst appears only while honey is being made.
    if (!m || !ref || !ref->isProducing) return;
    m->EmitParticles(m->particle_Beehive.Get(), engine::Random::Range(7, 11),
                     transform().position() + engine::Vec3(0.0f, -kBurstBelow, 0.0f), chosen->honeyColorMin, chosen->honeyColorMax);
}

// ---------------------------------------------------------------- the bee pictures

BeeUIWiggle& Beehive::AddWiggle(engine::SceneObject& picture) {
    auto& wiggle = picture.AddComponent<BeeUIWiggle>();
    wiggle.rectTransform = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(&picture.transform()));
    const std::vector<HoneyFrame>& frames = CurrentFrames();
    if (const engine::SceneObject* first = frames.empty() ? nullptr : frames.front().frameObj.Get())
        wiggle.frameTransform = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(&first->transform()));
    if (lvl >= 0 && lvl < static_cast<int>(beeOnFrameMovementMask.size()))
        wiggle.movementBounds = beeOnFrameMovementMask[static_cast<std::size_t>(lvl)];
    wiggle.StartStuff();
    return wiggle;
}

// Makes pictures until there are as many as bees, so that the entry at an index belongs to the bee
// at that index. Without a frame parent or template it makes none, and KeepBeePictures asks again
// on the next frame.
void Beehive::MakeBeePictures() {
    const std::vector<HoneyFrame>& frames = CurrentFrames();
    engine::SceneObject* first = frames.empty() ? nullptr : frames.front().frameObj.Get();
    engine::Transform* parent = first ? first->transform().parent() : nullptr;
    if (!parent || !beeInsideHiveTemplate.IsValid()) return;
    while (beeInHive.size() < bees.size()) {
        engine::SceneObject& picture = scene().Instantiate(beeInsideHiveTemplate, &parent->object());
        // Hidden from the start; KeepBeePictures shows it once its bee is inside.
        picture.SetActive(false);
        BeeUIWiggle& wiggle = AddWiggle(picture);
        beeInHive.push_back({engine::Ref<engine::SceneObject>(picture), engine::Ref<BeeUIWiggle>(wiggle)});
    }
}

void Beehive::KeepBeePictures() {
    const std::size_t count = bees.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Bee* bee = bees[i].Get();
        if (!bee) continue;
        if (i >= beeInHive.size()) {
            // Every missing picture at once; they join from the next frame.
            MakeBeePictures();
            return;
        }
        BeeInHive& entry = beeInHive[i];
        engine::SceneObject* picture = entry.beeOb.Get();
        if (!picture) continue;
        if (!bee->insideHive) {
            if (picture->activeSelf()) picture->SetActive(false);
            continue;
        }
        if (!entry.wiggleScriptScr) entry.wiggleScriptScr = engine::Ref<BeeUIWiggle>(AddWiggle(*picture));
        // A hidden picture is given a frame and shown. One already showing is moved only if the
        // hive has changed level since it was placed, for example from 1 to 2 with the bee at
        // home.
        if (!picture->activeSelf()) SetBeeOnFrame(entry, true);
        else if (entry.wiggleScriptScr->lvlEnabledWithin != lvl) SetBeeOnFrame(entry, false);
    }
}

void Beehive::SetBeeOnFrame(BeeInHive& entry, bool useActive) {
    std::vector<HoneyFrame>& frames = CurrentFrames();
    engine::SceneObject* picture = entry.beeOb.Get();
    BeeUIWiggle* wiggle = entry.wiggleScriptScr.Get();
    if (frames.empty() || !picture || !wiggle) return;
    // Capped by the frames this level has, so the index stays in range even if more were bought.
    // With none bought, the first frame is used.
    const int bought = std::min(honeyFramesActive, static_cast<int>(frames.size()));
    const int index = bought > 0 ? engine::Random::Range(0, bought) : 0;
    engine::SceneObject* frame = frames[static_cast<std::size_t>(index)].frameObj.Get();
    if (!frame) return;
    wiggle->frameTransform = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(&frame->transform()));
    if (lvl >= 0 && lvl < static_cast<int>(beeOnFrameMovementMask.size()))
        wiggle->movementBounds = beeOnFrameMovementMask[static_cast<std::size_t>(lvl)];
    wiggle->lvlEnabledWithin = lvl;
    picture->transform().SetParent(frame->transform().parent(), false);
    // Right after its frame among the siblings. Sharing a parent also matters to BeeUIWiggle,
    // which adds the frame's anchored position to its own.
    picture->transform().SetSiblingIndex(frame->transform().GetSiblingIndex() + 1);
    // Activation comes last: it runs OnActivated, which picks a new place from the frame and
    // bounds set above.
    if (useActive) picture->SetActive(true);
}
