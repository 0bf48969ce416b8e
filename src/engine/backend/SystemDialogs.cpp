/*
 * Passes a message box or a URL to SDL's desktop calls and turns SDL's result codes into an
 * optional index or a bool. The two functions share no state, and both fill `error` only when SDL
 * itself reports a failure.
 */
#include "engine/backend/SystemDialogs.h"

#include <SDL.h>

#include "engine/backend/window/SdlWindow.h"

namespace engine::backend {

std::optional<int> ShowMessageBox(const app::Window* parent, const std::string& title,
                                  const std::string& text, const std::vector<std::string>& buttons,
                                  std::string* error) {
    // These entries borrow the text of `buttons` through c_str(), so `buttons` must stay unchanged
    // until the box has closed.
    std::vector<SDL_MessageBoxButtonData> data;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SDL_MessageBoxButtonData button{};
        button.flags = i == 0 ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
        button.buttonid = static_cast<int>(i);
        button.text = buttons[i].c_str();
        data.push_back(button);
    }
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    const auto* sdlWindow = dynamic_cast<const window::SdlWindow*>(parent);
    box.window = sdlWindow != nullptr ? sdlWindow->NativeWindow() : nullptr;
    box.title = title.c_str();
    box.message = text.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        if (error != nullptr) {
            *error = SDL_GetError();
        }
        return std::nullopt;
    }
    // No button was chosen: the result is none, as after a failure, but `error` keeps what the
    // caller had in it.
    if (pressed < 0) {
        return std::nullopt;
    }
    return pressed;
}

bool OpenUrl(const std::string& url, std::string* error) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        if (error != nullptr) {
            *error = SDL_GetError();
        }
        return false;
    }
    return true;
}

}  // namespace engine::backend
