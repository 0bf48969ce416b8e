/*
 * Shows the help card above the current screen and takes it away again. HelpCardService owns the
 * state: a key hook set up in Start toggles the card, Open instantiates the template and remembers
 * the copy in _open, and Close moves that copy to _closing while a spawned task slides it out and
 * destroys it. Cards are held through weak references, so one destroyed elsewhere simply reads as
 * absent. Start comes before any key works, and after Dispose neither Start nor Open does
 * anything.
 */
#include "gridlet/screens/HelpCard.h"

#include <stdexcept>
#include <utility>

#include "engine/app/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "gridlet/common/Translate.h"
#include "gridlet/screens/AnimationController.h"

namespace gridlet::screens {

using engine::app::Key;
using engine::app::PadButton;

// The values fill HelpCardTexts by position. Most fields are plain strings, so two swapped entries
// would still compile and merely show under the wrong heading; keep this order in step with the
// struct.
HelpCardTexts HelpCardText() {
    return {
        Tr("How to play"),
        Tr("Drag a shape from the panel onto the board, or choose it with the keys below. It fits "
           "where every block lands on an empty cell. A full row or column clears. A drop scores a "
           "point per block; lines score more, and more again in a streak of moves that clear. "
           "When the three shapes are used up, three new ones come. The holder keeps one shape "
           "for later. The game ends when no shape fits anywhere. It is saved after every move."),
        Tr("Keys"),
        {
            {"1  2  3", Tr("choose a shape")},
            // Translators: the left column names keys as keyboards print them ("Ctrl" is
            // "Strg" on German ones); keep the two spaces between keys.
            {Tr("4  or  H"), Tr("choose the held shape")},
            {Tr("Tab  Shift+Tab"), Tr("next, previous shape")},
            {Tr("arrows"), Tr("move it on the board")},
            {Tr("Enter  or  Space"), Tr("drop it")},
            {"S", Tr("park it in the holder")},
            {Tr("Escape"), Tr("put it back")},
            {Tr("?  or  F2"), Tr("show a move that fits")},
            {"F1", Tr("this card")},
            {"F11", Tr("full screen")},
            {Tr("Ctrl+Q"), Tr("quit")},
        },
        Tr("Controller"),
        {
            // Translators: what a game controller's d-pad, A and B, then X, Y and Back do.
            {"d-pad  A  B", Tr("move, drop, put back")},
            {"X  Y  Back", Tr("park, hint, this card")},
        },
        Tr("Your game, best score and settings are kept in"),
        Tr("F1 or Escape closes this card"),
    };
}

// Checked once here so that Install can use both parts without testing them again.
HelpCard::HelpCard(Parts parts) : _parts(parts) {
    if (parts.closeButton == nullptr || parts.dataDirectoryLabel == nullptr) {
        throw std::invalid_argument(
            "HelpCard needs its close button and the label of the data directory; the template "
            "left one out.");
    }
}

void HelpCard::Install(const std::filesystem::path& dataDirectory, std::function<void()> onClose) {
    _parts.dataDirectoryLabel->SetText(dataDirectory.string());
    _onClose = _parts.closeButton->OnClick().Connect(std::move(onClose));
}

// Drops the connection to the close button, so a disabled card can no longer call back into the
// service.
void HelpCard::OnDisable() {
    _onClose.Reset();
}

HelpCardService::HelpCardService(const HelpCardSetup& setup) : _setup(setup) {
    if (!_setup.card.IsValid() || !_setup.card.RootIs<HelpCard>()) {
        throw std::invalid_argument(
            "HelpCardService needs a template made with Template::Make<HelpCard>.");
    }
}

HelpCardService::~HelpCardService() {
    Dispose();
}

void HelpCardService::Start() {
    // A second Start keeps the existing hook, since two hooks would toggle the card twice for one
    // press and leave it as it was.
    if (_hook || _work.Ended()) {
        return;
    }
    engine::core::Engine& current = engine::core::Engine::Current();
    auto& input = current.System<engine::app::Input>();
    // Added before any game screen's key hooks (the application scope starts first), so with
    // the card open Escape closes it and nothing else.
    _hook = current.ConnectHook(
        engine::core::Phase::Input, engine::app::order::kKeyInput, [this, &input] {
            // A controller's Back (Select, View) is its F1, its B the Escape.
            if (input.GetKeyDown(Key::F1) || input.GetPadDown(PadButton::Back)) {
                // Both inputs are consumed whichever one was pressed, so F1 and Back arriving in
                // the same frame count as a single toggle and no later reader sees the other.
                input.ConsumeKeyDown(Key::F1);
                input.ConsumePadDown(PadButton::Back);
                Toggle();
            } else if (IsOpen() &&
                       (input.GetKeyDown(Key::Escape) || input.GetPadDown(PadButton::B))) {
                input.ConsumeKeyDown(Key::Escape);
                input.ConsumePadDown(PadButton::B);
                Close();
            }
            // Asked after the toggle, so the frame that opens the card already swallows these
            // presses, while the frame that closes it leaves them to the screen below.
            if (IsOpen()) {
                // No pause, drop or Play behind the card.
                input.ConsumePadDown(PadButton::Start);
                input.ConsumePadDown(PadButton::A);
                input.ConsumeKeyDown(Key::Enter);
                input.ConsumeKeyDown(Key::Space);
            }
        });
}

void HelpCardService::Dispose() {
    // The hook goes first so that no key can open a card during teardown, and the slides end
    // before their cards are destroyed. The destructor calls Dispose again; by then both exchanges
    // have left nothing behind, and the second run has no cards to destroy.
    _hook.Reset();
    _work.End();
    // The open card joins the sliding ones so that one loop handles them all. If no card was open
    // this adds an empty reference, which the loop skips.
    _closing.push_back(std::exchange(_open, {}));
    for (const auto& card : std::exchange(_closing, {})) {
        if (HelpCard* alive = card.Get()) {
            alive->GetScene().Destroy(&alive->GetObject());
        }
    }
}

void HelpCardService::Toggle() {
    if (IsOpen()) {
        Close();
    } else {
        Open();
    }
}

void HelpCardService::Open() {
    engine::scene::SceneObject* parent = _setup.parent.Get();
    // Keeps to one open card at a time. A canvas that is already gone, or a service that has been
    // disposed, makes this a quiet no-op.
    if (IsOpen() || parent == nullptr || _work.Ended()) {
        return;
    }
    HelpCard* card = _setup.card.Instantiate<HelpCard>(parent->GetScene(), parent);
    _open = card;
    // A card that is already sliding out closes nothing more.
    card->Install(_setup.dataDirectory, [this, self = engine::scene::Weak<HelpCard>(card)] {
        if (self && _open.Get() == self.Get()) {
            Close();
        }
    });
    AnimationController().TryPerformOpenAnimation(card->GetObject());
}

void HelpCardService::Close() {
    HelpCard* card = _open.Get();
    if (card == nullptr) {
        return;
    }
    // Cleared before the slide starts, so IsOpen is false at once: keys return to the screen
    // below, and F1 during the slide opens a fresh card.
    _open = nullptr;
    // References to cards whose slide has finished are swept out here, which keeps the list from
    // growing with every opening.
    std::erase_if(_closing, [](const auto& closing) { return closing.Expired(); });
    _closing.emplace_back(card);
    _work.Spawn(CloseAsync(engine::scene::Weak<HelpCard>(card)));
}

engine::async::Task<> HelpCardService::CloseAsync(engine::scene::Weak<HelpCard> card) {
    if (HelpCard* alive = card.Get()) {
        co_await AnimationController().TryPerformCloseAnimation(alive->GetObject());
    }
    // Looked up again because the card may have been destroyed during the wait, for example
    // together with its scene.
    if (HelpCard* alive = card.Get()) {
        alive->GetScene().Destroy(&alive->GetObject());
    }
}

}  // namespace gridlet::screens
