/*
 * Builds the object trees for the end of a game: the game-over screen, the two score contents it
 * can show, and the alert that no move is left. The screen template lays out background, desk,
 * buttons and leaf, gives the moving parts to an animation, and gives that animation to the screen
 * component with the title and the buttons. The score contents are not built into the desk: its
 * installer receives their templates and an empty container. Desk, buttons and leaf sit in fixed
 * nodes, so they can move in local coordinates while the layout stays in the nodes.
 */
#include "gridlet/content/GameOverTemplates.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"
#include "gridlet/common/Translate.h"
#include "gridlet/content/Art.h"
#include "gridlet/content/Build.h"
#include "gridlet/content/ScreenTemplates.h"
#include "gridlet/content/ThemeArt.h"
#include "gridlet/screens/GameOverScreen.h"
#include "gridlet/screens/NoMoreMovesAlert.h"

namespace gridlet::content {

using engine::scene::SceneObject;
using engine::scene::Template;
using engine::ui::TextAnchor;

namespace {

constexpr engine::Vector2 kDeskSize{880, 940};
// Centred 80 below the desk's middle, this area runs from y 250 down to -410 and so starts just
// under the divider, whose lower edge is at 263. The score contents place their parts from its
// centre.
constexpr engine::Vector2 kContentSize{800, 660};
constexpr float kButtonsHeight = 190;
// Resting centres on the 1920-high canvas (y up from the middle).
constexpr float kDeskRestY = 140;
constexpr float kButtonsRestY = -560;
// The desk and the buttons sit in slots placed so that the close animation's end values (desk
// local y 900, buttons local y -500) take them just past the top and bottom edges.
constexpr float kDeskSlotY = 960 - 900 + kDeskSize.y / 2;
// The slots' centres come to 530 and -555. At local y 900 the desk's centre is at 1430 and its
// lower edge at 1430 - 470 = 960, the canvas's top. At local y -500 the buttons' centre is at
// -1055 and their upper edge at -1055 + 95 = -960, the bottom. A change of either height moves its
// slot with it.
constexpr float kButtonsSlotY = -960 + 500 - kButtonsHeight / 2;

const char* kGoldHex = "#b8862f";
const char* kSoftInkHex = "#9a8468";

engine::Color Ink() {
    return build::Hex(kInkHex);
}

// The position counts from the parent's centre, y up. Callers wrap the result in FitLine for
// translated words and in FitNumber for scores, because the length of either isn't known at layout
// time.
engine::ui::TextLabel* Label(SceneObject& parent, const std::string& name, engine::Vector2 size,
                             engine::Vector2 position, const std::string& text, float fontSize,
                             engine::Color color) {
    return build::AddLabel(*build::Child(parent, name, size, position), text, fontSize, color,
                           TextAnchor::MiddleCenter);
}

// The node that scales, with the group that fades it, filling the content's root.
struct ScalingContent {
    SceneObject* node;
    engine::ui::CanvasGroup* group;
};

// The root stays unscaled in its container; scale and fade act on the child. Parts must therefore
// be added under the returned node, since anything put directly under the root would neither scale
// nor fade.
ScalingContent MakeContent(SceneObject& root) {
    root.Transform().Stretch();
    SceneObject* content = build::Fill(root, "Content");
    return {content, content->AddComponent<engine::ui::CanvasGroup>()};
}

// Title and installer come back through the reference parameters, because the screen component
// needs them besides the returned desk, which the animation moves.
SceneObject* BuildDesk(SceneObject& slot, engine::ui::TextLabel*& title,
                       screens::GameOverContentInstaller*& installer) {
    // The local rest position is 140 - 530 = -390, which puts the desk's centre at 140 on the
    // canvas.
    SceneObject* desk = build::Child(slot, "Desk", kDeskSize, {0, kDeskRestY - kDeskSlotY});
    build::AddSlicedImage(*build::Fill(*desk, "Card"), art::Card());
    title =
        build::FitLine(Label(*desk, "Title", {800, 150}, {0, 352}, Tr("Game Over"), 116, Ink()));
    build::AddImage(*build::Child(*desk, "Divider", {240, 10}, {0, 268}), nullptr,
                    build::Hex("#e3d3b3"))
        ->SetCornerRadius(5);
    SceneObject* container = build::Child(*desk, "Container", kContentSize, {0, -80});
    // The container stays empty here. Which content fits depends on the score of the finished
    // game, so the installer gets both templates.
    installer = desk->AddComponent<screens::GameOverContentInstaller>(
        container, GameOverBestScoreTemplate(), GameOverDefaultScoreTemplate());
    return desk;
}

SceneObject* BuildButtons(SceneObject& slot, engine::ui::Button*& home,
                          engine::ui::Button*& restart) {
    SceneObject* buttons = build::Child(slot, "Buttons", {kDeskSize.x, kButtonsHeight},
                                        {0, kButtonsRestY - kButtonsSlotY});
    // Home spans x -400 to -100 and restart -60 to 400, so the pair is centred as a whole, with a
    // gap of 40, although the widths differ.
    home = build::AddButton(*buttons, "HomeButton", {300, 180}, {-250, 0},
                            art::ButtonFace("button-face-wood", kWoodHex, kWoodEdgeHex),
                            art::HomeIcon(), 96);
    restart = build::AddButton(*buttons, "RestartButton", {460, 180}, {170, 0},
                               art::ButtonFace("button-green", kGreenHex, kGreenEdgeHex),
                               art::RestartIcon(), 104);
    return buttons;
}

}  // namespace

Template GameOverScreenTemplate() {
    return Template::Make<screens::GameOverScreen>("GameOverScreen", [](SceneObject& root) {
        root.Transform().Stretch();
        // Raycast target: while the screen shows, the game below it takes no touches.
        auto* background = build::AddImage(*build::Fill(root, "Background"), nullptr,
                                           build::Hex("#25301f", 0.62f), true);

        SceneObject* deskSlot = build::Child(root, "DeskSlot", kDeskSize, {0, kDeskSlotY});
        engine::ui::TextLabel* title = nullptr;
        screens::GameOverContentInstaller* installer = nullptr;
        SceneObject* desk = BuildDesk(*deskSlot, title, installer);

        SceneObject* buttonsSlot =
            build::Child(root, "ButtonsSlot", {kDeskSize.x, kButtonsHeight}, {0, kButtonsSlotY});
        engine::ui::Button* home = nullptr;
        engine::ui::Button* restart = nullptr;
        SceneObject* buttons = BuildButtons(*buttonsSlot, home, restart);

        // Over the desk's top edge, resting at local y 0 in its node at the top of the screen.
        SceneObject* leafNode =
            build::Child(root, "TopLeafNode", {1080, 360}, {0, -180}, {0.5f, 1});
        SceneObject* leaf = build::Fill(*leafNode, "TopLeaf");
        auto* leafImage = build::AddImage(*leaf, art::TopLeaf());

        // Made before the screen component, which takes a pointer to it. The desk and the buttons
        // are passed, not their slots: moving a slot would shift the origin from which the close
        // animation's end values count.
        auto* animation = root.AddComponent<screens::GameOverScreenAnimation>(
            screens::GameOverScreenAnimation::Parts{background, &leaf->Transform(), leafImage,
                                                    &desk->Transform(), &buttons->Transform()});
        root.AddComponent<screens::GameOverScreen>(
            screens::GameOverScreen::Parts{title, home, restart, installer, animation});
    });
}

Template GameOverBestScoreTemplate() {
    return Template::Make<screens::GameOverBestScoreComponent>(
        "GameOverBestScore", [](SceneObject& root) {
            const ScalingContent content = MakeContent(root);
            // Sun and trophy are siblings, so the sun can turn without taking the trophy along.
            // The trophy is added second and is drawn in front.
            SceneObject* sun = build::Child(*content.node, "SunImage", {470, 470}, {0, 92});
            build::AddImage(*sun, art::Sun());
            build::AddImage(*build::Child(*content.node, "Trophy", {280, 280}, {0, 104}),
                            art::TrophyIcon());
            build::FitLine(Label(*content.node, "NewBest", {760, 100}, {0, -172}, Tr("New best!"),
                                 72, build::Hex("#d9822b")));
            auto* score = build::FitNumber(
                Label(*content.node, "Score", {760, 150}, {0, -272}, "0", 132, Ink()));
            root.AddComponent<screens::GameOverBestScoreComponent>(
                &sun->Transform(), score, &content.node->Transform(), content.group);
        });
}

Template GameOverDefaultScoreTemplate() {
    return Template::Make<
        screens::GameOverDefaultScoreComponent>("GameOverDefaultScore", [](SceneObject& root) {
        const ScalingContent content = MakeContent(root);
        build::FitLine(Label(*content.node, "ScoreCaption", {760, 80}, {0, 250}, Tr("Score"), 64,
                             build::Hex(kSoftInkHex)));
        // The box's upper edge, 100 + 110 = 210, meets the caption's lower edge, 250 - 40 = 210,
        // so a change of one height or position needs a change of the other.
        auto* score =
            build::FitNumber(Label(*content.node, "Score", {760, 220}, {0, 100}, "0", 196, Ink()));
        SceneObject* plate = build::Child(*content.node, "BestPlate", {560, 190}, {0, -190});
        build::AddSlicedImage(*build::Fill(*plate, "Plate"),
                              art::RoundedPanel("best-plate", "#f3e6c9", "#e3cfa6", 4, 36));
        // From here positions count from the plate's centre. The trophy ends at x -185 + 60 = -125
        // and both text boxes start at 55 - 170 = -115, so a long number has to fit its 340 and
        // not spread over the trophy.
        build::AddImage(*build::Child(*plate, "Trophy", {120, 120}, {-185, 0}), art::TrophyIcon());
        build::FitLine(Label(*plate, "BestCaption", {340, 64}, {55, 40}, Tr("Best"), 54,
                             build::Hex(kGoldHex)));
        auto* best = build::FitNumber(
            Label(*plate, "BestScore", {340, 96}, {55, -30}, "0", 88, build::Hex(kGoldHex)));
        root.AddComponent<screens::GameOverDefaultScoreComponent>(
            score, best, &content.node->Transform(), content.group);
    });
}

Template NoMoreMovesAlertTemplate() {
    return Template::Make<screens::NoMoreMovesAlert>("NoMoreMovesAlert", [](SceneObject& root) {
        root.Transform().Stretch();
        // On the root, the group covers veil and card together. The animation gets the transform
        // of the card alone, so the veil keeps filling the screen whatever the card does.
        auto* group = root.AddComponent<engine::ui::CanvasGroup>();
        // A light veil that also keeps the pointer off the game for the alert's moment.
        build::AddImage(*build::Fill(root, "Veil"), nullptr, build::Hex("#25301f", 0.18f), true);
        SceneObject* card = build::Child(root, "Card", {840, 230}, {0, 150});
        build::AddSlicedImage(*build::Fill(*card, "Paper"), art::Card());
        build::FitLine(Label(*card, "Message", {760, 120}, {0, 6}, Tr("No more moves"), 80, Ink()));
        root.AddComponent<screens::NoMoreMovesAlertAnimation>(group, &card->Transform());
        root.AddComponent<screens::NoMoreMovesAlert>();
    });
}

}  // namespace gridlet::content
