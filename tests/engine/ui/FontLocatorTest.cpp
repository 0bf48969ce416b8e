#include "engine/backend/render/FontLocator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/app/Log.h"

using namespace engine;
using namespace engine::backend::render;

namespace {

/// Sets GRIDLET_FONT for one test and restores what was there.
class FontVariable {
  public:
    explicit FontVariable(const char* value) {
        if (const char* old = std::getenv("GRIDLET_FONT")) {
            _old = old;
            _had = true;
        }
        setenv("GRIDLET_FONT", value, 1);
    }
    ~FontVariable() {
        if (_had) {
            setenv("GRIDLET_FONT", _old.c_str(), 1);
        } else {
            unsetenv("GRIDLET_FONT");
        }
    }

  private:
    std::string _old;
    bool _had = false;
};

}  // namespace

TEST(FontLocator, TheVariableNamesTheFontAndAnUnreadableOneFallsBackWithAWarning) {
    const std::string dejavu = FindFontFile("DejaVu Sans", true);
    ASSERT_FALSE(dejavu.empty()) << "fonts-dejavu-core is part of the set-up";
    app::Log log;
    log.SetEchoToStderr(false);
    {
        FontVariable named(dejavu.c_str());
        EXPECT_EQ(FindInterfaceFont(&log), dejavu);
        EXPECT_TRUE(log.Recent().empty());
    }
    {
        FontVariable missing("/no/such/font.ttf");
        const std::string found = FindInterfaceFont(&log);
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
        log = app::Log();
        log.SetEchoToStderr(false);
        const std::string found = FindInterfaceFont(&log);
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
