#include "engine/backend/SystemDialogs.h"

#include <SDL.h>

namespace engine::backend {

std::optional<int> ShowMessageBox(SDL_Window* window, const std::string& title,
                                  const std::string& text, const std::vector<std::string>& buttons,
                                  std::string* error) {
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
    box.window = window;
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
