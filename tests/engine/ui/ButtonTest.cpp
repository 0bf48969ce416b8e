/*
 * Exercises a button's click event by calling the pointer handlers directly, with no window or
 * input device involved. Listeners append letters to the shared string `calls`, so one comparison
 * shows both which of them ran and in what order. The string is not cleared between clicks, so a
 * later expectation also contains the letters of earlier ones.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;
using namespace engine::ui;

namespace {

class ButtonFixture : public ::testing::Test {
  protected:
    core::Engine engine;
    scene::SceneObject* parent = engine.GetScene().CreateObject("Dialog");
    // Members are initialised in declaration order, so the engine must come before `parent`, and
    // `parent` before the button. The button sits on a child so that a group added to `parent`
    // acts on it from above.
    Button* button = parent->CreateChild("PlayButton")->AddComponent<Button>();
    std::string calls;

    void Click() {
        PointerEventData data;
        button->OnPointerDown(data);
        button->OnPointerUp(data);
        button->OnPointerClick(data);
    }
};

}  // namespace

TEST_F(ButtonFixture, ClickRunsPersistentListenersFirstThenRunTimeOnesInOrder) {
    button->OnClick().AddListener([&] { calls += "a"; });
    button->OnClick().AddPersistentListener([&] { calls += "p"; });
    button->OnClick().AddListener([&] { calls += "b"; });
    Click();
    EXPECT_EQ(calls, "pab");
}

TEST_F(ButtonFixture, RemovingTouchesOnlyRunTimeListeners) {
    const auto a = button->OnClick().AddListener([&] { calls += "a"; });
    const auto p = button->OnClick().AddPersistentListener([&] { calls += "p"; });
    button->OnClick().AddListener([&] { calls += "b"; });
    EXPECT_TRUE(button->OnClick().RemoveListener(a));
    EXPECT_FALSE(button->OnClick().RemoveListener(a));
    EXPECT_FALSE(button->OnClick().RemoveListener(p));
    Click();
    EXPECT_EQ(calls, "pb");

    button->OnClick().RemoveAllListeners();
    Click();
    // The first click left "pb"; the second adds only "p", because RemoveAllListeners keeps the
    // persistent listener.
    EXPECT_EQ(calls, "pbp");
}

TEST_F(ButtonFixture, AConnectedListenerStaysUntilItsHandleEnds) {
    core::Subscription a = button->OnClick().Connect([&] { calls += "a"; });
    button->OnClick().AddListener([&] { calls += "b"; });
    Click();
    a.Reset();
    Click();
    EXPECT_EQ(calls, "abb");

    auto clicks = std::make_unique<ButtonClickedEvent>();
    core::Subscription outlives = clicks->Connect([] {});
    clicks.reset();
    outlives.Reset();  // the listeners are gone: nothing to remove, nothing touched
}

TEST_F(ButtonFixture, ListenersMayRemoveListenersWhileTheClickRuns) {
    // Declared before the first listener, which captures it by reference and reads the id only
    // during the click, after the real value has been assigned.
    ButtonClickedEvent::ListenerId second = 0;
    button->OnClick().AddListener([&] {
        calls += "a";
        button->OnClick().RemoveListener(second);
        button->OnClick().AddListener([&] { calls += "late"; });
    });
    second = button->OnClick().AddListener([&] { calls += "b"; });
    Click();
    EXPECT_EQ(calls, "a") << "a removed listener is skipped, an added one waits for the next click";
}

TEST_F(ButtonFixture, NotInteractableButtonsAndGroupsSwallowTheClick) {
    button->OnClick().AddListener([&] { calls += "x"; });
    button->SetInteractable(false);
    Click();
    button->SetInteractable(true);
    auto* group = parent->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Click();
    EXPECT_FALSE(button->IsInteractable());
    group->SetEnabled(false);
    Click();
    button->SetEnabled(false);
    Click();
    // Four clicks were sent: button not interactable, group not interactable, group disabled,
    // button disabled. A disabled group no longer holds its children back, so the third click
    // alone adds "x".
    EXPECT_EQ(calls, "x") << "only the click with a disabled group counts";
}

TEST_F(ButtonFixture, AThrowingListenerStopsTheRestAndReachesTheCaller) {
    button->OnClick().AddListener([] { throw std::runtime_error("boom"); });
    button->OnClick().AddListener([&] { calls += "b"; });
    PointerEventData data;
    // Calls the click handler alone, since the exception has to pass out of exactly this call.
    EXPECT_THROW(button->OnPointerClick(data), std::runtime_error);
    EXPECT_EQ(calls, "");
}
