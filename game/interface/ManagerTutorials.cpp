// Manager: the seed hints, the right-click and list hints and the five tool hints.
#include "engine/core/SceneObject.h"
#include "game/farm/Manager.h"
#include "game/interface/Translator.h"

// Shows the first seed hint whose flag is still clear. With both flags set it turns to the list
// hint, unless that one was closed before. The flags are only read here; CloseSeedPopup advances
// them.
void Manager::SeedPopupTutorial() {
    const char* key = nullptr;
    if (!seedTutorialPart1) {
        key = "tutorial.seed.part1";
    } else if (!seedTutorialPart2) {
        key = "tutorial.seed.part2";
    } else {
        if (!saveShowListTut && showListTutorialOb) showListTutorialOb->SetActive(true);
        return;
    }
    // The main text and its shadow must show the same words, so both get the key. It is stored
    // before ReloadKey, which has to work from the new one.
    for (Translator* text : {SeedTutorial_MainText.Get(), SeedTutorial_ShadowText.Get()}) {
        if (!text) continue;
        text->storeBaseKey = key;
        text->ReloadKey();
    }
    if (engine::SceneObject* popup = SeedTutorial_Popup.Get()) popup->SetActive(true);
}

// Each call closes one step: the first sets part 1, the second part 2, and a third returns at
// once.
void Manager::CloseSeedPopup() {
    if (seedTutorialPart1 && seedTutorialPart2) return;
    // Taken before the flags change, because the last line must know which step this call closed.
    const bool firstStep = !seedTutorialPart1;
    if (firstStep) {
        seedTutorialPart1 = true;
    } else {
        seedTutorialPart2 = true;
    }
    SaveSettingsRecord();
    if (engine::SceneObject* popup = SeedTutorial_Popup.Get()) popup->SetActive(false);
    // The next step shows once the held stack has run out.
    if (firstStep && plantToPlant && plantToPlant->amountInStack <= 0) Invoke("SeedPopupTutorial", 0.4f);
}

// Closing the hint marks it seen for good (a second close does not bring it back).
void Manager::RightClickTutorialClose() {
    saveRightClickTut = true;
    if (rightClickTutorialOb) rightClickTutorialOb->SetActive(false);
}

// The flag also stops SeedPopupTutorial from opening this hint again.
void Manager::ShowListTutorialClose() {
    saveShowListTut = true;
    if (showListTutorialOb) showListTutorialOb->SetActive(false);
}

namespace {

// Showing is refused once done is set. Hiding sets done even if the hint never appeared or its
// object is missing, so a hide before the first show suppresses the hint.
void EnableHint(engine::SceneObject* hint, bool& done, bool enable) {
    if (enable && done) return;
    if (hint) hint->SetActive(enable);
    if (!enable) done = true;
}

}  // namespace

// Each tool pairs its hint object with its own flag, so finishing one hint leaves the others able
// to show.
void Manager::Enable_Tutorial_MarkForHarvest(bool enable) { EnableHint(tut_MarkForHarvestOb.Get(), tutorial_markForHarvestDone, enable); }
void Manager::Enable_Tutorial_SickleHarvest(bool enable) { EnableHint(tut_SickleHarvestOb.Get(), tutorial_sickleHarvestDone, enable); }
void Manager::Enable_Tutorial_AxeExpand(bool enable) { EnableHint(tut_AxeExpandOb.Get(), tutorial_axeExpandDone, enable); }
void Manager::Enable_Tutorial_BuildMove(bool enable) { EnableHint(tut_BuildMoveOb.Get(), tutorial_buildMoveDone, enable); }
void Manager::Enable_Tutorial_BuildDestruction(bool enable) {
    EnableHint(tut_BuildDestructionOb.Get(), tutorial_buildDestructionDone, enable);
}
