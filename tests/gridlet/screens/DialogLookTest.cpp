#include <gtest/gtest.h>

#include "fixtures/OffscreenView.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/backend/render/Renderer.h"
#include "gridlet/screens/DialogAssembly.h"
#include "gridlet/screens/PauseDialog.h"
#include "gridlet/screens/RestartConfirmationDialog.h"
#include "gridlet/screens/SettingsDialog.h"

using namespace gridlet;
using engine::backend::Screenshot;

namespace {

/// The dialogs drawn by the real renderer over a stand-in for the game. With
/// GRIDLET_LOOK_PNG=/some/look.png each shot is also written next to that path.
class DialogLook : public fixtures::DialogAssembly {
  protected:
    static constexpr int kWidth = 540;  // half a pixel per layout unit
    static constexpr int kHeight = 960;

    static void SetUpTestSuite() { fixtures::OffscreenView::StartVideo(); }
    static void TearDownTestSuite() { fixtures::OffscreenView::StopVideo(); }

    void SetUp() override {
        view = std::make_unique<fixtures::OffscreenView>(engine, kWidth, kHeight);
        fixtures::AddGameStandIn(*engine.GetScene().FindRoot("Canvas"));
    }
    void TearDown() override { view.reset(); }

    Screenshot Shot(const std::string& name) {
        Screenshot shot = view->Draw();
        if (const char* path = std::getenv("GRIDLET_LOOK_PNG")) {
            std::string base = path;
            if (base.size() > 4 && base.substr(base.size() - 4) == ".png") {
                base.resize(base.size() - 4);
            }
            shot.SavePng(base + "-" + name + ".png");
        }
        return shot;
    }
    /// The colour at the centre of a named object, as drawn.
    engine::backend::render::Rgba At(const screens::ScreenView& dialog, const std::string& name,
                                     const Screenshot& shot, float layoutDx = 0) {
        // The first name is searched below the dialog, the rest is a path below it.
        const std::size_t slash = name.find('/');
        engine::scene::SceneObject* object = dialog.GetObject().FindDeep(name.substr(0, slash));
        if (object != nullptr && slash != std::string::npos) {
            object = object->Find(name.substr(slash + 1));
        }
        EXPECT_NE(object, nullptr) << name;
        if (object == nullptr) {
            return {};
        }
        const engine::Vector2 px = engine.System<engine::ui::Camera>().WorldToScreen(
            object->Transform().WorldRect().center() +
            engine::Vector2{layoutDx / engine::ui::Camera::kLayoutUnitsPerWorldUnit, 0});
        return shot.At(static_cast<int>(px.x), static_cast<int>(px.y));
    }

    std::unique_ptr<fixtures::OffscreenView> view;
};

}  // namespace

TEST_F(DialogLook, SwitchesReadAsOnOrOffAndTheVeilDimsTheGame) {
    const Screenshot before = Shot("game");
    settings->music.SetValue(false);
    auto* pause = Screens().CreateScreen<screens::PauseDialog>(true);
    pause->Install([] {});
    Seconds(1.2f);
    const Screenshot shot = Shot("pause");
    // Sound on: the green track shows beside the knob; music off: the sand one covers it.
    const auto on = At(*pause, "SoundEffectButton/Toggle", shot, -40);
    const auto off = At(*pause, "MusicButton/Toggle", shot, 40);
    EXPECT_GT(on.g, on.r + 30);
    EXPECT_LT(off.g, off.r + 10);
    // Above the card, the game is darker than without the dialog.
    const auto dim = shot.At(kWidth / 2, 20);
    const auto bright = before.At(kWidth / 2, 20);
    EXPECT_LT(dim.r + dim.g + dim.b, bright.r + bright.g + bright.b - 150);
}

TEST_F(DialogLook, SettingsAndConfirmationDrawTheirRowsOnTheCard) {
    auto* dialog = Screens().CreateScreen<screens::SettingsDialog>(true);
    dialog->Install();
    Seconds(1.2f);
    const Screenshot settingsShot = Shot("settings");
    for (const char* row : {"RateUsButton", "FeedbackButton", "ConsentButton"}) {
        const auto p = At(*dialog, row, settingsShot, 300);
        EXPECT_GT(p.r, 200) << row;  // the row's paper, not the dark veil
    }
    Screens().RemoveScreen<screens::SettingsDialog>();
    consent->showOnUi = false;
    Seconds(1.2f);
    Screens().CreateScreen<screens::SettingsDialog>(true)->Install();
    Seconds(1.2f);
    Shot("settings-no-consent");

    Screens().RemoveScreen<screens::SettingsDialog>();
    auto* confirmation = Screens().CreateScreen<screens::RestartConfirmationDialog>(true);
    confirmation->Init([] {}, [] {});
    Seconds(1.2f);
    const Screenshot confirmShot = Shot("confirm");
    const auto restart = At(*confirmation, "RestartButton", confirmShot);
    EXPECT_GT(restart.g, restart.r + 20);  // the green pill
}
