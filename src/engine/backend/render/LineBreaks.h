#pragma once

#include <SDL_ttf.h>

#include <string>
#include <vector>

namespace engine::backend::render {

/// One character of a UTF-8 text; bytes that are no UTF-8 count as characters of their own.
struct Character {
    char32_t c;
    std::size_t at;  // byte offset of the character in the text
};
std::vector<Character> Characters(const std::string& text);

/// The text with a line break wherever a line of Chinese or Japanese is full, at a place the
/// writing allows (SDL_ttf breaks only at spaces, else anywhere), and `wrapPx` set to 0: SDL_ttf
/// is to break at those alone (it would add an empty line after a line that fills the width).
/// Other texts come back as they are.
std::string BreakIdeographicLines(TTF_Font* font, const std::string& text, int& wrapPx);

}  // namespace engine::backend::render
