/*
 * Assembles the main screen, the game screen and its top bar, gathers the screens in one list, and
 * builds the start scene they appear in. The start scene returns the node that screens go under;
 * the list supplies the templates for it. The game screen begins as empty containers and
 * components: its spawn manager gets the containers, its prefab provider the templates, and an
 * installer joins both for the lifetime scope. Throughout, the order of children decides what is
 * drawn on top, and a component that takes a pointer to another is added after it.
 */
#include "gridlet/content/ScreenTemplates.h"

#include "gridlet/interaction/DragLayer.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"
#include "gridlet/common/Translate.h"
#include "gridlet/content/BannerTemplates.h"
#include "gridlet/content/BoardTemplates.h"
#include "gridlet/content/BottomBarTemplate.h"
#include "gridlet/content/Build.h"
#include "gridlet/content/CellArt.h"
#include "gridlet/content/DialogTemplates.h"
#include "gridlet/content/GameOverTemplates.h"
#include "gridlet/content/PopupTemplates.h"
#include "gridlet/content/ShapeTable.h"
#include "gridlet/content/ShapeTemplates.h"
#include "gridlet/content/SoundDesign.h"
#include "gridlet/content/ThemeArt.h"
#include "gridlet/content/TutorialTemplates.h"
#include "gridlet/gameplay/CellSpriteProvider.h"
#include "gridlet/gameplay/GameBoardCellSpawner.h"
#include "gridlet/gameplay/ShapeProvider.h"
#include "gridlet/interaction/DragAndDropEngine.h"
#include "gridlet/screens/ActionBar.h"
#include "gridlet/screens/MainScreen.h"
#include "gridlet/screens/RootContainer.h"
#include "gridlet/screens/UniversalGameScreen.h"

