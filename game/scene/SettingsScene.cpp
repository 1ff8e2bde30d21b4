/*
 * Fills the settings panel and the controls list with widgets and ties them to the objects that
 * act on them. Small helpers make pictures, labels, check boxes, sliders and arrows; the builders
 * place these and store references to them in the Manager, the AudioManager or the save service's
 * hot keys. From then on a click or drag runs a Manager operation given by its name, or a
 * KeyBoardRebind one for a shortcut's key plate. BuildSettingsScene runs the builders in order.
 * The objects they look up have to exist by then, because what depends on an absent one is left
 * out.
 */
#include "game/scene/SettingsScene.h"

#include <cctype>
#include <limits>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/text/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "game/farm/Manager.h"
#include "game/interface/ButtonHover.h"
#include "game/interface/KeyBoardRebind.h"
#include "game/interface/KeyID.h"
#include "game/interface/Translator.h"
#include "game/save/SaveManager.h"
#include "game/scene/FarmScene.h"
#include "game/world/AudioManager.h"

using engine::Ref;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

namespace {

const engine::Color kInk(0.12f, 0.09f, 0.15f, 1.0f);
constexpr float kLabelSize = 26.0f;

// The cast is unchecked, so the component must sit on an object whose transform is a
// RectTransform, as the ones made through UiRect do.
RectTransform& Rect(engine::Component& c) { return static_cast<RectTransform&>(c.transform()); }

engine::Image& Picture(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size, const std::string& sprite) {
    auto& image = UiRect(parent, name, at, size).object().AddComponent<engine::Image>();
    image.SetSprite(SpriteNamed(sprite));
    return image;
}

// A label; with a key, its text is that key's translation.
engine::RichText& Text(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size, const char* key, float fontSize,
                       engine::TextAlignment alignment = engine::TextAlignment::Left) {
    engine::RichText& text = UiText(parent, name, at, size, fontSize, kInk, alignment);
    // Without a key no Translator is added and the caller sets the text, as the frame rate and the
    // shortcut plates do.
    if (key) text.object().AddComponent<Translator>().storeBaseKey = key;
    return text;
}

// A check box calling one Manager operation (with the argument, when one is given), with its
// label to the right.
engine::Image& CheckBox(SceneObject& parent, const std::string& name, Vec2 at, const char* key, Manager& m, const char* op,
                        int argument = -1) {
    engine::Image& box = Picture(parent, name, at, Vec2(44, 44), "ui_focusBox_0");
    auto& button = box.object().AddComponent<engine::Button>();
    // The default -1 stands for no argument, so only zero and above can be passed: bus 0 is sent
    // as 0, while the vertical sync box calls its operation with none. A negative argument has to
    // be hooked up directly, as ArrowButton does.
    if (argument >= 0) {
        button.onClick.AddPersistentListener(m, op, engine::OperationArg(argument));
    } else {
        button.onClick.AddPersistentListener(m, op);
    }
    if (key) Text(parent, name + "Label", Vec2(at.x + 200, at.y), Vec2(340, 50), key, kLabelSize);
    return box;
}

// A slider over [lo, hi] in the settings' look, whose changes call one Manager operation.
engine::Slider& SettingsSlider(SceneObject& parent, const std::string& name, Vec2 at, float width, float lo, float hi,
                               Manager& m, const char* op) {
    RectTransform& rect = UiRect(parent, name, at, Vec2(width, 24));
    // Presses anywhere on the groove reach the slider.
    rect.object().AddComponent<engine::Image>().SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    StretchyPicture(rect.object(), "ui_settingsSliderTrack", 12.0f, 0.0f);
    auto& slider = rect.object().AddComponent<engine::Slider>();
    // The range is set before the listener is added at the end, so no change of value during
    // set-up can reach the Manager.
    slider.SetMinValue(lo);
    slider.SetMaxValue(hi);
    RectTransform& area = UiRect(rect.object(), "FillArea", Vec2(0, 0), Vec2(0, 0));
    // The area stretches with the slider and stays 6 units inside each edge: a slider 240 wide and
    // 24 high leaves 228 by 12 for the fill.
    area.SetAnchors(Vec2(0, 0), Vec2(1, 1));
    area.SetOffsetMin(Vec2(6, 6));
    area.SetOffsetMax(Vec2(-6, -6));
    RectTransform& fill = Rect(Picture(area.object(), "Fill", Vec2(0, 0), Vec2(0, 0), "ui_settingsSliderFill"));
    fill.SetSizeDelta(Vec2(0, 0));
    slider.SetFillRect(&fill);
    RectTransform& handle = Rect(Picture(area.object(), "Handle", Vec2(0, 0), Vec2(0, 0), "ui_settingsSliderHandle"));
    handle.SetSizeDelta(Vec2(22, 20));
    slider.SetHandleRect(&handle);
    slider.onValueChanged.AddPersistentListener(m, op);
    return slider;
}

// A picture a button: the whole control calls one Manager operation with the argument.
void ArrowButton(SceneObject& parent, const char* name, Vec2 at, const char* sprite, Manager& m, const char* op, int argument) {
    engine::Image& arrow = Picture(parent, name, at, Vec2(36, 48), sprite);
    arrow.object().AddComponent<engine::Button>().onClick.AddPersistentListener(m, op, engine::OperationArg(argument));
}

// The panel's card, title and way back, behind its rows.
void BuildCard(SceneObject& panel) {
    RectTransform& card = Rect(Picture(panel, "Card", Vec2(0, 0), Vec2(0, 0), "ui_menuCard"));
    // Anchored to the panel's corners with no extra size, the card takes the panel's size whatever
    // that is.
    card.SetAnchors(Vec2(0, 0), Vec2(1, 1));
    card.SetSizeDelta(Vec2(0, 0));
    // The panel can already have children, and the card is made after them; moved to the front of
    // the order, it is drawn beneath them instead of over them.
    card.object().SetAsFirstSibling();
    Text(panel, "SettingsTitle", Vec2(0, 340), Vec2(600, 70), "ui.pause.settings", 44, engine::TextAlignment::Center);
}

void BuildVolumes(SceneObject& rows, Manager& m, AudioManager* audio) {
    // Each row pairs a slider with two AudioManager members, the stored volume and the reference
    // to the slider. They are held as member pointers so that one loop serves all the buses.
    const struct {
        const char* name;
        const char* key;
        const char* op;
        engine::Ref<engine::Slider> AudioManager::*slider;
        float AudioManager::*volume;
    } buses[] = {
        {"Master", "ui.settings.master", "Settings_ChangeMasterVol", &AudioManager::masterSlider, &AudioManager::masterVol},
        {"Music", "ui.settings.music", "Settings_ChangeMusicVol", &AudioManager::musicSlider, &AudioManager::musicVol},
        {"SFX", "ui.settings.sfx", "Settings_ChangeSFXVol", &AudioManager::sfxSlider, &AudioManager::sfxVol},
        {"Weather", "ui.settings.weather", "Settings_ChangeWeatherVol", &AudioManager::weatherSlider, &AudioManager::weatherVol},
    };
    Text(rows, "MuteHeader", Vec2(-20, 280), Vec2(300, 34), "ui.settings.mutebackground", 20, engine::TextAlignment::Center);
    float y = 230.0f;
    int bus = 0;
    for (const auto& b : buses) {
        const std::string name = b.name;
        Text(rows, name + "VolumeLabel", Vec2(-420, y), Vec2(240, 50), b.key, kLabelSize);
        // The lowest value is -80 dB: a slider never writes log 0.
        engine::Slider& slider = SettingsSlider(rows, name + "VolumeSlider", Vec2(-180, y), 240, 0.0001f, 1.0f, m, b.op);
        if (audio) {
            // The stored volume is shown without raising the change event, so building the panel
            // does not call the Manager operation. With no AudioManager the slider is still made,
            // but it keeps its own starting value and is not recorded.
            slider.SetValueWithoutNotify(audio->*b.volume);
            audio->*b.slider = Ref<engine::Slider>(slider);
        }
        // The row number is both the slot in audioMuteButtons and the operation's argument, so the
        // two must stay in step: Music is 1 in both. The array needs a slot for each bus. The box
        // gets no label because the header above the column explains it.
        m.audioMuteButtons[static_cast<std::size_t>(bus)] =
            Ref<engine::Image>(CheckBox(rows, name + "MuteBox", Vec2(-20, y), nullptr, m, "Settings_MuteAudioOnUnfocus", bus));
        ++bus;
        // Rows go down by 70, to 230, 160, 90 and 20, which keeps the last one above the frame
        // rate row at -60.
        y -= 70.0f;
    }
}

void BuildFrameRateAndToggles(SceneObject& rows, Manager& m) {
    SceneObject& fps = UiRect(rows, "FpsSetting", Vec2(-300, -60), Vec2(520, 56)).object();
    m.fpsSetting = Ref<SceneObject>(fps);
    Text(fps, "FpsLabel", Vec2(-120, 0), Vec2(240, 50), "ui.settings.framerate", kLabelSize);
    // The argument is the direction of the step: -1 here, 1 for the arrow on the right.
    ArrowButton(fps, "FpsDown", Vec2(50, 0), "ui_settingsArrowLeft", m, "ChangeFPS", -1);
    m.fpsText = Ref<engine::RichText>(Text(fps, "FpsText", Vec2(120, 0), Vec2(90, 50), nullptr, kLabelSize, engine::TextAlignment::Center));
    // Only a starting text: it is a constant here, not read from a setting.
    m.fpsText->SetText("60");
    ArrowButton(fps, "FpsUp", Vec2(190, 0), "ui_settingsArrowRight", m, "ChangeFPS", 1);

    m.vsyncImage = Ref<engine::Image>(CheckBox(rows, "VsyncBox", Vec2(-520, -130), "ui.settings.vsync", m, "Enable_VSync"));
    m.panCameraImage = Ref<engine::Image>(CheckBox(rows, "EdgePanBox", Vec2(-520, -200), "ui.settings.edgepan", m, "Settings_EnableEdgeScroll"));
}

// The window controls, in the rows a touch build hides (settingsThingsToDisable).
void BuildWindowControls(SceneObject& panel, Manager& m) {
    SceneObject* internal = panel.FindChild("InternalSettings");
    // The rows are looked up, not made here. Without their parent the function ends at once, and
    // the size check at its end does not run either.
    if (!internal) return;
    // Finds a row by name and moves it to its place. A null result means the row is absent; the
    // block that asked for it then skips its control and leaves the matching Manager references as
    // they were.
    const auto row = [&](const char* name, Vec2 at) -> SceneObject* {
        SceneObject* ob = internal->FindChild(name);
        if (!ob) return nullptr;
        static_cast<RectTransform&>(ob->transform()).SetAnchoredPosition(at);
        return ob;
    };
    if (SceneObject* full = row("FullScreenToggle", Vec2(-150, -20))) {
        m.fullscreenCheckBox = Ref<engine::Image>(CheckBox(*full, "FullScreenBox", Vec2(-80, 0), "ui.settings.fullscreen", m, "Settings_EnableFullScreen"));
        engine::Image& mode = Picture(*full, "FullscreenWindowedButton", Vec2(330, 0), Vec2(220, 56), "ui_menuButton");
        mode.object().AddComponent<engine::Button>().onClick.AddPersistentListener(m, "Settings_FullScreenWindowed");
        // What the Manager keeps here is the button's label, a text, and not the button or its
        // picture.
        m.fullscreenWindowedButton = Ref<engine::RichText>(
            Text(mode.object(), "Label", Vec2(0, 0), Vec2(200, 50), "ui.settings.windowmode.fullscreen", 24, engine::TextAlignment::Center));
    }
    if (SceneObject* win = row("WindowedToggle", Vec2(-150, -90))) {
        m.windowedCheckBox = Ref<engine::Image>(CheckBox(*win, "WindowedBox", Vec2(-80, 0), "ui.settings.windowed", m, "Settings_EnableWindowed"));
    }
    if (SceneObject* top = row("TopMostToggle", Vec2(-150, -160))) {
        m.topMostCheckBox = Ref<engine::Image>(CheckBox(*top, "TopMostBox", Vec2(-80, 0), "ui.settings.topmost", m, "Settings_EnableTopMost"));
    }
    if (SceneObject* drag = row("ResolutionDrag", Vec2(0, -250))) {
        // The holder shows while windowed; its row stays hidden where the window cannot follow.
        SceneObject& holder = UiRect(*drag, "WindowedHolder", Vec2(0, 0), Vec2(800, 120)).object();
        m.windowedHolder = Ref<SceneObject>(holder);
        const struct {
            const char* name;
            const char* key;
            const char* op;
            float y;
            engine::Ref<engine::Slider> Manager::*slider;
        } sizes[] = {{"WindowWidth", "ui.settings.windowwidth", "Settings_ChangeWidth", 30, &Manager::windowWidthSlider},
                     {"WindowHeight", "ui.settings.windowheight", "Settings_ChangeHeight", -30, &Manager::windowHeightSlider}};
        for (const auto& s : sizes) {
            const std::string name = s.name;
            Text(holder, name + "Label", Vec2(-250, s.y), Vec2(260, 50), s.key, kLabelSize);
            // s.slider says which Manager field receives the slider, so each size keeps its own.
            // Both sliders run from 0.2 to 1, so neither can be dragged down to zero.
            m.*s.slider = Ref<engine::Slider>(SettingsSlider(holder, name + "Slider", Vec2(130, s.y), 300, 0.2f, 1.0f, m, s.op));
        }
        holder.SetActive(false);
    }
    // Comes last, so that the references above are in place when it runs.
    m.Settings_CheckWindowWidthNHeight();
}

// "ui.controls." + the action's name in lower case.
std::string ControlKey(KeyID id) {
    std::string key = "ui.controls.";
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, and a plain char can be negative. A name such as littleGuy gives
    // ui.controls.littleguy, the form NameSideShortcuts uses.
    for (char c : KeyIDName(id)) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

void BuildControlRows(engine::Scene& scene, Manager& m) {
    RectTransform* list = m.controlsRect.Get();
    SaveManager* save = scene.FindFirst<SaveManager>(true);
    KeyBoardRebind* rebind = scene.FindFirst<KeyBoardRebind>(true);
    // The list and the hot keys are both required; a missing KeyBoardRebind only leaves the plates
    // without buttons.
    if (!list || !save) return;
    constexpr int kPerColumn = 12;
    constexpr float kTop = 280.0f;
    constexpr float kStep = 48.0f;
    int place = 0;
    // A row's label and its key plate (a button for a rebindable action).
    const auto rowAt = [&](const std::string& name, const char* key, bool button) -> engine::RichText& {
        // Places 0 to 11 fill the left column and 12 to 23 the right. Place 13 has remainder 1 and
        // lands at x 200, y 280 - 48 = 232. The grid holds 24 rows: place 24 would get the same
        // spot as place 12.
        const float x = place < kPerColumn ? -200.0f : 200.0f;
        const float y = kTop - kStep * static_cast<float>(place % kPerColumn);
        // Counted only when a row is made, so a skipped shortcut leaves no gap.
        ++place;
        SceneObject& row = UiRect(list->object(), name, Vec2(x, y), Vec2(390, 46)).object();
        Text(row, "Label", Vec2(-80, 0), Vec2(240, 44), key, 20);
        engine::Image& plate = Picture(row, "Key", Vec2(125, 0), Vec2(140, 42), button ? "ui_menuButton" : "ui_menuButtonDark");
        if (!button) plate.SetRaycastTarget(false);
        return Text(plate.object(), "KeyText", Vec2(0, 0), Vec2(132, 38), nullptr, button ? 20.0f : 16.0f,
                    engine::TextAlignment::Center);
    };
    // Walks the enum by number, so the ids from inventory to journal must be consecutive, and an
    // action outside that range gets no row. An id without a hot key is passed over.
    for (int i = static_cast<int>(KeyID::inventory); i <= static_cast<int>(KeyID::journal); ++i) {
        const KeyID id = static_cast<KeyID>(i);
        SaveManager::HotKey* hotKey = save->HotKeyFor(id);
        if (!hotKey) continue;
        const std::string key = ControlKey(id);
        engine::RichText& text = rowAt("Row_" + std::string(KeyIDName(id)), key.c_str(), true);
        text.SetText(KeyBoardRebind::FirstCharToUpperStringCreate(hotKey->KeyName));
        // The hot key keeps its label, so a later change of key can be written to the same text.
        hotKey->textRef = Ref<engine::RichText>(text);
        // rowAt returns the text, whose parent is the plate picture, so the whole plate becomes
        // the button. The id travels as its number i.
        SceneObject* plate = text.object().parent();
        if (rebind && plate) {
            plate->AddComponent<engine::Button>().onClick.AddPersistentListener(*rebind, "StartChangeOfKey", engine::OperationArg(i));
        }
    }
    // The fixed rows: shown, never rebound.
    rowAt("Row_pan", "ui.controls.pan", false).object().AddComponent<Translator>().storeBaseKey = "ui.controls.pankeys";
    // The key text itself is translated here, as in the pan row. rowAt gives that text no
    // Translator, so this does not add a second one.
    rowAt("Row_zoom", "ui.controls.zoom", false).object().AddComponent<Translator>().storeBaseKey = "ui.controls.zoomkeys";
    engine::RichText& adjust = rowAt("Row_adjust", "ui.controls.adjust", false);
    // The adjust key comes from the save service and its label is recorded like the rebindable
    // ones, but its plate has no button.
    adjust.SetText(KeyBoardRebind::FirstCharToUpperStringCreate(save->key_adjustMode.KeyName));
    save->key_adjustMode.textRef = Ref<engine::RichText>(adjust);
    rowAt("Row_save", "ui.controls.save", false).SetText("S");
    rowAt("Row_pause", "ui.controls.pause", false).SetText("Escape");
    // Every row fits the list: there is nothing to scroll.
    m.controlsScrollMax = 0.0f;
    if (engine::Scrollbar* scroll = m.controlScroll.Get()) scroll->object().SetActive(false);
}

// The side buttons name their shortcuts in their hover texts, as the shop's button does, so a
// rebound key shows there at once.
void NameSideShortcuts(Manager& m) {
    const struct {
        engine::Ref<engine::Image> Manager::*button;
        KeyID id;
        const char* key;
    } tabs[] = {{&Manager::inventoryButton, KeyID::inventory, "ui.controls.inventory"},
                {&Manager::littleGuyButton, KeyID::littleGuy, "ui.controls.littleguy"},
                {&Manager::animalButton, KeyID::animal, "ui.controls.animal"}};
    for (const auto& tab : tabs) {
        engine::Image* image = (m.*tab.button).Get();
        // An image that already has a ButtonHover is left alone, so a second run adds no second
        // hover or Translator.
        if (!image || image->object().GetComponent<ButtonHover>()) continue;
        auto& hover = image->object().AddComponent<ButtonHover>();
        // The hover carries the shortcut's id, and it is made first because the Translator stores
        // a reference to it.
        hover.id = tab.id;
        auto& name = image->object().AddComponent<Translator>();
        name.onlyHover = true;
        name.hover = Ref<ButtonHover>(hover);
        name.storeBaseKey = tab.key;
    }
}

}  // namespace

void BuildSettingsScene(engine::Scene& scene, Manager& m) {
    // Without the panel only its own controls are left out; the controls list and the side buttons
    // are still handled below.
    if (RectTransform* settings = m.settingsMenuMain.Get()) {
        SceneObject& panel = settings->object();
        // Opened from the pause, it stands over the pause's backdrop.
        panel.SetSiblingIndex(std::numeric_limits<int>::max());
        BuildCard(panel);
        // A parent without size that shifts the rows together: a label at x -420 in it stands at
        // -390 in the panel.
        SceneObject& rows = UiRect(panel, "SettingsRows", Vec2(30, 0), Vec2(0, 0)).object();
        BuildVolumes(rows, m, scene.FindFirst<AudioManager>(true));
        BuildFrameRateAndToggles(rows, m);
        // Gets the panel and not the rows, because it looks for InternalSettings among the panel's
        // own children.
        BuildWindowControls(panel, m);
        // The panel's way back.
        engine::Image& back = Picture(panel, "BackButton", Vec2(0, -310), Vec2(420, 84), "ui_menuButtonDark");
        back.object().AddComponent<engine::Button>().onClick.AddPersistentListener(m, "Settings_CloseSettings");
        Text(back.object(), "Label", Vec2(0, 0), Vec2(400, 70), "ui.back", 32, engine::TextAlignment::Center);
    }
    BuildControlRows(scene, m);
    NameSideShortcuts(m);
}
