/*
 * Checks where Japanese text is broken into lines, measured with a real font that has the needed
 * glyphs. The fixture expresses widths in columns of one full-width character, calls the breaker,
 * splits the result at its newlines and measures each line again. Text without ideographs must
 * come back unchanged, along with its wrap width.
 */
#include "engine/backend/render/LineBreaks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/render/FontLocator.h"

using namespace engine::backend::render;

namespace {

class JapaneseFont : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        const FontFace face = FindFallbackFont({U'あ', U'字'}, "ja");
        ASSERT_FALSE(face.file.empty()) << "fonts-noto-cjk (scripts/setup.sh) draws Japanese";
        font = TTF_OpenFontIndex(face.file.c_str(), 20, face.index);
        ASSERT_NE(font, nullptr);
        TTF_SizeUTF8(font, "あ", &em, nullptr);
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion in SetUp, when the font may not have been
        // opened.
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
        TTF_Quit();
    }
    std::vector<std::string> Lines(const std::string& text, int columns) {
        // The extra half character absorbs small differences in measured width without leaving
        // room for another column.
        int wrap = columns * em + em / 2;
        const std::string broken = BreakIdeographicLines(font, text, wrap);
        EXPECT_EQ(wrap, 0) << "SDL_ttf breaks at the breaks alone";
        std::vector<std::string> lines;
        std::size_t from = 0;
        for (std::size_t at = broken.find('\n'); at != std::string::npos;
             at = broken.find('\n', from)) {
            lines.push_back(broken.substr(from, at - from));
            from = at + 1;
        }
        // The text after the last newline has no break to end it, so it is added here; a text
        // without breaks gives one line.
        lines.push_back(broken.substr(from));
        for (const std::string& line : lines) {
            int width = 0;
            TTF_SizeUTF8(font, line.c_str(), &width, nullptr);
            EXPECT_LE(width, columns * em + em / 2) << line;
        }
        return lines;
    }

    TTF_Font* font = nullptr;
    int em = 0;
};

}  // namespace

// A full stop or a closing bracket never starts a line, an opening bracket never ends one:
// the character before goes to the next line with it.
TEST_F(JapaneseFont, LinesBreakWhereJapaneseAllowsAndFitTheWidth) {
    // Five columns would hold "あいうえお", but then "。" would start the next line, so "お" moves down
    // with it. In the next case "「" would fit as the fourth column but may not end a line.
    EXPECT_EQ(Lines("あいうえお。かきくけこ", 5),
              (std::vector<std::string>{"あいうえ", "お。かきく", "けこ"}));
    EXPECT_EQ(Lines("あいう「かき」", 4), (std::vector<std::string>{"あいう", "「かき」"}));
    EXPECT_EQ(Lines("あいうえ\nかき", 5), (std::vector<std::string>{"あいうえ", "かき"}));
}

TEST_F(JapaneseFont, TextsWithoutIdeographsAreLeftToSdlTtf) {
    int wrap = 3 * em;
    EXPECT_EQ(BreakIdeographicLines(font, "plain words that wrap", wrap), "plain words that wrap");
    // The width stays set, unlike the 0 expected after ideographic breaking, so SDL_ttf still
    // wraps this text.
    EXPECT_EQ(wrap, 3 * em);
}
