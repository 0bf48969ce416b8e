/*
 * Runs small UI components on a real engine and checks what they leave on scene objects: anchors,
 * pivots, alphas, scales, textures and label text. The base fixture supplies an engine and a
 * canvas, and time moves only when a test steps the engine, so an animation can be checked before,
 * during and after its run. Layout tests set the window size and step once before reading anchors.
 * Animation tests pair a check part of the way through with one after the end, which tells a
 * running animation from a jump.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/TextLabel.h"
#include "gridlet/platform/SafeAreaFitter.h"
#include "gridlet/platform/TextButtonWithLoading.h"
#include "gridlet/platform/TextViews.h"
#include "gridlet/platform/TextureGradient.h"
#include "gridlet/platform/ToggleController.h"
#include "gridlet/platform/ZoomByTouchComponent.h"

using namespace gridlet::platform;
using engine::scene::SceneObject;

namespace {

class UiUtilities : public ::testing::Test {
  protected:
    UiUtilities() {
        engine.GetLog().SetEchoToStderr(false);
        canvas->AddComponent<engine::ui::Canvas>();
    }
    // Runs whole steps of 10 ms, so 0.15 s is 15 steps. Adding 0.5 before the cast rounds to the
    // nearest step; a product that lands just under a whole number would otherwise lose one.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 100 + 0.5f); ++i) {
            engine.Step(0.01f);
        }
    }

    engine::core::Engine engine;
    // Must stay below `engine`: members are initialized in declaration order, and this one asks
    // the engine's scene for its object. The constructor body then finds both ready.
    SceneObject* canvas = engine.GetScene().CreateObject("Canvas");
};

// The rectangle the fitter sets, against a canvas of `window` pixels.
struct SafeAreaCase {
    const char* name;
    int width, height;
    engine::Rect safeArea;
    engine::Vector2 anchorMin, anchorMax;
};

// Joins the engine fixture with a test parameter, so each case gets an engine and canvas of its
// own.
class SafeAreaFitting : public UiUtilities, public ::testing::WithParamInterface<SafeAreaCase> {};

TEST_P(SafeAreaFitting, AnchorsAreTheSafeAreaAsFractionsOfTheCanvas) {
    const SafeAreaCase& c = GetParam();
    engine.System<engine::ui::Camera>().SetWindowPixels(c.width, c.height);
    // The panel sits two levels below the canvas, so the fitter has to look further up than its
    // direct parent.
    SceneObject* panel = canvas->CreateChild("Deep")->CreateChild("SafeArea");
    // An arbitrary size that no case would produce, so the last check notices if the fitter writes
    // offsets as well as anchors.
    panel->Transform().SetSizeDelta({7, 9});
    panel->AddComponent<SafeAreaFitter>([&] { return c.safeArea; });
    engine.Step(0.01f);
    EXPECT_FLOAT_EQ(panel->Transform().AnchorMin().x, c.anchorMin.x);
    EXPECT_FLOAT_EQ(panel->Transform().AnchorMin().y, c.anchorMin.y);
    EXPECT_FLOAT_EQ(panel->Transform().AnchorMax().x, c.anchorMax.x);
    EXPECT_FLOAT_EQ(panel->Transform().AnchorMax().y, c.anchorMax.y);
    EXPECT_EQ(panel->Transform().SizeDelta(), (engine::Vector2{7, 9}));  // offsets untouched
}

// Anchors are the rectangle's edges divided by the window size. For the side cut-outs, x starts at
// 90 and the width is 2220, so the right edge is 2310: the anchors run from 90 / 2400 = 0.0375 to
// 2310 / 2400 = 0.9625. Height is uncut and stays 0 to 1.
INSTANTIATE_TEST_SUITE_P(
    Devices, SafeAreaFitting,
    ::testing::Values(
        SafeAreaCase{"NoCutOut", 1080, 2400, {0, 0, 1080, 2400}, {0, 0}, {1, 1}},
        SafeAreaCase{"NotchOnTop", 1080, 2400, {0, 0, 1080, 2320}, {0, 0}, {1, 2320.f / 2400.f}},
        SafeAreaCase{"CutOutsOnTheSides",
                     2400,
                     1080,
                     {90, 0, 2220, 1080},
                     {90.f / 2400, 0},
                     {2310.f / 2400, 1}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(UiUtilities, SafeAreaOnDesktopIsTheWholeWindow) {
    engine.System<engine::ui::Camera>().SetWindowPixels(540, 960);
    SceneObject* panel = canvas->CreateChild("SafeArea");
    // Starts from anchors that differ from the expected 0 and 1, so the test passes only if the
    // fitter really writes them.
    panel->Transform().SetAnchors({0.2f, 0.2f}, {0.3f, 0.3f});
    panel->AddComponent<SafeAreaFitter>();
    engine.Step(0.01f);
    EXPECT_EQ(panel->Transform().AnchorMin(), (engine::Vector2{0, 0}));
    EXPECT_EQ(panel->Transform().AnchorMax(), (engine::Vector2{1, 1}));
}

TEST_F(UiUtilities, SafeAreaAppliedAgainUsesTheCanvasKeptAtStart) {
    engine.System<engine::ui::Camera>().SetWindowPixels(1000, 2000);
    engine::Rect safeArea{0, 0, 1000, 2000};
    auto* fitter =
        canvas->CreateChild("SafeArea")->AddComponent<SafeAreaFitter>([&] { return safeArea; });
    engine.Step(0.01f);
    // The window shrinks after the first step, but the second fit must still divide by the height
    // of 2000: 100 / 2000 = 0.05 and 1900 / 2000 = 0.95. Dividing by the new height of 500 would
    // give 0.2 and 3.8.
    engine.System<engine::ui::Camera>().SetWindowPixels(500, 500);
    // The fitter's lambda holds this variable by reference, so the new rectangle is what it reads
    // at the next TryApplySafeArea().
    safeArea = {0, 100, 1000, 1800};
    fitter->TryApplySafeArea();
    EXPECT_FLOAT_EQ(fitter->Transform().AnchorMin().y, 0.05f);
    EXPECT_FLOAT_EQ(fitter->Transform().AnchorMax().y, 0.95f);
}

TEST_F(UiUtilities, SafeAreaWithoutACanvasLeavesTheRectangleAlone) {
    // Created at the root of the scene rather than under the canvas, so the fitter finds no canvas
    // above it. Both the automatic fit and the explicit one must then leave the anchors as they
    // were.
    SceneObject* loose = engine.GetScene().CreateObject("Loose");
    loose->Transform().SetAnchors({0.25f, 0.25f}, {0.75f, 0.75f});
    auto* fitter = loose->AddComponent<SafeAreaFitter>();
    engine.Step(0.01f);
    fitter->TryApplySafeArea();
    EXPECT_FALSE(fitter->CanvasPixelRect().has_value());
    EXPECT_EQ(loose->Transform().AnchorMin(), (engine::Vector2{0.25f, 0.25f}));
    EXPECT_EQ(loose->Transform().AnchorMax(), (engine::Vector2{0.75f, 0.75f}));
}

// Builds a toggle from an "off" background and a knob. On means background alpha 0 and knob pivot
// x 0.15; off means alpha 1 and pivot x 0.85.
class Switch : public UiUtilities {
  protected:
    Switch() {
        SceneObject* root = canvas->CreateChild("Toggle");
        off = root->CreateChild("BackgroundOff")->AddComponent<engine::ui::Image>();
        knob = &root->CreateChild("Circle")->Transform();
        // The unusual y of 0.3 shows that the toggle changes the pivot's x alone; a toggle that
        // wrote a fixed 0.5 would fail the later checks.
        knob->SetPivot({0.5f, 0.3f});
        toggle = root->AddComponent<ToggleController>(off, knob);
    }
    engine::ui::Image* off;
    engine::scene::RectTransform* knob;
    ToggleController* toggle;
};

TEST_F(Switch, WithoutAnimationTheStateShowsAtOnce) {
    toggle->SetIsOn(true, false);
    EXPECT_TRUE(toggle->m_IsOn());
    EXPECT_FLOAT_EQ(off->Alpha(), 0);
    EXPECT_FLOAT_EQ(knob->Pivot().x, 0.15f);
    EXPECT_FLOAT_EQ(knob->Pivot().y, 0.3f);
    toggle->SetIsOn(false, false);
    EXPECT_FLOAT_EQ(off->Alpha(), 1);
    EXPECT_FLOAT_EQ(knob->Pivot().x, 0.85f);
    EXPECT_FLOAT_EQ(knob->Pivot().y, 0.3f);
}

TEST_F(Switch, ClickedTwiceReturnsToItsFirstStateAnimatingBothTimes) {
    // Fixes the starting state without animation, so the first click goes from alpha 1 to 0 and
    // the second one back.
    toggle->SetIsOn(false, false);
    for (const bool expected : {true, false}) {
        const float alphaBefore = off->Alpha();
        toggle->TriggetClick();
        EXPECT_EQ(toggle->m_IsOn(), expected);
        EXPECT_FLOAT_EQ(off->Alpha(), alphaBefore);  // nothing jumps
        // After 0.15 s both values must be strictly between their ends, and 0.16 s later, 0.31 s
        // in total, exactly at them. A change to the animation's length has to keep both checks in
        // range.
        Seconds(0.15f);
        EXPECT_GT(off->Alpha(), 0.01f);
        EXPECT_LT(off->Alpha(), 0.99f);
        EXPECT_GT(knob->Pivot().x, 0.16f);
        EXPECT_LT(knob->Pivot().x, 0.84f);
        Seconds(0.16f);
        EXPECT_FLOAT_EQ(off->Alpha(), expected ? 0.f : 1.f);
        EXPECT_FLOAT_EQ(knob->Pivot().x, expected ? 0.15f : 0.85f);
        EXPECT_FLOAT_EQ(knob->Pivot().y, 0.3f);
    }
}

TEST_F(Switch, ASetWithoutAnimationStopsARunningOne) {
    toggle->SetIsOn(false, false);
    toggle->TriggetClick();
    Seconds(0.1f);
    toggle->SetIsOn(false, false);
    // Waits longer than a full animation. If the stopped one were still running, it would carry
    // the alpha to 0 and the pivot to 0.15 by now.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(off->Alpha(), 1);
    EXPECT_FLOAT_EQ(knob->Pivot().x, 0.85f);
}

TEST_F(Switch, AClickDuringTheAnimationEndsInTheNewState) {
    toggle->SetIsOn(false, false);
    toggle->TriggetClick();
    // The second click comes a third of the way or so into the first animation. The final state
    // must follow the last click, whichever of the two animations would finish later.
    Seconds(0.1f);
    toggle->TriggetClick();
    Seconds(0.4f);
    EXPECT_FALSE(toggle->m_IsOn());
    EXPECT_FLOAT_EQ(off->Alpha(), 1);
    EXPECT_FLOAT_EQ(knob->Pivot().x, 0.85f);
}

TEST_F(UiUtilities, ZoomPressedAndQuicklyReleasedEndsAtItsFirstScale) {
    SceneObject* button = canvas->CreateChild("Button");
    // A first scale other than 1 shows that the component goes back to the scale it found and not
    // to a fixed one.
    button->Transform().SetLocalScale({2, 2, 1});
    auto* zoom = button->AddComponent<ZoomByTouchComponent>();
    engine::ui::PointerEventData data;
    zoom->OnPointerDown(data);
    Seconds(0.05f);
    zoom->OnPointerUp(data);
    Seconds(0.1f);
    // The release comes after 0.05 s of pressing, and 0.1 s later the button is still below its
    // first scale: the way back is animated too. After another 0.3 s it must match exactly, with
    // no rounding left over.
    EXPECT_LT(button->Transform().LocalScale().x, 2.f);
    Seconds(0.3f);
    EXPECT_EQ(button->Transform().LocalScale(), (engine::Vector3{2, 2, 1}));
}

TEST_F(UiUtilities, GradientTexelsSampleFromTheBottomAndNeverReachTheTop) {
    SceneObject* object = canvas->CreateChild("Gradient");
    auto* image = object->AddComponent<engine::ui::RawImage>();
    // Runs from black to white, so a channel's value equals the position sampled. Texel i of n is
    // taken at i / n: the upper one of two gives 1 / 2 = 0.5 and the last of four gives 3 / 4 =
    // 0.75, never 1.
    const ColorGradient gradient({{0, {0, 0, 0, 1}}, {1, {1, 1, 1, 1}}});
    auto* two = object->AddComponent<TextureGradient>(gradient, 2);
    ASSERT_EQ(image->GetTexture(), two->Texture());
    EXPECT_EQ(two->Texture()->Width(), 1);
    EXPECT_EQ(two->Texture()->Height(), 2);
    EXPECT_EQ(two->Texture()->Filter(), engine::ui::FilterMode::Bilinear);
    EXPECT_FLOAT_EQ(two->Texture()->GetPixel(0, 0).r, 0.f);
    EXPECT_FLOAT_EQ(two->Texture()->GetPixel(0, 1).r, 0.5f);

    SceneObject* other = canvas->CreateChild("Gradient4");
    other->AddComponent<engine::ui::RawImage>();
    auto* four = other->AddComponent<TextureGradient>(gradient, 4);
    EXPECT_FLOAT_EQ(four->Texture()->GetPixel(0, 3).g, 0.75f);
    EXPECT_GT(four->Texture()->Version(), 0u);  // uploaded
}

TEST_F(UiUtilities, GradientEnabledAgainReleasesItsEarlierTexture) {
    SceneObject* object = canvas->CreateChild("Gradient");
    auto* image = object->AddComponent<engine::ui::RawImage>();
    auto* gradient = object->AddComponent<TextureGradient>(ColorGradient{}, 8);
    // A weak pointer does not keep the texture alive, so it expires only once the component and
    // the image have both let go of it.
    const std::weak_ptr<engine::ui::Texture2D> first = gradient->Texture();
    gradient->SetEnabled(false);
    gradient->SetEnabled(true);
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(image->GetTexture(), gradient->Texture());
}

TEST_F(UiUtilities, GradientRefusesAResolutionBelowOne) {
    for (int resolution : {0, -3}) {
        try {
            // Built directly, without a scene object, because the constructor itself must throw.
            // If it returns, FAIL() reports the resolution that was accepted.
            TextureGradient gradient(ColorGradient{}, resolution);
            FAIL() << resolution;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("at least 1 texel"), std::string::npos);
        }
    }
}

TEST_F(UiUtilities, ComplexTextReachesEveryActiveLabelItselfIncluded) {
    SceneObject* root = canvas->CreateChild("Texts");
    auto* own = root->AddComponent<engine::ui::TextLabel>();
    auto* shadow = root->CreateChild("Shadow")->AddComponent<engine::ui::TextLabel>();
    SceneObject* hidden = root->CreateChild("Hidden");
    auto* hiddenLabel = hidden->AddComponent<engine::ui::TextLabel>();
    // Switched off before SetText() runs, so its label must keep the empty text while the other
    // two change.
    hidden->SetActive(false);
    root->AddComponent<ComplexTextController>()->SetText("12");
    EXPECT_EQ(own->Text(), "12");
    EXPECT_EQ(shadow->Text(), "12");
    EXPECT_EQ(hiddenLabel->Text(), "");
}

TEST_F(UiUtilities, AutoDestroyTakesItsObjectTwoSecondsAfterItsFirstFrame) {
    // The weak handle turns false once the object is destroyed, so it can be tested after the
    // object is gone. The checks at 1.95 s and 2.05 s bracket the two seconds.
    const engine::scene::Weak<SceneObject> object(canvas->CreateChild("Puff"));
    object->AddComponent<AutoDestroy>();
    Seconds(1.95f);
    EXPECT_TRUE(object);
    Seconds(0.1f);
    EXPECT_FALSE(object);
}

TEST_F(UiUtilities, LoadingButtonStopsTurningWhereItIsAndFadesBack) {
    SceneObject* root = canvas->CreateChild("Button");
    auto* progress = root->CreateChild("Progress")->AddComponent<engine::ui::CanvasGroup>();
    auto* text = root->CreateChild("Text")->AddComponent<engine::ui::CanvasGroup>();
    SceneObject* icon = root->CreateChild("Icon");
    progress->SetAlpha(0);
    auto* button = root->AddComponent<TextButtonWithLoading>(progress, text, icon);

    button->EnableProgress(true);
    button->EnableProgress(true);  // still one turn in 3 s
    // One turn takes 3 s, so 0.75 s gives 0.75 / 3 × 360 = 90 degrees. If the second
    // EnableProgress(true) had started another turn on top, the angle would be larger.
    Seconds(0.75f);
    const float angle = progress->Transform().LocalRotation().zDegrees;
    EXPECT_NEAR(angle, 90.f, 1.f);
    EXPECT_FLOAT_EQ(progress->Alpha(), 1);
    EXPECT_FLOAT_EQ(text->Alpha(), 0);

    button->EnableProgress(false);
    Seconds(0.5f);
    // Compared with the angle read before the stop: the rotation must neither run on nor snap back
    // to 0 while the two groups fade.
    EXPECT_FLOAT_EQ(progress->Transform().LocalRotation().zDegrees, angle);
    EXPECT_FLOAT_EQ(progress->Alpha(), 0);
    EXPECT_FLOAT_EQ(text->Alpha(), 1);

    button->SetIconActive(false);
    EXPECT_FALSE(icon->ActiveSelf());
}

}  // namespace
