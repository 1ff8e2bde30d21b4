#pragma once
// A Manager that runs its own pointer, key and camera steps but records what they call into the
// menus, modes, tools and the held seed (and does none of it), with the argument when there is
// one ("GrabPlant:2"). Zooms and the canvas fade are recorded and still happen.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "game/farm/Manager.h"

class InputRecordingManager : public Manager {
public:
    std::vector<std::string> calls;

    void Record(const std::string& name) { calls.push_back(name); }
    int Count(const std::string& name) const { return static_cast<int>(std::count(calls.begin(), calls.end(), name)); }
    // The calls whose name (before any ':') is one of `names`, in order.
    std::vector<std::string> Only(const std::vector<std::string>& names) const {
        std::vector<std::string> out;
        for (const auto& c : calls) {
            const std::string name = c.substr(0, c.find(':'));
            for (const auto& n : names)
                if (name == n) out.push_back(c);
        }
        return out;
    }

    void CameraZoom(float zoom) override {
        Record("CameraZoom:" + engine::ToText(zoom));
        Manager::CameraZoom(zoom);
    }
    void StartFadeCanvas(bool check) override {
        Record(std::string("StartFadeCanvas:") + (check ? "hide" : "show"));
        Manager::StartFadeCanvas(check);
    }
    void OpenInventory() override { Record("OpenInventory"); }
    void OpenLittleGuyMenu() override { Record("OpenLittleGuyMenu"); }
    void OpenShopMenu() override { Record("OpenShopMenu"); }
    void OpenAnimalMenu() override { Record("OpenAnimalMenu"); }
    void Settings_CloseJournal() override { Record("Settings_CloseJournal"); }
    void CloseOtherMenus(const std::string& menuToOpen) override { Record("CloseOtherMenus:" + menuToOpen); }
    void CheckMenu() override { Record("CheckMenu"); }
    void ScrollViaMouse(float scrollDelta) override { Record("ScrollViaMouse:" + engine::ToText(scrollDelta)); }
    void OnOrientationChanged(engine::ScreenOrientation o) override {
        Record("OnOrientationChanged:" + engine::ToText(static_cast<int>(o)));
    }
    void CheckBuildMode() override { Record("CheckBuildMode"); }
    void CheckDestructionMode() override { Record("CheckDestructionMode"); }
    void DestructionModeButton() override { Record("DestructionModeButton"); }
    void SortingVisible() override { Record("SortingVisible"); }
    void AreaPlantButton_Internal() override { Record("AreaPlantButton_Internal"); }
    void Enable_AxeTool() override { Record("Enable_AxeTool"); }
    void Enable_SickleTool() override { Record("Enable_SickleTool"); }
    void SetSortingVisibility() override { Record("SetSortingVisibility"); }
    // With the layer the key chose.
    void SetSortingLayerText() override { Record("SetSortingLayerText:" + engine::ToText(sortingGroup)); }
    void GrabPlant(int selectDir) override { Record("GrabPlant:" + engine::ToText(selectDir)); }
    void ChangeAmountToSell(int change) override { Record("ChangeAmountToSell:" + engine::ToText(change)); }
    void ChangeAmountToBuy(int change) override { Record("ChangeAmountToBuy:" + engine::ToText(change)); }
    void internalNameConfirm() override { Record("internalNameConfirm"); }
};