namespace gridlet::content {

using engine::scene::SceneObject;
using engine::scene::Template;
using engine::ui::TextAnchor;

namespace {

// Its input is a constexpr string, so it is ready whatever the order in which files are
// initialised.
const engine::Color kInk = build::Hex(kInkHex);

}  // namespace

// The root has the size of the game screen's TopActionBar container, 1040 × 200; change the two
// together. The buttons' inner edges are at x -355 and 355, and the score block takes -300 to 300
// between them.
Template ActionBarTemplate() {
    return Template::Make<screens::UniversalActionBarComponent>("ActionBar", [](SceneObject& root) {
        root.Transform().Place({0.5f, 0.5f}, {1040, 200});
        auto* home = build::AddButton(root, "HomeButton", {150, 150}, {-430, 0},
                                      art::RoundButton("button-wood", kWoodHex, kWoodEdgeHex),
                                      art::HomeIcon(), 80);
        auto* pause = build::AddButton(root, "PauseButton", {150, 150}, {430, 0},
                                       art::RoundButton("button-wood", kWoodHex, kWoodEdgeHex),
                                       art::PauseIcon(), 80);
        SceneObject* scores = build::Child(root, "ScoreComponent", {600, 200});
        SceneObject* best = build::Child(*scores, "Best", {600, 60}, {0, 60});
        // The trophy ends at x -34 + 28 = -6 and the label's box starts at 100 - 100 = 0. The
        // label is left-aligned, so a longer number grows away from the trophy.
        build::AddImage(*build::Child(*best, "Trophy", {56, 56}, {-34, 0}), art::TrophyIcon());
        auto* bestLabel = build::FitNumber(
            build::AddLabel(*build::Child(*best, "ScoreBest", {200, 60}, {100, 0}), "0", 46,
                            build::Hex("#b8862f"), TextAnchor::MiddleLeft));
        auto* scoreLabel =
            build::FitNumber(build::AddLabel(*build::Child(*scores, "Score", {600, 120}, {0, -30}),
                                             "0", 104, kInk, TextAnchor::MiddleCenter));
        scores->AddComponent<screens::ScoreComponent>(scoreLabel, bestLabel);
        root.AddComponent<screens::UniversalActionBarComponent>(home, pause);
    });
}

Template GameScreenTemplate() {
    return Template::Make<screens::UniversalGameScreen>("GameScreen", [](SceneObject& root) {
        root.Transform().Stretch();
        // Anchored to the top edge with its centre 175 below it, the bar takes the strip from 75
        // to 275 under that edge whatever the canvas's height. The board and the bottom bar are
        // placed from the middle instead.
        SceneObject* top = build::Child(root, "TopActionBar", {1040, 200}, {0, -175}, {0.5f, 1});
        SceneObject* board =
            build::Child(root, "BoardContainer", {kBoardSize, kBoardSize}, {0, 150});
        SceneObject* bottom =
            build::Child(root, "BottomActionBar", {kBottomBarWidth, kBottomBarHeight}, {0, -560});
        // Added after the bars and the board but before the drag layer, so the tutorial is drawn
        // over the game and still under a dragged shape.
        SceneObject* tutorial = build::Fill(root, "TutorialContainer");
        // Last: a shape in the player's hand is drawn above every other piece of the game.
        build::Fill(root, "DragLayer")->AddComponent<interaction::DragLayer>();
        auto* spawner =
            root.AddComponent<screens::UniversalGameScreenSpawnManager>(top, board, bottom);
        // The templates follow the order of the spawner's containers: top bar, board, bottom bar.
        auto prefabs = std::make_shared<const screens::UniversalGamePrefabProvider>(
            ActionBarTemplate(), BoardTemplate(), BottomBarTemplate());
        auto* installer =
            root.AddComponent<screens::UniversalGameScreenInstaller>(spawner, prefabs);
        // The scope's creation step comes first: it spawns the pieces and wires everything.
        root.AddComponent<screens::UniversalGameScreenLifetimeScope>(installer);
        root.AddComponent<screens::UniversalGameScreen>();
        root.AddComponent<screens::UniversalGameScreenAnimationController>();
        // These pieces are needed only during play, so they are handed over as templates and have
        // no place in the tree yet. The tutorial container goes to its own provider just below.
        root.AddComponent<screens::GamePlayPrefabProvider>(
            std::vector<Template>{PopupScoreTemplate(), TutorialOverlayTemplate()});
        root.AddComponent<screens::GamePlayContainerProvider>(&tutorial->Transform());
        const auto& sprites = DefaultCellSprites();
        root.AddComponent<gameplay::CellSpriteProvider>(sprites);
        // Shape templates and the spawner's cell template use the same sprite set, so shapes and
        // board match. The weights come from ShapeTable, so a change of weight there needs no edit
        // here.
        root.AddComponent<gameplay::ShapeProvider>(ShapeTemplates(sprites), ShapeGenerationTable());
        root.AddComponent<gameplay::GameBoardCellSpawner>(CellViewTemplate("0-0", sprites.Green));
        root.AddComponent<interaction::DragAndDropEngine>();
    });
}

// Logo, play and settings each sit inside a node that holds their place. The animation controller
// gets the inner transforms, whose rest position is local 0, so it needs no knowledge of the
// layout. The group on MainContent lets all of it fade as one.
Template MainScreenTemplate() {
    return Template::Make<screens::MainScreen>("MainScreen", [](SceneObject& root) {
        root.Transform().Stretch();
        SceneObject* content = build::Fill(root, "MainContent");
        auto* group = content->AddComponent<engine::ui::CanvasGroup>();

        SceneObject* logoNode = build::Child(*content, "LogoNode", {900, 520}, {0, 330});
        SceneObject* logo = build::Fill(*logoNode, "Logo");
        SceneObject* sun = build::Child(*logo, "SunImage", {300, 300}, {250, 120});
        build::AddImage(*sun, art::Sun());
        SceneObject* icon = build::Child(*logo, "IconImage", {360, 220}, {0, 110});
        const auto& sprites = DefaultCellSprites();
        // Offsets from the icon's centre on a grid with a step of 110: columns -110, 0 and 110,
        // rows 150, 40 and -70. The blocks are 104 wide, which leaves 6 between neighbours. As
        // children of the icon they move with it as one picture.
        const std::pair<engine::Vector2, SpritePtr> blocks[] = {{{-110, 40}, sprites.Green},
                                                                {{0, 40}, sprites.Green},
                                                                {{0, 150}, sprites.Orange},
                                                                {{110, -70}, sprites.Blue},
                                                                {{-110, -70}, sprites.Pink}};
        for (const auto& [position, sprite] : blocks) {
            build::AddImage(*build::Child(*icon, "Block", {104, 104}, position), sprite);
        }
        build::AddLabel(*build::Child(*logo, "Title", {900, 170}, {0, -140}), "Gridlet", 150, kInk,
                        TextAnchor::MiddleCenter);
        logo->AddComponent<screens::PaperContentAnimation>(screens::PaperContentAnimation::Settings{
            &sun->Transform(), &icon->Transform(), 1.f, 1.f, 0.6f, 0.85f});

        SceneObject* playNode = build::Child(*content, "PlayNode", {560, 180}, {0, -240});
        auto* play = build::AddButton(*playNode, "PlayButton", {560, 180}, {},
                                      art::ButtonFace("button-green", kGreenHex, kGreenEdgeHex));
        // Icon and label are children of the button, not of its node, so they follow when the
        // button's transform is animated. The icon spans x -190 to -110 and the label's box -120
        // to 200, with the word centred in it.
        build::AddImage(*build::Child(play->GetObject(), "Icon", {80, 80}, {-150, 6}),
                        art::PlayIcon());
        build::FitLine(
            build::AddLabel(*build::Child(play->GetObject(), "Label", {320, 120}, {40, 6}),
                            Tr("Play"), 84, build::Hex("#ffffff"), TextAnchor::MiddleCenter));

        SceneObject* settingsNode = build::Child(*content, "SettingNode", {150, 150}, {0, -470});
        auto* settings = build::AddButton(*settingsNode, "SettingsButton", {150, 150}, {},
                                          art::RoundButton("button-wood", kWoodHex, kWoodEdgeHex),
                                          art::SettingsIcon(), 84);

        root.AddComponent<screens::MainScreen>();
        root.AddComponent<screens::MainScreenButtonObserver>(settings, play);
        root.AddComponent<screens::MainScreenAnimationController>(
            screens::MainScreenAnimationController::Parts{group, &settings->Transform(),
                                                          &logo->Transform(), &play->Transform()});
    });
}

// Holds only what is opened as a screen of its own. The action bar, the score popup and the score
// contents are reached through the templates that use them. The game screen is the one entry whose
// flag is true.
std::vector<screens::ScreenTemplate> ScreenTemplates() {
    std::vector<screens::ScreenTemplate> screens{{MainScreenTemplate(), false},
                                                 {GameScreenTemplate(), true}};
    screens.push_back({GameOverScreenTemplate(), false});
    screens.push_back({NoMoreMovesAlertTemplate(), false});
    screens.push_back({InGameBestScoreTemplate(), false});
    screens.push_back({PauseDialogTemplate(), false});
    screens.push_back({SettingsDialogTemplate(), false});
    screens.push_back({RestartConfirmationDialogTemplate(), false});
    screens.push_back({DebugDialogTemplate(), false});
    return screens;
}

// The children go from back to front: root container, screens, debug toast, splash. The returned
// node has to stay between the leaves and the toast, so that screens cover the background while
// the toast and the splash veil cover the screens.
SceneObject* BuildStartScene(SceneObject& canvas) {
    SceneObject* root = build::Fill(canvas, "RootContainer");
    SceneObject* background = build::Fill(*root, "Background");
    auto* backgroundImage = build::AddImage(*background, art::PaperBackground());
    // Added before the leaf, so the shadow is drawn beneath it. Its node also sits 30 higher, at
    // 180 against 150, which lets the shadow show above the leaf.
    SceneObject* shadowNode =
        build::Child(*root, "BottomLeafShadowNode", {1080, 360}, {0, 180}, {0.5f, 0});
    SceneObject* shadow = build::Fill(*shadowNode, "BottomLeafShadow");
    build::AddImage(*shadow, art::BottomLeafShadow());
    SceneObject* bottomNode =
        build::Child(*root, "BottomLeafNode", {1080, 360}, {0, 150}, {0.5f, 0});
    SceneObject* bottom = build::Fill(*bottomNode, "BottomLeaf");
    build::AddImage(*bottom, art::BottomLeaf());
    // With its centre 150 below the top edge and half its height 180, the node reaches 30 beyond
    // the screen. The bottom leaf's node does the same at the lower edge.
    SceneObject* topNode = build::Child(*root, "TopLeafNode", {1080, 360}, {0, -150}, {0.5f, 1});
    SceneObject* top = build::Fill(*topNode, "TopLeaf");
    build::AddImage(*top, art::TopLeaf());
    // Takes the inner transforms, so the nodes keep their places at the edges. It must exist
    // before the controller, which receives it.
    auto* animation = root->AddComponent<screens::RootContainerAnimationController>(
        screens::RootContainerAnimationController::Parts{backgroundImage, &bottom->Transform(),
                                                         &shadow->Transform(), &top->Transform()});
    root->AddComponent<screens::RootContainerController>(animation);

    SceneObject* screensNode = build::Fill(canvas, "Screens");
    BuildDebugToast(canvas);
    SceneObject* splash = build::Fill(canvas, "Splash");
    auto* veil = build::AddImage(*splash, nullptr, {0, 0, 0, 0.5f});
    splash->AddComponent<screens::SplashScreenAnimationSupport>(veil);
    AddAudio(canvas);
    return screensNode;
}

}  // namespace gridlet::content
