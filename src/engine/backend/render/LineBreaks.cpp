/*
 * Decodes UTF-8 into code points with byte offsets, and uses them to break Chinese or Japanese
 * text into lines that fit a pixel width. The breaker works paragraph by paragraph: it measures
 * how many characters fit, moves the cut back to a permitted place and copies the bytes up to it
 * by offset. Measuring uses the size the font has at that moment, so the caller sets it first.
 */
#include "engine/backend/render/LineBreaks.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace engine::backend::render {

namespace {

// Chinese and Japanese write no spaces between words: a line may break between any two
// characters, except before closing punctuation or after opening punctuation.
bool IsIdeographic(char32_t c) {
    // The first range also takes in kana and CJK punctuation such as U+3001; Hangul syllables,
    // from U+AC00, lie outside all three.
    return (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xf900 && c <= 0xfaff) ||
           (c >= 0xff00 && c <= 0xffef);
}

bool StartsNoLine(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U"、。，．・：；？！ー）」』】〕〉》”’ぁぃぅぇぉっゃゅょァィゥェォッャュョ…,.:;?!)]}";
    return kClosing.find(c) != std::u32string_view::npos;
}

bool EndsNoLine(char32_t c) {
    static constexpr std::u32string_view kOpening = U"（「『【〔〈《“‘([{";
    return kOpening.find(c) != std::u32string_view::npos;
}

bool IsWordCharacter(char32_t c) {
    // The ASCII test comes first because std::isalnum is defined only for EOF and the values of an
    // unsigned char.
    return c < 0x80 && c != ' ' &&
           (std::isalnum(static_cast<int>(c)) != 0 || c == '\'' || c == '-');
}

}  // namespace

std::vector<Character> Characters(const std::string& text) {
    std::vector<Character> characters;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80       ? 1
                           : lead >> 5 == 6  ? 2
                           : lead >> 4 == 14 ? 3
                           : lead >> 3 == 30 ? 4
                                             : 1;
        // For the bytes E3 81 82 the lead keeps 3, and the two continuation bytes turn that into
        // 0xC1 and then 0x3042.
        char32_t c = length == 1 ? lead : lead & (0x7f >> length);
        // A sequence cut short by the end of the text is decoded from the bytes that are there.
        for (int k = 1; k < length && i + k < text.size(); ++k) {
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        }
        characters.push_back({c, i});
        i += static_cast<std::size_t>(length);
    }
    return characters;
}

std::string BreakIdeographicLines(TTF_Font* font, const std::string& text, int& wrapPx) {
    const std::vector<Character> all = Characters(text);
    if (wrapPx <= 0 || std::none_of(all.begin(), all.end(),
                                    [](const Character& ch) { return IsIdeographic(ch.c); })) {
        return text;
    }
    const int width = wrapPx;
    wrapPx = 0;
    std::string out;
    std::size_t lineStart = 0;  // index into `all`
    while (lineStart < all.size()) {
        std::size_t lineEnd = lineStart;  // the paragraph's end: the next "\n" or the text's end
        while (lineEnd < all.size() && all[lineEnd].c != '\n') {
            ++lineEnd;
        }
        const std::size_t from = all[lineStart].at;
        const std::size_t to = lineEnd < all.size() ? all[lineEnd].at : text.size();
        const std::string rest = text.substr(from, to - from);
        int extent = 0, count = 0;
        // An empty paragraph also ends here, with 0 of 0 characters, so blank lines are kept. A
        // failed measurement copies the paragraph unbroken.
        if (TTF_MeasureUTF8(font, rest.c_str(), width, &extent, &count) != 0 ||
            static_cast<std::size_t>(count) >= lineEnd - lineStart) {
            out += rest;
            if (lineEnd < all.size()) {
                out += '\n';
            }
            lineStart = lineEnd + 1;
            continue;
        }
        std::size_t cut = lineStart + static_cast<std::size_t>(std::max(count, 1));
        // Back off past characters that may not start a line or end one, and out of a word.
        std::size_t best = cut;
        // With "日本。" and room for two characters the cut moves from 2 to 1, so that 本 goes down
        // together with the full stop.
        while (best > lineStart + 1 &&
               (StartsNoLine(all[best].c) || EndsNoLine(all[best - 1].c) ||
                (IsWordCharacter(all[best].c) && IsWordCharacter(all[best - 1].c)))) {
            --best;
        }
        if (best > lineStart + 1 || !(StartsNoLine(all[best].c) || EndsNoLine(all[best - 1].c))) {
            cut = best;
        }
        out += text.substr(from, all[cut].at - from);
        out += '\n';
        while (cut < lineEnd && all[cut].c == ' ') {
            ++cut;  // a space at a break is not drawn
        }
        lineStart = cut;
        // The skipped spaces ran to the paragraph's end: the break just added would leave an empty
        // line, so the paragraph's own newline, if it has one, takes its place.
        if (cut == lineEnd) {
            lineStart = lineEnd + 1;
            out.pop_back();
            if (lineEnd < all.size()) {
                out += '\n';
            }
        }
    }
    return out;
}

}  // namespace engine::backend::render
