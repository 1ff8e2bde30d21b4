#pragma once
// The tiny farm with what the pointer tests read: a Manager that notes the later features the
// pointer calls into (placing, the area drag, the move step, the frontier scan, the judgement,
// the seed steps, harvesting), a cursor that notes the detail panel, and world things made in
// code under the pointer with components that note their calls in the same list.
//
//   PointerFarm p;
//   p.PointAt({3.5f, 2.5f});  p.Step();                    // the pointer over cell (3, 2)
//   auto& keg = p.Thing("Keg", {4, 1}); keg.AddComponent<NotingKeg>().log = &p.m().calls;
//   InputScript::PressMouse(0); p.ApplyInput();            // this frame's input, no frame run
//   p.m().SelectNGrab(p.m().mousePos, {4, 1, 0}, 1 / 60.f);
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec2.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/farm/BuildingRef.h"
#include "game/farm/Manager.h"
#include "game/interface/CursorHandler.h"
#include "game/production/Beehive.h"
#include "game/production/CookingPot.h"
#include "game/production/DeliveryMan.h"
#include "game/production/HoneyPercentDisplayer.h"
#include "game/production/JuiceBarrel.h"
#include "game/workers/PersonCreator.h"
#include "game/world/Animal.h"
#include "game/world/AnimalHome.h"
#include "game/world/HatchingScript.h"
#include "tests/game/TinyFarm.h"

using CallLog = std::vector<std::string>;

// The calls noted, without the detail panel's refreshes.
inline CallLog Effects(const CallLog& calls) {
    CallLog out;
    for (const auto& c : calls)
        if (c.rfind("ShowDetails", 0) != 0) out.push_back(c);
    return out;
}

class PointerManager : public Manager {
public:
    CallLog calls;
    // What the placement rules answer, and what the move step returns.
    bool canPlace = false;
    bool moveStepResult = false;

    int Count(const std::string& name) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) {
            return c == name || c.rfind(name + ":", 0) == 0;
        }));
    }

    bool CanPlaceBuilding(const FarmTileData* /*tile*/, const BuildingData* /*building*/) override {
        calls.emplace_back("CanPlaceBuilding");
        return canPlace;
    }
    void PlacePlantOrBuilding(engine::Vec3i cellPos, engine::Vec3 /*target*/, bool mouseDown, bool mouseHeld,
                              float /*delta*/) override {
        calls.push_back("PlacePlantOrBuilding:" + engine::ToText(cellPos) + (mouseDown ? " down" : "") +
                        (mouseHeld ? " held" : ""));
    }
    void AreaPlantingNMarkingHandler(engine::Vec3i cellPos, engine::Vec3 /*target*/, bool /*mouseDown*/,
                                     bool /*mouseHeld*/, bool /*mouseUp*/, bool /*rightDown*/, bool /*rightHeld*/,
                                     bool /*rightUp*/) override {
        calls.push_back("AreaPlanting:" + engine::ToText(cellPos));
    }
    void AP_SetMarkedArea() override { calls.emplace_back("AP_SetMarkedArea"); }
    bool BuildMoveStep(engine::Vec3 /*mousePos*/, engine::Vec3i /*cellPos*/) override {
        calls.emplace_back("BuildMoveStep");
        return moveStepResult;
    }
    void CheckPurchasableLand() override {
        calls.emplace_back("CheckPurchasableLand");
        Manager::CheckPurchasableLand();
    }
    void CheckTile() override {
        calls.emplace_back("CheckTile");
        Manager::CheckTile();
    }
    void GrabPlant(int selectDir) override {
        calls.push_back("GrabPlant:" + engine::ToText(selectDir));
        Manager::GrabPlant(selectDir);
    }
    bool HarvestPlant(engine::Vec2i tilePos, LittleGuy* guy, std::shared_ptr<FarmTileData> tile,
                      bool wasPurchasedTile) override {
        calls.push_back("HarvestPlant:" + engine::ToText(tilePos));
        return Manager::HarvestPlant(tilePos, guy, std::move(tile), wasPurchasedTile);
    }
    void CheckIfInPasture(Animal* /*animal*/, engine::Vec2 animalPos) override {
        calls.push_back("CheckIfInPasture:" + engine::ToText(animalPos));
    }
    void InventoryOpenInternal() override { calls.emplace_back("InventoryOpenInternal"); }
};

