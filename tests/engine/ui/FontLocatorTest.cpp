#include "engine/backend/render/FontLocator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/core/Log.h"

using namespace engine;
using namespace engine::backend::render;

namespace {

/// Sets TILES_FONT for one test and restores what was there.
class FontVariable {
  public:
    explicit FontVariable(const char* value) {
        if (const char* old = std::getenv("TILES_FONT")) {
            _old = old;
            _had = true;
        }
        setenv("TILES_FONT", value, 1);
    }
    ~FontVariable() {
        if (_had) {
            setenv("TILES_FONT", _old.c_str(), 1);
        } else {
            unsetenv("TILES_FONT");
        }
    }

  private:
    std::string _old;
    bool _had = false;
};

// Not the game's: the engine takes the variable and the family from the application.
core::FontPreference Preference(std::string family = "Comfortaa") {
    return {"TILES_FONT", std::move(family), "fonts-tiles"};
}

}  // namespace

TEST(FontLocator, TheVariableNamesTheFontAndAnUnreadableOneFallsBackWithAWarning) {
    const std::string dejavu = FindFontFile("DejaVu Sans", true);
    ASSERT_FALSE(dejavu.empty()) << "fonts-dejavu-core is part of the set-up";
    core::Log log;
    log.SetEchoToStderr(false);
    {
        FontVariable named(dejavu.c_str());
        EXPECT_EQ(FindInterfaceFont(Preference(), &log), dejavu);
        EXPECT_TRUE(log.Recent().empty());
    }
    {
        FontVariable missing("/no/such/font.ttf");
        const std::string found = FindInterfaceFont(Preference(), &log);
        EXPECT_FALSE(found.empty());
        EXPECT_NE(found, "/no/such/font.ttf");
        ASSERT_FALSE(log.Recent().empty());
        EXPECT_NE(log.Recent().front().message.find("/no/such/font.ttf"), std::string::npos);
    }
    {
        // Readable, but no font: the score would not be drawn at all.
        const std::string notAFont = ::testing::TempDir() + "gridlet-not-a-font.ttf";
        std::ofstream(notAFont) << "just some text, not a font\n";
        FontVariable named(notAFont.c_str());
        log = core::Log();
        log.SetEchoToStderr(false);
        const std::string found = FindInterfaceFont(Preference(), &log);
        EXPECT_FALSE(found.empty());
        EXPECT_NE(found, notAFont);
        ASSERT_FALSE(log.Recent().empty());
        EXPECT_NE(log.Recent().front().message.find("is not a font file"), std::string::npos)
            << log.Recent().front().message;
        std::remove(notAFont.c_str());
    }
}

TEST(FontLocator, AFamilyThatIsNotInstalledIsNotSubstituted) {
    EXPECT_EQ(FindFontFile("No Such Family Gridlet", true), "");
    EXPECT_NE(FindFontFile("Comfortaa", true).find("Comfortaa-Bold"), std::string::npos);
}

TEST(FontLocator, AMissingPreferredFamilyFallsBackToDejaVuNamingItsPackage) {
    core::Log log;
    log.SetEchoToStderr(false);
    EXPECT_EQ(FindInterfaceFont(Preference("No Such Family"), &log),
              FindFontFile("DejaVu Sans", true));
    ASSERT_EQ(log.Recent().size(), 1u);
    EXPECT_NE(log.Recent().front().message.find("fonts-tiles"), std::string::npos);
}

// Noto Sans CJK holds one face per region: Japanese and Chinese get the same characters in
// their own forms; a script no installed font has gets no face at all.
TEST(FontLocator, AFallbackHasEveryGlyphAndTheFormsOfTheLanguage) {
    const std::vector<char32_t> play = {U'プ', U'レ', U'イ', U'直'};
    const FontFace japanese = FindFallbackFont(play, "ja");
    const FontFace chinese = FindFallbackFont(play, "zh-cn");
    ASSERT_FALSE(japanese.file.empty());
    ASSERT_FALSE(chinese.file.empty());
    EXPECT_NE(japanese, chinese);
    EXPECT_EQ(japanese.file, chinese.file);  // one collection, two faces
    EXPECT_FALSE(FindFallbackFont({U'中'}, "").file.empty());
    EXPECT_TRUE(FindFallbackFont({char32_t{0x10fffd}}, "ja").file.empty());  // private use
}
