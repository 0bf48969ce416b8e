#pragma once

#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/di/Resolver.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Weak.h"
#include "gridlet/common/Observables.h"
#include "gridlet/screens/AnimationController.h"
#include "gridlet/screens/ScreenProvider.h"
#include "gridlet/screens/ScreenView.h"

namespace gridlet::screens {

/// The value behind ScreenService::CurrentScreen. It holds the screen by a weak handle: Value()
/// is null once that screen has been destroyed, never a dangling pointer. Subscribers receive
/// the new screen alive; to keep it past the call, keep it as a Weak<ScreenView>.
class ScreenVariable final : public common::IVariable<ScreenView*> {
  public:
    using common::IObservable<ScreenView*>::Subscribe;
    using common::IObservable<ScreenView*>::Unsubscribe;

    ScreenView* Value() const override { return _screen.Get(); }
    /// Notifies on every call, also when the screen is the same one again.
    void SetValue(ScreenView* value) override {
        _screen = value;
        _onChanged.Invoke(value);
    }
    void Subscribe(common::Callback<ScreenView*> callback) override {
        _onChanged.Append(std::move(callback));
    }
    void Unsubscribe(common::Callback<ScreenView*> callback) override {
        _onChanged.Remove(callback);
    }

  private:
    engine::scene::Weak<ScreenView> _screen;
    common::MulticastList<ScreenView*> _onChanged;
};

/// Creates and removes every screen and dialog. It keeps the open screens (oldest first),
/// starts their open animations when they are created, waits for their close animations
/// before destroying them, and publishes the most recently created screen.
///
/// Screens are not a stack: RemoveScreen<T> closes the oldest open T wherever it stands, and
/// CurrentScreen is not set back to an earlier screen when the current one is removed. A
/// screen leaves the open list as soon as its removal is requested, while its close
/// animations still run.
///
///     auto& screens = resolver.Resolve<ScreenService>();
///     MainScreen* main = screens.CreateScreen<MainScreen>(true);
///     screens.RemoveScreen<MainScreen>();  // true; destroyed once its close animation ends
class ScreenService {
  public:
    explicit ScreenService(engine::di::Resolver& objectResolver);
    ScreenService(const ScreenService&) = delete;
    ScreenService& operator=(const ScreenService&) = delete;

    /// The screen most recently created (null before the first one, and once it has been
    /// destroyed). Every creation notifies; a removal never does.
    common::IVariable<ScreenView*>& CurrentScreen() { return _currentScreen; }
    /// The class of every screen about to be created, announced before its template is looked
    /// up (so also when there is none).
    common::IEvent<std::type_index>& OnShowScreenRequest() { return _onShowScreenRequest; }

    /// Once, at start-up, before any screen is created: the templates (one per screen class;
    /// the first one that is a T serves T) and the node screens are created under.
    void Install(std::vector<ScreenTemplate> screens, engine::scene::SceneObject* container);

    /// Creates a T under the container, lists it as open when `addToBackStack` (else it can
    /// never be found or removed), starts its open animations and makes it current, in that
    /// order. Throws when no template is a T.
    template <class T>
    T* CreateScreen(bool addToBackStack) {
        static_assert(std::is_base_of_v<ScreenView, T>, "Screens derive from ScreenView.");
        _onShowScreenRequest.Invoke(std::type_index(typeid(T)));
        engine::scene::SceneObject& root = Spawn(GetScreenPrefab<T>());
        T* screen = root.GetComponent<T>();
        if (screen == nullptr) {
            RejectCopy(root, typeid(T));
        }
        Open(*screen, addToBackStack);
        return screen;
    }

    /// Listed as open: created with addToBackStack and its removal not yet requested.
    bool IsOpen(const ScreenView* screen) const {
        for (const auto& opened : _openedScreens) {
            if (screen != nullptr && opened.Get() == screen) {
                return true;
            }
        }
        return false;
    }

    /// The most recently created screen still listed as open, or null: the one on top.
    ScreenView* TopOpenScreen() const {
        for (auto it = _openedScreens.rbegin(); it != _openedScreens.rend(); ++it) {
            if (ScreenView* screen = it->Get()) {
                return screen;
            }
        }
        return nullptr;
    }

    /// The oldest open screen that is a T (its class or derived from it), or null.
    template <class T>
    T* GetScreenFromOpened() const {
        for (const auto& opened : _openedScreens) {
            if (T* screen = dynamic_cast<T*>(opened.Get())) {
                return screen;
            }
        }
        return nullptr;
    }

    /// The first template whose root is a T. Throws std::runtime_error
    /// "Screen <T's class name> doesn't exist" when there is none.
    template <class T>
    const ScreenTemplate& GetScreenPrefab() const {
        for (const ScreenTemplate& screen : _screens) {
            if (screen.Prefab.RootIs<T>()) {
                return screen;
            }
        }
        ThrowMissingScreen(typeid(T));
    }

    /// Starts closing the oldest open T and returns at once: true if there was one. The close
    /// is not awaited; its failure goes to the handler of unobserved failures.
    template <class T>
    bool RemoveScreen() {
        T* screen = GetScreenFromOpened<T>();
        if (screen == nullptr) {
            return false;
        }
        engine::async::Forget(DestroyScreen(screen));
        return true;
    }

    /// Takes the screen off the open list at once, awaits its close animations, then destroys
    /// its object (at the end of that frame). Without close animations it is all done before
    /// this returns.
    engine::async::Task<> DestroyScreen(ScreenView* screenView);

  private:
    engine::scene::SceneObject& Spawn(const ScreenTemplate& prefab);
    void Open(ScreenView& screen, bool addToBackStack);
    [[noreturn]] static void RejectCopy(engine::scene::SceneObject& root,
                                        const std::type_info& type);
    [[noreturn]] static void ThrowMissingScreen(const std::type_info& type);

    ScreenVariable _currentScreen;
    common::Event<std::type_index> _onShowScreenRequest;
    std::vector<engine::scene::Weak<ScreenView>> _openedScreens;
    engine::di::Resolver& _objectResolver;
    std::vector<ScreenTemplate> _screens;
    engine::scene::Weak<engine::scene::SceneObject> _screenContainer;
    AnimationController _animationController;
    bool _installed = false;
};

}  // namespace gridlet::screens