// Components that note their calls (and, for the cursor, the cell shown) in a shared list.
struct Noting {
    CallLog* log = nullptr;
    void Note(const std::string& s) const {
        if (log) log->push_back(s);
    }
};
class NotingCursor : public CursorHandler, public Noting {
public:
    void ShowDetails(const std::shared_ptr<Manager::FarmTileData>& data) override {
        Note(data ? "ShowDetails:" + engine::ToText(data->tilePos) : "ShowDetails:none");
    }
};
class NotingOverlay : public HoneyPercentDisplayer, public Noting {
public:
    void CheckOnTiles(engine::Vec3i center, bool activeMover, int radius, bool hovered) override {
        Note("CheckOnTiles:" + engine::ToText(center) + " " + engine::ToText(activeMover) + " " +
             engine::ToText(radius) + " " + engine::ToText(hovered));
    }
};
class NotingHive : public Beehive, public Noting {
public:
    void CheckBeehiveUIStuff(bool enable) override { Note(std::string("HiveOverlay:") + (enable ? "on" : "off")); }
};
class NotingBuilding : public BuildingRef, public Noting {
public:
    void Interact() override { Note("Interact"); }
};
class NotingKeg : public JuiceBarrel, public Noting {
public:
    void EnableUI() override { Note("EnableUI"); }
};
class NotingPot : public CookingPot, public Noting {
public:
    void EnableUI() override { Note("EnableUI"); }
};
class NotingCreator : public PersonCreator, public Noting {
public:
    bool below = true;
    void HoverCheck() override { Note("HoverCheck"); }
    bool CheckUIPositioning() override { return below; }
};
class NotingHome : public AnimalHome, public Noting {
public:
    void Hovered(bool value) override {
        Note(std::string("HomeHovered:") + (value ? "on" : "off"));
        AnimalHome::Hovered(value);
    }
    using AnimalHome::Hovered;
    void InteractWithHome(Animal* creature) override { Note("InteractWithHome:" + creature->object().name()); }
};
class NotingAnimal : public Animal, public Noting {
public:
    void Pickup() override { Note("Pickup"); }
};
class NotingEgg : public HatchingScript, public Noting {
public:
    void PlaceEgg() override { Note("PlaceEgg"); }
};
class NotingCourier : public DeliveryMan, public Noting {
public:
    void SendAwayDeliveryMan() override { Note("SendAwayDeliveryMan"); }
};

class PointerFarm {
public:
    explicit PointerFarm(TinyFarmOptions options = {}) : farm(WithPointerManager(std::move(options))) {
        // A cursor that notes the detail panel, holding the scene's held sprite.
        CursorHandler& sceneCursor = *farm.scene().FindFirst<CursorHandler>();
        auto& noting = farm.scene().CreateObject("NotingCursor").AddComponent<NotingCursor>();
        noting.heldSpr = sceneCursor.heldSpr;
        noting.log = &m().calls;
        sceneCursor.object().SetActive(false);
        CursorHandler::instance = engine::Ref<CursorHandler>(noting);
        m().cursor = engine::Ref<CursorHandler>(noting);
        cursor = &noting;
        auto& overlayNote = farm.scene().CreateObject("NotingOverlay").AddComponent<NotingOverlay>();
        overlayNote.log = &m().calls;
        overlayNote.object().SetActive(false);
        m().honeyDisplayerRef = engine::Ref<HoneyPercentDisplayer>(overlayNote);
        overlay = &overlayNote;
        farm.Step();
        m().calls.clear();
    }

    TinyFarm farm;
    NotingCursor* cursor = nullptr;
    NotingOverlay* overlay = nullptr;

    PointerManager& m() { return dynamic_cast<PointerManager&>(farm.manager()); }
    engine::Scene& scene() { return farm.scene(); }
    void Step(int frames = 1) { farm.Step(frames); }
    std::shared_ptr<Manager::FarmTileData> Cell(int x, int y) { return m().GetFarmTileAt(x, y); }

    // Moves the pointer over that world point (it arrives with the next frame).
    static void PointAt(engine::Vec2 world) {
        const engine::Vec3 s = engine::Camera::Main()->WorldToScreenPoint(engine::Vec3(world.x, world.y, 0.0f));
        engine::Input::QueuePointer(engine::Vec2(s.x, s.y));
    }
    // Applies the queued input as a new frame would, without running one.
    static void ApplyInput() { engine::Input::NewFrame(); }

    // A thing on the pointer's layers at the centre of a cell: a one-cell collider, a tag.
    engine::SceneObject& Thing(const std::string& tag, engine::Vec2i cell, int layer = 7) {
        engine::SceneObject& ob = scene().CreateObject(tag + " at " + engine::ToText(cell));
        ob.SetTag(tag);
        ob.SetLayer(layer);
        ob.transform().SetPosition(engine::Vec3(cell.x + 0.5f, cell.y + 0.5f, 0.0f));
        ob.AddComponent<engine::BoxCollider>();
        return ob;
    }
    template <class T>
    T& Noted(engine::SceneObject& ob) {
        T& c = ob.AddComponent<T>();
        c.log = &m().calls;
        return c;
    }

private:
    static TinyFarmOptions WithPointerManager(TinyFarmOptions o) {
        o.addManager = [](engine::SceneObject& ob) -> Manager& { return ob.AddComponent<PointerManager>(); };
        // The pointer's tests choose what is on offer; the hand starts empty.
        o.emptyShop = true;
        return o;
    }
};
