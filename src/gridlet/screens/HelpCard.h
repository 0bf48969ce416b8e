#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/async/ScopeWork.h"
#include "engine/core/Engine.h"
#include "engine/core/Subscription.h"
#include "engine/di/EntryPoints.h"
#include "engine/scene/Component.h"
#include "engine/scene/Part.h"
#include "engine/scene/Template.h"
#include "engine/scene/Weak.h"

namespace engine::ui {
class Button;
class TextLabel;
}  // namespace engine::ui

namespace gridlet::screens {

/// Every text of the help card, in one place.
struct HelpCardTexts {
    struct KeyRow {
        std::string keys;
        std::string action;
    };
    std::string title;
    std::string rules;
    std::string keysTitle;
    std::vector<KeyRow> keys;
    std::string padTitle;
    /// A game controller's buttons, in the same two columns.
    std::vector<KeyRow> pad;
    /// Followed by the data directory, on a line of its own.
    std::string dataLine;
    std::string closeLine;
};
HelpCardTexts HelpCardText();

/// The card itself: the rules in short, the keys, where the game keeps its files, and a close
/// button. It sits on the root of its template, beside its slide animation.
class HelpCard final : public engine::scene::Component {
  public:
    struct Parts {
        engine::scene::Part<engine::ui::Button> closeButton;
        engine::scene::Part<engine::ui::TextLabel> dataDirectoryLabel;
    };
    explicit HelpCard(Parts parts);

    /// Right after the copy is made; `onClose` runs when the close button is pressed.
    void Install(const std::filesystem::path& dataDirectory, std::function<void()> onClose);

  protected:
    void OnDisable() override;

  private:
    Parts _parts;
    engine::core::Subscription _onClose;
};

/// What the start scene gives the help card service: the card's template (made with
/// Template::Make<HelpCard>), the node its copies go under (the canvas), and the data
/// directory the card names.
struct HelpCardSetup {
    engine::scene::Template card;
    engine::scene::Weak<engine::scene::SceneObject> parent;
    std::filesystem::path dataDirectory;
};

/// F1 (a controller's Back) opens the help card over whatever shows, and F1, Escape (B) or its
/// close button closes it.
/// The card is no screen of the screen service: it does not become the current screen, so the
/// banner, the leaves and the analytics placement stay with the screen below, and a screen
/// that opens later (the game-over screen, say) comes up under it. It draws above every screen
/// and takes every press while it is open. While the card is open Escape closes it and is not
/// also "back"; the game screen's keys wait (IsOpen is part of their focus).
///
/// A closing card slides out on its own: F1 during that slide opens a new one at once.
class HelpCardService final : public engine::di::IStartable, public engine::di::IDisposable {
  public:
    /// Above every screen and dialog (and the tutorials' raised pieces), below the desktop's
    /// ad placeholder strip.
    static constexpr int SORTING_ORDER = 500;

    explicit HelpCardService(const HelpCardSetup& setup);
    ~HelpCardService() override;
    HelpCardService(const HelpCardService&) = delete;
    HelpCardService& operator=(const HelpCardService&) = delete;

    void Start() override;
    /// Ends the closing slides and destroys every card.
    void Dispose() override;

    void Open();
    void Close();
    void Toggle();
    /// A card is showing and not closing.
    bool IsOpen() const { return _open.Get() != nullptr; }
    /// The open card, or null.
    HelpCard* OpenCard() const { return _open.Get(); }

  private:
    static engine::async::Task<> CloseAsync(engine::scene::Weak<HelpCard> card);

    HelpCardSetup _setup;
    engine::scene::Weak<HelpCard> _open;
    // Cards sliding out; destroyed at once when the service ends.
    std::vector<engine::scene::Weak<HelpCard>> _closing;
    engine::async::ScopeWork _work;
    engine::core::Subscription _hook;
};

}  // namespace gridlet::screens
