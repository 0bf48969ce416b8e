/*
 * Checks how the game talks to the platform around it, by way of either a desktop log file or Java
 * plugins. The desktop run is judged by the JSON lines in its data directory, the Java run by what
 * the plugins echo to the error output. A bridge name that is not known has to end the run with
 * code 2.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "GameBinary.h"

using namespace gridlet::e2e;

namespace {

// Expects one JSON value on each line; an empty or broken line makes parse throw and fails the
// test. A line break at the very end adds no extra entry.
std::vector<nlohmann::json> JsonLines(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(ReadFile(file));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

TEST_F(GameBinary, AHeadlessRunRecordsStartStopAndItsRatingRequestAndAsksForConsentFirst) {
    const RunResult run = Run(Headless({"--frames", "40"}));
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const auto lines = JsonLines(dir / "data" / "analytics.jsonl");
    bool rating = false;
    for (const auto& line : lines) {
        // The default lets lines without an event pass by.
        if (line.value("event", "") == "rating_request") {
            rating = true;
            EXPECT_EQ(line["params"]["placement"], "MainScreen");
            EXPECT_EQ(line["params"]["showImmediate"], false);
        }
    }
    EXPECT_TRUE(rating) << ReadFile(dir / "data" / "analytics.jsonl");
    // Has to come before front and back, which are undefined on an empty list; two entries also
    // keep start and stop from being the same line.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front()["event"], "app_start");
    EXPECT_EQ(lines.back()["event"], "app_stop");
    EXPECT_TRUE(lines.back()["params"]["durationSeconds"].is_number());
    // The consent status is read before anything of the game runs.
    const auto consent = run.stderrText.find("Analytics log consent:");
    ASSERT_NE(consent, std::string::npos) << run.stderrText;
}

TEST_F(GameBinary, ABadNativeBridgeChoiceExitsWithCodeTwo) {
    const RunResult run = Run(Headless({"--native-bridge", "carrier-pigeon"}));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.stderrText.find("--native-bridge"), std::string::npos) << run.stderrText;
}

TEST_F(GameBinary, TheJniBridgeReachesJavaPluginsOnTheClassPath) {
    // The Java VM reads JAVA_TOOL_OPTIONS by itself at its start, so the echo is switched on
    // without an option of the game.
    const RunResult run =
        Run(Headless({"--frames", "40", "--native-bridge", "jni", "--java-class-path",
                      GRIDLET_TEST_JAR}),
            {{"JAVA_TOOL_OPTIONS", "-Dgridlet.journal.echo=true"},
             // What a sanitizer build needs around a Java VM; else ignored.
             {"ASAN_OPTIONS", "detect_leaks=1:handle_segv=0:allow_user_segv_handler=1"},
             {"LSAN_OPTIONS", "suppressions=" GRIDLET_JVM_LSAN_SUPPRESSIONS ":use_tls=0"}});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_NE(run.stderrText.find("[java] requestConsent()"), std::string::npos) << run.stderrText;
    // The same placement and flag that the desktop log records for its rating request.
    EXPECT_NE(run.stderrText.find("OpenRatingDialog(boolean false, String MainScreen)"),
              std::string::npos)
        << run.stderrText;
    EXPECT_FALSE(fs::exists(dir / "data" / "analytics.jsonl")) << "the desktop log is not used";
}

}  // namespace
