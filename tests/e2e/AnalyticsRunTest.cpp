/*
 * Plays a scripted session with the real game binary, then checks that its analytics log holds the
 * expected events in order. EventLines reduces the log to comparable strings, and the test looks
 * for its own list among them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "GameBinary.h"

using namespace gridlet::e2e;

namespace {

/// "Event {params}" for every event line of the desktop analytics log, in order.
std::vector<std::string> EventLines(const fs::path& file) {
    std::vector<std::string> events;
    std::istringstream in(ReadFile(file));
    for (std::string line; std::getline(in, line);) {
        // The ordered kind keeps the keys as the log has them, so the text can be compared whole;
        // the plain kind would sort "newGame" before "placement". A line that is not JSON throws
        // and fails the test.
        const auto json = nlohmann::ordered_json::parse(line);
        if (!json.contains("event")) {
            continue;
        }
        const std::string name = json["event"];
        if (name == "app_start" || name == "app_stop" || name == "rating_request") {
            continue;  // what the desktop plugins add of their own
        }
        // Null parameters leave the bare name, as in "InstructionShow".
        events.push_back(json["params"].is_null() ? name : name + " " + json["params"].dump());
    }
    return events;
}

TEST_F(GameBinary, APlayADropAndHomeAreRecordedInTheAnalyticsLog) {
    const fs::path script = dir / "play.script";
    // Presses Play at 2.0, drags from the panel to the board between 3.5 and 4.0, presses Home at
    // 5.0 and quits at 6.5.
    WriteFile(script,
              "2.0 down 0 -1.25\n2.05 up 0 -1.25\n"
              "3.5 down -2.005 -2.917\n3.6 move -1.5 -2\n3.7 move -0.5 0\n3.8 move 0 0.6\n"
              "3.9 move 0 0.61\n4.0 up 0 0.61\n"
              "5.0 down -2.24 4.11\n5.05 up -2.24 4.11\n"
              "6.5 quit\n");
    const RunResult run = Run(Headless({"--seed", "3", "--input-script", script.string()}));
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const auto events = EventLines(dir / "data" / "analytics.jsonl");
    const std::vector<std::string> expected{
        R"(MainScreenShow {"placement":"AppOpen"})",
        R"(MainScreenPlayClick {"newGame":"True"})",
        R"(GameScreenShow {"placement":"MainScreen","newGame":"True"})",
        R"(GameSessionStart {"placement":"MainScreen","newGame":"True"})",
        "InstructionShow",
        "GameScreenHomeClick",
        R"(MainScreenShow {"placement":"GameScreen"})",
    };
    // Drops may add their own events between these; the order of these is fixed.
    std::size_t next = 0;
    // `next` moves on only at a match, so other events are passed over. If "InstructionShow" were
    // absent, `next` would stay at 4 and the check below would fail even though later events are
    // there.
    for (const auto& event : events) {
        if (next < expected.size() && event == expected[next]) {
            ++next;
        }
    }
    EXPECT_EQ(next, expected.size()) << ::testing::PrintToString(events);
}

}  // namespace
