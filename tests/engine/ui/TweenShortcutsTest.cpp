/*
 * Runs fades and colour changes on a headless engine by stepping it in tenths of a second, then
 * compares the components with the end values. The fixture's one object carries the components
 * that the tweens act on.
 */
#include "engine/ui/TweenShortcuts.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using namespace engine;
using namespace engine::ui;

namespace {

class TweenShortcutsFixture : public ::testing::Test {
  protected:
    core::Engine engine;
    scene::SceneObject* object = engine.GetScene().CreateObject("Shape");
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Step(0.1f);
        }
    }
};

}  // namespace

TEST_F(TweenShortcutsFixture, FadesAndColoursReachTheirEndValues) {
    auto* group = object->AddComponent<CanvasGroup>();
    auto* image = object->AddComponent<Image>();
    image->SetColor({1, 1, 1, 1});
    DOFade(group, 0.3f, 0.5f);
    DOColor(image, {0, 0.5f, 1, 0.5f}, 0.5f);
    Frames(3);
    // After 0.3 of 0.5 seconds the fade must still be under way; four more steps take it past its
    // end.
    EXPECT_GT(group->Alpha(), 0.3f);
    Frames(4);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.3f);
    EXPECT_EQ(image->GetColor(), (Color{0, 0.5f, 1, 0.5f}));

    // Fading a graphic leaves its red, green and blue alone.
    DOFade(image, 1, 0.2f);
    Frames(3);
    EXPECT_EQ(image->GetColor(), (Color{0, 0.5f, 1, 1}));
}

TEST_F(TweenShortcutsFixture, DestroyingTheTargetEndsTheTweenQuietly) {
    auto* group = object->AddComponent<CanvasGroup>();
    bool completed = false;
    tween::Tween fade = DOFade(group, 0, 1).OnComplete([&] { completed = true; });
    Frames(2);
    engine.GetScene().Destroy(object);
    // The object dies at 0.2 of 1 second; 1.2 seconds more would have completed the fade.
    Frames(12);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(completed);
}

TEST_F(TweenShortcutsFixture, NullTargetsAreRejected) {
    // A bare nullptr would fit both DOFade overloads, so the cast picks one.
    EXPECT_THROW(DOFade(static_cast<CanvasGroup*>(nullptr), 1, 1), std::invalid_argument);
    EXPECT_THROW(DOColor(nullptr, {}, 1), std::invalid_argument);
}
