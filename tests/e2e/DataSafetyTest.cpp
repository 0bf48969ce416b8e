/*
 * Checks that a game started on a data directory already in use exits with an error and leaves the
 * stored data as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GameBinary.h"
#include "engine/storage/InstanceLock.h"

using namespace gridlet::e2e;

TEST_F(GameBinary, ASecondGameOnTheSameDataDirectorySaysSoAndWritesNothing) {
    const fs::path data = dir / "data";
    // This run creates the store, so there is something to compare with afterwards.
    ASSERT_EQ(Run(Headless({"--frames", "3"})).exitCode, 0);
    const fs::path store = data / "prefs.sqlite3";
    const std::string before = ReadFile(store);

    // This test process stands for the game already running there.
    const engine::storage::InstanceLock running(data);
    ASSERT_EQ(running.GetState(), engine::storage::InstanceLock::State::Held);
    const RunResult second = Run(Headless({"--frames", "3"}));
    EXPECT_EQ(second.exitCode, 1);
    // The lock's holder is this test process, so the message has to name its own process number.
    EXPECT_NE(second.stderrText.find("Gridlet is already running with the data directory " +
                                     data.string() + " (process " + std::to_string(getpid()) + ")"),
              std::string::npos)
        << second.stderrText;
    // Compared inside EXPECT_TRUE so that a failure does not print the binary contents of the
    // store.
    EXPECT_TRUE(ReadFile(store) == before);
    EXPECT_FALSE(fs::exists(data / "prefs.sqlite3-wal")) << "the store was not even opened";
}
