/*
 * Checks how a list of command-line arguments turns into an Options value, and how bad arguments
 * turn into an OptionsError. The good lists read the parsed fields back. The bad ones run through
 * a table that pairs an argument list with text its error must contain.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gridlet/Options.h"

using namespace gridlet;

TEST(Options, ParsesEveryOptionInBothSpellings) {
    // The list mixes "--name value" with "--name=value", so a parser that handled only one of the
    // forms would fail here. The seed 4294967295 is the largest 32-bit unsigned value and must not
    // wrap or be refused.
    const Options o = ParseOptions(
        {"--data-dir", "/tmp/g", "--headless", "--frames=30", "--time-step", "0.02", "--screenshot",
         "s.png", "--input-script=in.txt", "--dump-scene", "d.json", "--seed", "4294967295"});
    EXPECT_EQ(o.dataDir, "/tmp/g");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 30);
    EXPECT_FLOAT_EQ(*o.timeStep, 0.02f);
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_EQ(o.inputScript, "in.txt");
    EXPECT_EQ(o.dumpScene, "d.json");
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_FALSE(o.help);

    // With no arguments the frame count and seed stay unset rather than zero, so callers can tell
    // "not given" from a number.
    const Options none = ParseOptions(std::vector<std::string>{});
    EXPECT_FALSE(none.headless);
    EXPECT_FALSE(none.frames.has_value());
    EXPECT_FALSE(none.seed.has_value());
    EXPECT_TRUE(ParseOptions({"--help"}).help);
    EXPECT_EQ(none.nativeBridge, "desktop");

    // The two options go together: the table below has an error for jni without a class path and
    // for a class path without jni.
    const Options jni = ParseOptions({"--native-bridge=jni", "--java-class-path", "plugins.jar"});
    EXPECT_EQ(jni.nativeBridge, "jni");
    EXPECT_EQ(jni.javaClassPath, "plugins.jar");
}

TEST(Options, BadArgumentsAreErrorsThatSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> arguments;
        const char* says;
    };
    // Edges of the accepted ranges: 0 frames and 99999999999 frames are both refused, "10x" shows
    // that trailing text is not ignored, and an empty value counts as a missing one.
    const Case cases[] = {
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"level1"}, "unexpected argument 'level1'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "--frames needs a whole number"},
        {{"--frames", "ten"}, "--frames needs a whole number"},
        {{"--frames", "10x"}, "--frames needs a whole number"},
        {{"--frames", "99999999999"}, "--frames needs a whole number"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--time-step", "0"}, "--time-step needs a time"},
        {{"--time-step", "inf"}, "--time-step needs a time"},
        {{"--time-step", "5"}, "--time-step needs a time"},
        {{"--time-step", "1e-30"}, "--time-step needs a time in seconds from 0.0001 to 1"},
        {{"--data-dir="}, "--data-dir needs a value"},
        {{"--screenshot", ""}, "--screenshot needs a value"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--native-bridge", "android"}, "--native-bridge is desktop or jni"},
        {{"--native-bridge", "jni"}, "--native-bridge jni needs --java-class-path"},
        {{"--java-class-path", "p.jar"}, "--java-class-path is for --native-bridge jni"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        try {
            ParseOptions(c.arguments);
            ADD_FAILURE() << "no error";
        } catch (const OptionsError& e) {
            // A substring match, so a message may say more than the table requires.
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}
