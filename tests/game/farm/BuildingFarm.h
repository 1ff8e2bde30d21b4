#pragma once
// The tiny farm with the game's building records, a Manager that notes the rescans, pokes, hive
// overlays and hints the buildings ask for, the message pop-up read back by key and count, and
// the clips that sounded by name.
//
//   BuildingFarm b;                               // started, 300 gold
//   b.Choose("Stone Path");                       // the chosen building, as the shop sets it
//   b.Press(2, 1); b.Hold(3, 1);                  // a press and a drag, as the pointer would
//   b.MessageKey()                                // "error.nomoney" after a refusal
//
// Tiny layout: owned land x 1..6, y 1..4; dry dirt (3, 2), wet dirt (2, 2), the pond (5, 3), the
// market on (5, 1), a worker standing on (3, 3); every other cell is forest.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioBackend.h"
#include "engine/content/Content.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/farm/BuildingRef.h"
#include "game/farm/Manager.h"
#include "game/interface/PopupController.h"
#include "game/interface/Translator.h"
#include "game/shared/BuildingData.h"
#include "game/shared/Item.h"
#include "game/world/AudioManager.h"
#include "tests/game/TinyFarm.h"

class BuildSpy : public Manager {
public:
    std::vector<engine::Vec3> rescans;
    int pokes = 0;
    std::vector<const BuildingData*> hiveOverlays;
    int buildMoveHints = 0;
    int destructionHints = 0;

    void ReScan(engine::Vec3 mousePos) override {
        rescans.push_back(mousePos);
        Manager::ReScan(mousePos);
    }
    void InteractWithBuilding(BuildingRef* building, const std::shared_ptr<engine::AudioClip>& clip,
                              float volume) override {
        ++pokes;
        Manager::InteractWithBuilding(building, clip, volume);
    }
    void CheckBeehiveUIStuff(const BuildingData* buildToCompare, engine::Vec3i cellPos) override {
        hiveOverlays.push_back(buildToCompare);
        Manager::CheckBeehiveUIStuff(buildToCompare, cellPos);
    }
    void Enable_Tutorial_BuildMove(bool enable) override { buildMoveHints += enable ? 1 : 0; }
    void Enable_Tutorial_BuildDestruction(bool enable) override { destructionHints += enable ? 1 : 0; }
};

class BuildingFarm {
public:
    explicit BuildingFarm(int gold = 300, TinyFarmOptions options = {})
        : farm_([&] {
              options.addManager = [](engine::SceneObject& ob) -> Manager& { return ob.AddComponent<BuildSpy>(); };
              // Buildings are chosen by hand here, and the hand starts empty.
              options.emptyShop = true;
              return std::move(options);
          }()) {
        if (m().Started()) m().SetGoldCurrency(gold);
    }

    TinyFarm& farm() { return farm_; }
    engine::Scene& scene() { return farm_.scene(); }
    BuildSpy& m() { return dynamic_cast<BuildSpy&>(farm_.manager()); }
    std::shared_ptr<Manager::FarmTileData> Cell(int x, int y) { return m().GetFarmTileAt(x, y); }
    void Step(int frames = 1) { farm_.Step(frames); }

    static const BuildingData* Rec(const std::string& name) {
        return &engine::Deref(engine::Content::Shared().Find<BuildingData>("Buildings", name), name.c_str());
    }
    static const Item* ItemOf(const std::string& id) {
        return &engine::Deref(engine::Content::Shared().FindById<Item>("Items", id), id.c_str());
    }

    // The building chosen for placing, as the shop or an inventory row leaves it.
    void Choose(const std::string& name) {
        m().buildingToPlace = Rec(name);
        m().lastCheckedPos = engine::Vec3i(m().outsideTheMapBase.x, m().outsideTheMapBase.y, 0);
    }
    // The pointer on the cell, judged as the hover does for the chosen building.
    void Hover(int x, int y) {
        m().hoveredData = Cell(x, y);
        m().placable = m().buildingToPlace ? m().CanPlaceBuilding(m().hoveredData.get(), m().buildingToPlace)
                                           : m().IsPlantable(m().hoveredData.get());
    }
    // A press on the cell, and a held button dragged onto it.
    void Press(int x, int y) {
        Hover(x, y);
        m().PlacePlantOrBuilding(engine::Vec3i(x, y, 0), Centre(x, y), true, true, 0.02f);
    }
    void Hold(int x, int y) {
        Hover(x, y);
        m().PlacePlantOrBuilding(engine::Vec3i(x, y, 0), Centre(x, y), false, true, 0.02f);
    }
    static engine::Vec3 Centre(int x, int y) { return engine::Vec3(x + 0.5f, y + 0.5f, 0.0f); }

    // An object building placed on the cell as the player places it (paid for).
    engine::SceneObject& Place(const std::string& name, int x, int y) {
        Choose(name);
        Press(x, y);
        engine::Transform* t = Cell(x, y)->buildRef.Get();
        return engine::Deref(t, "the placed building").object();
    }
    // A stack of the item in the inventory.
    std::shared_ptr<Manager::InventoryItem> Stock(const std::string& id, int amount) {
        auto stack = std::make_shared<Manager::InventoryItem>(Manager::InventoryItem{ItemOf(id), amount, {}, {}});
        m().inventory.push_back(stack);
        return stack;
    }

    // The newest message card: its key, and how often it came.
    std::string MessageKey() {
        const PopupController::Popup* card = MessageCard();
        if (!card) return {};
        const engine::Transform* title = card->popupOb->transform().Find("Title");
        const Translator* t = title ? title->object().GetComponent<Translator>() : nullptr;
        return t ? t->storeBaseKey : std::string();
    }
    int MessageCount() {
        const PopupController::Popup* card = MessageCard();
        return card ? card->quantity : 0;
    }

    // Every clip array the buildings play from gets one clip named after the array; the names
    // of the clips that sounded come back in order.
    void EnableSound() {
        AudioManager& audio = *scene().FindFirst<AudioManager>();
        source_ = &audio.object().AddComponent<engine::AudioSource>();
        audio.sfxSource = engine::Ref<engine::AudioSource>(*source_);
        for (const AudioManager::ClipArrayField& f : AudioManager::ClipArrayFields())
            audio.*(f.clips) = {engine::AudioClip::Create(std::string(f.name), 5.0f)};
        Manager::audioManager = engine::Ref<AudioManager>(audio);
        Manager::audioManagerSet = true;
    }
    std::vector<std::string> Sounded() {
        std::vector<std::string> names;
        if (!source_) return names;
        engine::AudioOneShot shots[engine::AudioSource::kOneShotChannels];
        const int n = source_->CopyOneShots(shots, engine::AudioSource::kOneShotChannels);
        for (int i = 0; i < n; ++i) names.push_back(shots[i].clip ? shots[i].clip->name() : std::string());
        return names;
    }
    int SoundedCount(const std::string& name) {
        const auto names = Sounded();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }

private:
    const PopupController::Popup* MessageCard() {
        PopupController* popups = PopupController::instance();
        if (!popups) return nullptr;
        for (const auto& slot : popups->spawnedPopups) {
            const PopupController::Popup* p = slot.Get();
            if (p && !p->itemRef && p->popupOb) return p;
        }
        return nullptr;
    }

    TinyFarm farm_;
    engine::AudioSource* source_ = nullptr;
};
