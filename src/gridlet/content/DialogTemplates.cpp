/*
 * Builds the object trees of the debug, pause, settings and restart dialogs, and of the debug
 * toast. The dialogs share one skeleton: a stretched root holds a veil and a content layer, the
 * layer holds a card, and the card stacks its header and rows in a column. Helpers add the rows
 * and hand back buttons and toggles, by return value or through reference parameters. The root
 * then gets the animation component and the dialog's own component, which take those pointers, so
 * the widgets have to be built first.
 */
#include "gridlet/content/DialogTemplates.h"

#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "gridlet/common/Translate.h"
#include "gridlet/content/Art.h"
#include "gridlet/content/Build.h"
#include "gridlet/content/DialogArt.h"
#include "gridlet/content/ScreenTemplates.h"
#include "gridlet/content/ThemeArt.h"
#include "gridlet/debug/DebugDialog.h"
#include "gridlet/debug/DebugToast.h"
#include "gridlet/debug/SettingsScreenTitleObserver.h"
#include "gridlet/platform/ToggleController.h"
#include "gridlet/screens/DialogAnimation.h"
#include "gridlet/screens/PauseDialog.h"
#include "gridlet/screens/RestartConfirmationDialog.h"
#include "gridlet/screens/SettingsDialog.h"

namespace gridlet::content {

using engine::scene::SceneObject;
using engine::scene::Template;
using engine::ui::TextAnchor;

namespace {

constexpr float kCardWidth = 860;
// Leaves 50 on either side of the card for headers and rows.
constexpr float kInnerWidth = 760;
constexpr float kRowSlotHeight = 150;  // the row's face and the gap below it
// Centred in a 150 slot, a face of 128 leaves 11 above and below, so neighbouring faces in a list
// are 22 apart.
constexpr float kRowHeight = 128;

engine::Color Ink() {
    return build::Hex(kInkHex);
}

// The dimming veil that also takes every press meant for what lies below the dialog.
engine::ui::Image* AddVeil(SceneObject& root) {
    // With no sprite the image is a plain tinted rectangle. The final true is what makes it take
    // presses, because AddImage leaves raycasts off by default.
    return build::AddImage(*build::Fill(root, "Background"), nullptr, build::Hex("#25301f", 0.55f),
                           true);
}

// The paper card: the layout root, a column that fits its height to its rows at the first frame.
SceneObject* AddCard(SceneObject& content, float height) {
    // The offset of 40 puts the card a little above the centre of the screen.
    SceneObject* card = build::Child(content, "Dialog", {kCardWidth, height}, {0, 40});
    build::AddSlicedImage(*card, art::Card());
    auto* column = card->AddComponent<engine::ui::VerticalLayoutGroup>();
    column->SetPadding({0, 0, 44, 56});
    column->SetSpacing(18);
    column->SetChildAlignment(TextAnchor::UpperCenter);
    return card;
}

// Makes a child and puts a label on it. The size is the rectangle the text is aligned in, and also
// the limit that FitLine shrinks it to.
engine::ui::TextLabel* AddText(SceneObject& parent, const std::string& name, engine::Vector2 size,
                               engine::Vector2 position, const std::string& text, float fontSize,
                               engine::Color color,
                               TextAnchor alignment = TextAnchor::MiddleCenter) {
    return build::AddLabel(*build::Child(parent, name, size, position), text, fontSize, color,
                           alignment);
}

// The title row; the close cross at its right end when asked.
SceneObject* AddHeader(SceneObject& card, const std::string& title, engine::ui::Button** close) {
    SceneObject* header = build::Child(card, "Header", {kInnerWidth, 130});
    // The title is 520 wide, so it ends 260 from the centre. The close button, 104 wide and
    // centred at 380 - 46 = 334, starts at 282, which keeps a long translation clear of the cross.
    build::FitLine(AddText(*header, "Title", {520, 130}, {}, title, 92, Ink()));
    // A null pointer means the dialog has no cross; otherwise the new button is written to the
    // caller's variable.
    if (close != nullptr) {
        *close = build::AddButton(*header, "CloseButton", {104, 104}, {kInnerWidth / 2 - 46, 8},
                                  art::RoundButton("button-wood", kWoodHex, kWoodEdgeHex),
                                  art::CloseIcon(), 58);
    }
    return header;
}

// A pill with an icon before its label.
engine::ui::Button* AddPill(SceneObject& parent, const std::string& name, engine::Vector2 size,
                            bool green, SpritePtr icon, const std::string& text, float fontSize) {
    // No icon is passed to AddButton, which would centre it on the face; the icon and label are
    // laid out side by side below.
    auto* button =
        build::AddButton(parent, name, size, {},
                         green ? art::ButtonFace("button-green", kGreenHex, kGreenEdgeHex)
                               : art::ButtonFace("button-face-wood", kWoodHex, kWoodEdgeHex));
    // The icon, a gap of 20 and the text together take the pill's width less 30, so 15 stays free
    // at either end. For a 580 by 170 pill the icon is 71.4 and the text 458.6; the pair starts at
    // -275 and ends at 275. The text box has to stay positive, so a pill must be wider than its
    // icon plus 50.
    const float iconSize = size.y * 0.42f;
    const float textWidth = size.x - iconSize - 50;
    const float left = -(iconSize + 20 + textWidth) / 2;
    build::AddImage(
        *build::Child(button->GetObject(), "Icon", {iconSize, iconSize}, {left + iconSize / 2, 6}),
        std::move(icon));
    build::FitLine(AddText(button->GetObject(), "Label", {textWidth, size.y * 0.7f},
                           {left + iconSize + 20 + textWidth / 2, 6}, text, fontSize,
                           build::Hex("#ffffff")));
    return button;
}

// One slot of a list: a pressable paper row with an icon and a label. Returns the slot.
SceneObject* AddRow(SceneObject& list, const std::string& slotName, const std::string& buttonName,
                    SpritePtr icon, const std::string& text, engine::ui::Button*& button,
                    float labelWidth = kInnerWidth - 180) {
    // The slot, not the face, is what the list stacks. It carries the gap between rows, and
    // returning it lets a caller treat the row and its gap as one.
    SceneObject* slot = build::Child(list, slotName, {kInnerWidth, kRowSlotHeight});
    // The button is handed back through the reference parameter, since the return value is already
    // used for the slot.
    button = build::AddButton(*slot, buttonName, {kInnerWidth, kRowHeight}, {},
                              art::RoundedPanel("dialog-row", "#f3e6c9", "#e3cfa6", 3, 40));
    SceneObject& row = button->GetObject();
    build::AddImage(*build::Child(row, "Icon", {78, 78}, {-kInnerWidth / 2 + 74, 0}),
                    std::move(icon));
    // The label is placed by its centre, so half its width is added to a fixed left edge of -380 +
    // 140 = -240. The edge stays put for any width: the default of 580 ends at 340, and a switch
    // row's 420 ends at 180.
    build::FitLine(AddText(row, "Label", {labelWidth, 90},
                           {-kInnerWidth / 2 + 140 + labelWidth / 2, 0}, text, 60, Ink(),
                           TextAnchor::MiddleLeft));
    return slot;
}

// A row that switches a setting: the switch reads as on (green, knob right) or off (sand,
// knob left) from across the room.
SceneObject* AddSwitchRow(SceneObject& list, const std::string& slotName,
                          const std::string& buttonName, SpritePtr icon, const std::string& text,
                          engine::ui::Button*& button, platform::ToggleController*& toggle) {
    // The label stops short of the switch.
    SceneObject* slot = AddRow(list, slotName, buttonName, std::move(icon), text, button, 420);
    // The track is centred at 380 - 104 = 276 and 136 wide, so it runs from 208 to 344 and begins
    // 28 after the label's end at 180.
    SceneObject* track =
        build::Child(button->GetObject(), "Toggle", {136, 80}, {kInnerWidth / 2 - 104, 0});
    build::AddSlicedImage(*build::Fill(*track, "BackgroundOn"),
                          art::SwitchTrack("switch-on", kGreenHex));
    // Off has the same size as the on track and is the one whose image is kept, because the
    // controller below takes it as an argument.
    auto* off = build::AddSlicedImage(*build::Fill(*track, "BackgroundOff"),
                                      art::SwitchTrack("switch-off", "#cdbd9d"));
    // A knob of 72 in a track of 80 leaves 4 above and below. It is created in the middle, with 32
    // of room to either side.
    SceneObject* knob = build::Child(*track, "Circle", {72, 72});
    build::AddImage(*knob, art::SwitchKnob());
    // The controller sits on the track, while the press is caught by the whole row's button, so
    // the caller needs both pointers to wire up a switch.
    toggle = track->AddComponent<platform::ToggleController>(off, &knob->Transform());
    return slot;
}

// A line between two slots that takes no height of its own, so that hiding it changes nothing
// of the list's length.
SceneObject* AddSeparator(SceneObject& list, const std::string& name) {
    SceneObject* separator = build::Child(list, name, {kInnerWidth, 0});
    // The 4-unit line is centred on its zero-height parent, so it reaches 2 into the slots above
    // and below and falls within the 11 left free there. A radius of 2 is half its height, which
    // rounds the ends.
    build::AddImage(*build::Child(*separator, "Line", {kInnerWidth - 80, 4}), nullptr,
                    build::Hex("#e3d3b3"))
        ->SetCornerRadius(2);
    return separator;
}

SceneObject* AddList(SceneObject& card, int rows) {
    // The row count has to match the slots added afterwards, because the height is fixed here: 3
    // rows give 450 and 5 give 750. Separators have no height and are not counted.
    SceneObject* list = build::Child(card, "GroupContainer", {kInnerWidth, rows * kRowSlotHeight});
    list->AddComponent<engine::ui::VerticalLayoutGroup>()->SetChildAlignment(
        TextAnchor::UpperCenter);
    return list;
}

// A tool button: a plain wooden pill with its action written on it.
engine::ui::Button* AddToolButton(SceneObject& parent, const std::string& name,
                                  engine::Vector2 size, engine::Vector2 position,
                                  const std::string& text, float fontSize) {
    auto* button = build::AddButton(parent, name, size, position,
                                    art::ButtonFace("button-face-wood", kWoodHex, kWoodEdgeHex));
    // The label is 40 narrower than the button, so 20 stays free on either side and the text
    // shrinks before it reaches the rim.
    build::FitLine(AddText(button->GetObject(), "Label", {size.x - 40, size.y * 0.7f}, {0, 6}, text,
                           fontSize, build::Hex("#ffffff")));
    return button;
}

}  // namespace

// The rows sit directly on the card instead of in a list, so the card's spacing of 18 adds to the
// gap inside the slots. The texts are plain literals and do not go through Tr.
Template DebugDialogTemplate() {
    return Template::Make<debug::DebugDialog>("DebugDialog", [](SceneObject& root) {
        root.Transform().Stretch();
        engine::ui::Image* background = AddVeil(root);
        SceneObject* content = build::Fill(root, "Content");
        SceneObject* card = AddCard(*content, 880);
        engine::ui::Button* close = nullptr;
        AddHeader(*card, "Debug", &close);
        // Wraps a tool button in a slot of row height, since the card's column places its direct
        // children. The slot's name is derived from the button's, which keeps the two apart in the
        // tree.
        auto row = [&](const std::string& name, const std::string& text) {
            SceneObject* slot = build::Child(*card, name + "Slot", {kInnerWidth, kRowSlotHeight});
            return AddToolButton(*slot, name, {kInnerWidth, kRowHeight}, {}, text, 46);
        };
        auto* gameOver = row("ShowGameOverScreen", "Game over: 1220 of 2450");
        auto* record = row("ShowGameOverBestScreen", "New record: 2890 over 2450");
        auto* flow = row("StartGameOverFlow", "Play a game that ends in 2 s");
        auto* banner = row("ShowNewBestAlert", "Show the new best banner");
        root.AddComponent<screens::DialogAnimationComponent>(background, &content->Transform());
        // The parts are matched by position and all five are button pointers, so a swapped pair
        // would compile and wire the wrong action.
        root.AddComponent<debug::DebugDialog>(
            debug::DebugDialog::Parts{close, gameOver, record, flow, banner});
    });
}

// Builds straight into the given canvas instead of returning a template. The toast hangs from the
// middle of the top edge: with its centre 150 below and a height of 220, it covers 40 to 260 below
// the edge.
SceneObject* BuildDebugToast(SceneObject& canvas) {
    SceneObject* toast =
        build::Child(canvas, DEBUG_TOAST_OBJECT, {1000, 220}, {0, -150}, {0.5f, 1});
    // Raycasts are on for the card itself, so a press between the buttons stops at the toast and
    // does not reach what lies beneath.
    build::AddSlicedImage(*toast, art::Card(), {1, 1, 1, 1}, true);
    AddText(*toast, "Title", {300, 60}, {-330, 60}, "Debug tools", 40, build::Hex("#9a8468"));
    // The buttons are placed by hand inside the width of 1000: Close covers -470 to -270, the next
    // -245 to 85 and the last 115 to 445. A wider button needs its neighbours moved.
    auto* close = AddToolButton(*toast, "CloseButton", {200, 100}, {-370, -30}, "Close", 40);
    auto* redist = AddToolButton(*toast, "RedistButton", {330, 100}, {-80, -30}, "Native info", 40);
    auto* gamePlay =
        AddToolButton(*toast, "GamePlayButton", {330, 100}, {280, -30}, "Debug dialog", 40);
    // The order here differs from the order of creation: the debug dialog's button comes before
    // the native info one. The toast object is passed as well, so the component has a handle on
    // the whole panel.
    toast->AddComponent<debug::DebugToast>(
        debug::DebugToast::Parts{close, gamePlay, redist, toast});
    // The toast starts hidden, and this comes last, after the tree and its component are complete.
    // The returned object has to be activated before it shows.
    toast->SetActive(false);
    return toast;
}

// Two switch rows and the hint row fill the three-row list, and the two pills follow directly in
// the card's column. Texts are translated while the builder runs.
Template PauseDialogTemplate() {
    return Template::Make<screens::PauseDialog>("PauseDialog", [](SceneObject& root) {
        root.Transform().Stretch();
        engine::ui::Image* background = AddVeil(root);
        SceneObject* content = build::Fill(root, "Content");
        // The extra row height is room for one list row, so the starting height should change
        // along with the number of rows.
        SceneObject* card = AddCard(*content, 940 + kRowSlotHeight);
        engine::ui::Button* close = nullptr;
        AddHeader(*card, Tr("Paused"), &close);
        SceneObject* list = AddList(*card, 3);
        // These start out null and are filled through the row helpers' reference parameters, so
        // the rows have to be added before the parts are collected below.
        engine::ui::Button* sound = nullptr;
        engine::ui::Button* music = nullptr;
        platform::ToggleController* soundToggle = nullptr;
        platform::ToggleController* musicToggle = nullptr;
        AddSwitchRow(*list, "SoundEffectItem", "SoundEffectButton", art::SoundIcon(), Tr("Sound"),
                     sound, soundToggle);
        AddSwitchRow(*list, "MusicItem", "MusicButton", art::MusicIcon(), Tr("Music"), music,
                     musicToggle);
        engine::ui::Button* hint = nullptr;
        AddRow(*list, "HintItem", "HintButton", art::HintIcon(), Tr("Hint"), hint);
        auto* resume =
            AddPill(*card, "ContinueButton", {580, 170}, true, art::PlayIcon(), Tr("Continue"), 78);
        auto* restart = AddPill(*card, "RestartButton", {580, 150}, false, art::RestartIcon(),
                                Tr("Restart"), 70);
        root.AddComponent<screens::DialogAnimationComponent>(background, &content->Transform());
        // Positional again: sound and music come as a pair of buttons and then a pair of toggles,
        // and exchanging the two within a pair would still compile.
        root.AddComponent<screens::PauseDialog>(
            screens::PauseDialog::Parts{&card->Transform(), sound, music, soundToggle, musicToggle,
                                        close, resume, restart, hint});
    });
}

Template SettingsDialogTemplate() {
    return Template::Make<screens::SettingsDialog>("SettingsDialog", [](SceneObject& root) {
        root.Transform().Stretch();
        engine::ui::Image* background = AddVeil(root);
        SceneObject* content = build::Fill(root, "Content");
        SceneObject* card = AddCard(*content, 1000);
        engine::ui::Button* close = nullptr;
        SceneObject* header = AddHeader(*card, Tr("Settings"), &close);
        // The hidden debug entry counts clicks on the title.
        SceneObject* title = header->Find("Title");
        // AddLabel switches raycasts off, so without this the title would get no clicks. The
        // lookup relies on the name AddHeader gives the label and has to change together with it.
        title->GetComponent<engine::ui::TextLabel>()->SetRaycastTarget(true);
        title->AddComponent<engine::ui::Button>();
        title->AddComponent<debug::SettingsScreenTitleObserver>();

        // Five slots: sound, music, rating, feedback and privacy. The two separators are left out
        // of the count.
        SceneObject* list = AddList(*card, 5);
        engine::ui::Button* sound = nullptr;
        engine::ui::Button* music = nullptr;
        engine::ui::Button* rate = nullptr;
        engine::ui::Button* feedback = nullptr;
        engine::ui::Button* consent = nullptr;
        platform::ToggleController* soundToggle = nullptr;
        platform::ToggleController* musicToggle = nullptr;
        AddSwitchRow(*list, "SoundEffectItem", "SoundEffectButton", art::SoundIcon(), Tr("Sound"),
                     sound, soundToggle);
        AddSwitchRow(*list, "MusicItem", "MusicButton", art::MusicIcon(), Tr("Music"), music,
                     musicToggle);
        AddSeparator(*list, "Separator");
        AddRow(*list, "RateUsItem", "RateUsButton", art::StarIcon(), Tr("Rate us"), rate);
        AddRow(*list, "FeedbackItem", "FeedbackButton", art::FeedbackIcon(), Tr("Feedback"),
               feedback);
        // This separator and the privacy row are kept, unlike the other slots, because the dialog
        // component receives their transforms. Of the list's 750, the row accounts for 150 and the
        // separator for nothing.
        SceneObject* separator = AddSeparator(*list, "ConsentItemSeparator");
        SceneObject* consentItem = AddRow(*list, "ConsentItem", "ConsentButton", art::ConsentIcon(),
                                          Tr("Privacy"), consent);

        // The veil and the content layer are passed separately, so the animation can treat the
        // dimming and the card differently.
        root.AddComponent<screens::DialogAnimationComponent>(background, &content->Transform());
        // Eight button and toggle pointers come first and four transforms last: card, privacy row,
        // its separator and the list. The transforms share one type too, so their order matters as
        // much as that of the buttons.
        root.AddComponent<screens::SettingsDialog>(screens::SettingsDialog::Parts{
            sound, music, soundToggle, musicToggle, close, rate, feedback, consent,
            &card->Transform(), &consentItem->Transform(), &separator->Transform(),
            &list->Transform()});
    });
}

Template RestartConfirmationDialogTemplate() {
    return Template::Make<screens::RestartConfirmationDialog>(
        "RestartConfirmationDialog", [](SceneObject& root) {
            root.Transform().Stretch();
            engine::ui::Image* background = AddVeil(root);
            SceneObject* content = build::Fill(root, "Content");
            SceneObject* card = AddCard(*content, 600);
            // No cross is asked for here; the Cancel pill is the button that carries the name
            // CloseButton.
            AddHeader(*card, Tr("Restart?"), nullptr);
            // The message holds a line break of its own, so only shrinking is turned on. FitLine
            // would also switch off wrapping, which a long translation may need.
            AddText(*card, "Message", {kInnerWidth, 170}, {},
                    Tr("Start a new game?\nThis one will be lost."), 56, build::Hex("#9a8468"))
                ->SetShrinkToFit(true);
            SceneObject* buttons = build::Child(*card, "Buttons", {kInnerWidth, 160});
            // AddPill centres the pill in its parent and takes no position, so a slot sets the
            // place of each one. Centres at -190 and 190 with a width of 350 leave 30 between the
            // pills and 15 to the inner edge.
            SceneObject* cancelSlot = build::Child(*buttons, "CancelSlot", {350, 150}, {-190, 0});
            SceneObject* restartSlot = build::Child(*buttons, "RestartSlot", {350, 150}, {190, 0});
            auto* cancel = AddPill(*cancelSlot, "CloseButton", {350, 150}, false, art::CloseIcon(),
                                   Tr("Cancel"), 58);
            auto* restart = AddPill(*restartSlot, "RestartButton", {350, 150}, true,
                                    art::RestartIcon(), Tr("Restart"), 58);
            root.AddComponent<screens::DialogAnimationComponent>(background, &content->Transform());
            // Cancel goes first and restart second; both are button pointers, so the compiler
            // would not notice an exchange.
            root.AddComponent<screens::RestartConfirmationDialog>(cancel, restart);
        });
}

}  // namespace gridlet::content
