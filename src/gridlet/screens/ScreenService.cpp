/*
 * Turns screen templates into live screens and takes them down again. Install stores the templates
 * and the container node once; CreateScreen then goes through the template lookup, Spawn and Open,
 * while RemoveScreen leads into DestroyScreen. They share _openedScreens: Open appends to it,
 * DestroyScreen erases from it, and its order decides which screen counts as oldest or topmost.
 * The list holds weak handles and owns no screen.
 */
#include "gridlet/screens/ScreenService.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/scene/Scene.h"

namespace gridlet::screens {

namespace {

// The class name as written in the code, without namespaces (those of template arguments
// included), like Component::ClassName but from a type.
std::string SimpleClassName(const std::type_info& type) {
    int status = 0;
    // The demangler hands back a buffer from malloc, hence std::free as the deleter; if it fails,
    // the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    const std::string name = status == 0 && demangled ? demangled.get() : type.name();
    int depth = 0;
    std::size_t start = 0;
    // Moves start past the last "::" outside angle brackets: "gridlet::screens::MainScreen" sets
    // it to 9, then 18, leaving "MainScreen". Comparing i + 1 with the size also lets an empty
    // name skip the loop instead of wrapping round.
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<') {
            ++depth;
        } else if (name[i] == '>') {
            --depth;
        } else if (depth == 0 && name[i] == ':' && name[i + 1] == ':') {
            start = i + 2;
        }
    }
    return name.substr(start);
}

}  // namespace

ScreenService::ScreenService(engine::di::Resolver& objectResolver)
    : _objectResolver(objectResolver) {}

void ScreenService::Install(std::vector<ScreenTemplate> screens,
                            engine::scene::SceneObject* container) {
    if (_installed) {
        throw std::logic_error("ScreenService::Install runs once, at start-up.");
    }
    if (container == nullptr) {
        throw std::invalid_argument(
            "ScreenService::Install needs the node the screens are created under; got none.");
    }
    // Every template is checked before the first member is set, so a throw here leaves the service
    // uninstalled and Install can be called again.
    for (const ScreenTemplate& screen : screens) {
        if (!screen.Prefab.IsValid() || !screen.Prefab.RootIs<ScreenView>()) {
            throw std::invalid_argument("The screen template '" + screen.Prefab.Name() +
                                        "' is not a screen: make it with Template::Make<TScreen>, "
                                        "TScreen derived from ScreenView.");
        }
    }
    _screens = std::move(screens);
    _screenContainer = container;
    _installed = true;
}

engine::scene::SceneObject& ScreenService::Spawn(const ScreenTemplate& prefab) {
    engine::scene::SceneObject* container = _screenContainer.Get();
    if (container == nullptr) {
        throw std::logic_error(
            "The node the screens are created under was destroyed; it must live as long as the "
            "application.");
    }
    // A scope of its own builds itself when the copy is created and supplies the collaborators.
    if (prefab.CarriesScope) {
        return *prefab.Prefab.Instantiate(container->GetScene(), container);
    }
    return *_objectResolver.Instantiate(prefab.Prefab, container);
}

void ScreenService::Open(ScreenView& screen, bool addToBackStack) {
    if (addToBackStack) {
        // Drops the handles of screens destroyed without passing through DestroyScreen, which
        // nothing else would remove.
        std::erase_if(_openedScreens, [](const auto& opened) { return opened.Expired(); });
        _openedScreens.emplace_back(&screen);
    }
    _animationController.TryPerformOpenAnimation(screen);
    // Published last, so a subscriber that asks IsOpen about a listed screen already gets true.
    _currentScreen.SetValue(&screen);
}

engine::async::Task<> ScreenService::DestroyScreen(ScreenView* screenView) {
    const engine::scene::Weak<ScreenView> screen(screenView);
    // Testing screen as well keeps a null argument from erasing an entry. The entry goes before
    // OnCloseRequested runs, so IsOpen is already false there and a second RemoveScreen cannot
    // pick this screen again.
    if (auto it = std::find(_openedScreens.begin(), _openedScreens.end(), screen);
        screen && it != _openedScreens.end()) {
        _openedScreens.erase(it);
    }
    if (!screen) {
        co_return;
    }
    screen->OnCloseRequested();
    // OnCloseRequested is overridable and may destroy the screen, so the handle is tested again
    // before it is dereferenced.
    if (!screen) {
        co_return;
    }
    co_await _animationController.TryPerformCloseAnimation(*screen);
    // Nothing of the service is touched past the wait: only the screen, checked again.
    if (ScreenView* alive = screen.Get()) {
        alive->GetScene().Destroy(&alive->GetObject());
    }
}

void ScreenService::RejectCopy(engine::scene::SceneObject& root, const std::type_info& type) {
    // Destruction waits for the end of the frame, so the name can still be read for the message.
    root.GetScene().Destroy(&root);
    throw std::logic_error("The template copied as '" + root.Name() + "' put no " +
                           SimpleClassName(type) +
                           " on its root, though it was made as a template of one.");
}

void ScreenService::ThrowMissingScreen(const std::type_info& type) {
    throw std::runtime_error("Screen " + SimpleClassName(type) + " doesn't exist");
}

}  // namespace gridlet::screens
