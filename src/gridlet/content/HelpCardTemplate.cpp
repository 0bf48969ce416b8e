#include "gridlet/content/HelpCardTemplate.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "gridlet/content/Build.h"
#include "gridlet/content/DialogArt.h"
#include "gridlet/content/ScreenTemplates.h"
#include "gridlet/content/ThemeArt.h"
#include "gridlet/screens/DialogAnimation.h"
#include "gridlet/screens/HelpCard.h"

namespace gridlet::content {

using engine::scene::SceneObject;
using engine::scene::Template;
using engine::ui::TextAnchor;

namespace {

constexpr float kCardWidth = 960;
constexpr float kTextWidth = 840;
constexpr float kPadding = 48;
constexpr float kTitleHeight = 130;
constexpr float kRulesHeight = 520;
constexpr float kKeysTitleHeight = 90;
constexpr float kKeyRowHeight = 50;
constexpr float kPadTitleHeight = 66;
constexpr float kGap = 24;
constexpr float kDataHeight = 44;
// Shorter than the dialogs' second: help is asked for often, and closed as often.
constexpr float kAnimation = 0.35f;

// A label that takes `height` below the cursor `top` (y of the card's upper edge downwards).
engine::ui::TextLabel* Row(SceneObject& card, const std::string& name, float& top, float height,
                           float width, float x, const std::string& text, float fontSize,
                           engine::Color color, TextAnchor anchor = TextAnchor::MiddleCenter) {
    SceneObject* object = build::Child(card, name, {width, height}, {x, top - height / 2});
    top -= height;
    return build::AddLabel(*object, text, fontSize, color, anchor);
}

}  // namespace

Template HelpCardTemplate() {
    return Template::Make<screens::HelpCard>("HelpCard", [](SceneObject& root) {
        root.Transform().Stretch();
        // Its own sorting unit: above every screen, so a screen that opens later stays below.
        auto* canvas = root.AddComponent<engine::ui::Canvas>();
        canvas->SetOverrideSorting(true);
        canvas->SetSortingOrder(screens::HelpCardService::SORTING_ORDER);
        // A raycast target: nothing below takes a press while the card shows.
        engine::ui::Image* veil = build::AddImage(*build::Fill(root, "Background"), nullptr,
                                                  build::Hex("#25301f", 0.62f), true);
        SceneObject* content = build::Fill(root, "Content");

        const screens::HelpCardTexts texts = screens::HelpCardText();
        const float keysHeight =
            kKeyRowHeight * static_cast<float>(texts.keys.size() + texts.pad.size()) +
            kPadTitleHeight;
        const float height = kPadding + kTitleHeight + kGap + kRulesHeight + kGap +
                             kKeysTitleHeight + keysHeight + 2 * kGap + 2 * kDataHeight + kGap +
                             kDataHeight + kPadding;
        SceneObject* card = build::Child(*content, "Card", {kCardWidth, height});
        build::AddSlicedImage(*build::Fill(*card, "CardImage"), art::Card());

        const engine::Color ink = build::Hex(kInkHex);
        const engine::Color soft = build::Hex("#8a735a");
        float top = height / 2 - kPadding;
        build::FitLine(
            Row(*card, "Title", top, kTitleHeight, kTextWidth - 240, 0, texts.title, 88, ink));
        engine::ui::Button* close = build::AddButton(
            *card, "CloseButton", {104, 104}, {kCardWidth / 2 - 96, top + kTitleHeight / 2},
            art::RoundButton("button-wood", kWoodHex, kWoodEdgeHex), art::CloseIcon(), 58);
        top -= kGap;
        // Some languages take more room: the paragraph shrinks to its height.
        Row(*card, "Rules", top, kRulesHeight, kTextWidth, 0, texts.rules, 38, ink,
            TextAnchor::MiddleLeft)
            ->SetShrinkToFit(true);
        top -= kGap;
        build::FitLine(Row(*card, "KeysTitle", top, kKeysTitleHeight, kTextWidth, 0,
                           texts.keysTitle, 60, ink));
        // Two columns: the keys right-aligned, what they do left-aligned; the keys are the
        // shorter, so the two meet left of the middle.
        constexpr float kKeyColumn = 340;
        constexpr float kActionColumn = 440;
        constexpr float kBetween = 28;
        constexpr float kMeet = -60;
        auto rows = [&](const std::vector<screens::HelpCardTexts::KeyRow>& keys,
                        const std::string& prefix) {
            for (std::size_t i = 0; i < keys.size(); ++i) {
                float rowTop = top;
                const std::string index = prefix + std::to_string(i);
                build::FitNumber(Row(*card, "Key" + index, rowTop, kKeyRowHeight, kKeyColumn,
                                     kMeet - kBetween / 2 - kKeyColumn / 2, keys[i].keys, 38, ink,
                                     TextAnchor::MiddleRight));
                rowTop = top;
                build::FitNumber(Row(*card, "Action" + index, rowTop, kKeyRowHeight, kActionColumn,
                                     kMeet + kBetween / 2 + kActionColumn / 2, keys[i].action, 36,
                                     soft, TextAnchor::MiddleLeft));
                top = rowTop;
            }
        };
        rows(texts.keys, "");
        Row(*card, "PadTitle", top, kPadTitleHeight, kTextWidth, 0, texts.padTitle, 44, ink,
            TextAnchor::LowerCenter);
        rows(texts.pad, "Pad");
        top -= 2 * kGap;
        build::FitLine(
            Row(*card, "DataLine", top, kDataHeight, kTextWidth, 0, texts.dataLine, 32, soft));
        // A long path shrinks to fit one line rather than breaking at a slash.
        engine::ui::TextLabel* data = build::FitNumber(
            Row(*card, "DataDirectory", top, kDataHeight, kTextWidth, 0, "", 34, ink));
        top -= kGap;
        build::FitLine(
            Row(*card, "CloseLine", top, kDataHeight, kTextWidth, 0, texts.closeLine, 30, soft));

        root.AddComponent<screens::DialogAnimationComponent>(veil, &content->Transform(),
                                                             kAnimation, kAnimation);
        root.AddComponent<screens::HelpCard>(screens::HelpCard::Parts{close, data});
    });
}

}  // namespace gridlet::content
