/*
 * Breaks the environment around a PreferenceStore (full disk, read-only directory, locked file)
 * and checks that play goes on from memory while the saved file survives. Both tests follow one
 * path: a healthy store writes known values, a fault from the table is made, a second store runs
 * under it, the fault is mended, and a last store reads what is on disk. The stores meet through
 * the data directory alone, so each must be closed before the next step counts. The fixture's log
 * is kept for the store under fault, which lets the tests count its messages.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "FaultyDirectory.h"
#include "engine/storage/PreferenceStore.h"
#include "fixtures/TempDataDirectory.h"

using namespace engine;
using engine::storage::PreferenceStore;
namespace fs = std::filesystem;

namespace {

const std::string kSession = R"({"BoardCells":[0,-1],"ShapesPanelIds":[4],"Score":12})";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

int MovedAside(const fs::path& directory) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(directory)) {
        // The comparison gives 0 or 1, so the sum counts the matching names.
        n += entry.path().filename().string().find(".corrupt-") != std::string::npos;
    }
    return n;
}

// Returns an empty string when the log holds nothing but plain Log entries, so comparing with ""
// asserts that nothing went wrong.
std::string Problems(const core::Log& log) {
    std::string text;
    for (const auto& entry : log.Recent()) {
        if (entry.type != core::LogType::Log) {
            text += std::string(core::LogTypeName(entry.type)) + ": " + entry.message + "\n";
        }
    }
    return text;
}

// The environment of one data directory, and a second connection that can hold its lock.
struct Environment {
    explicit Environment(const fs::path& data) : disk(data) {}
    // Releases the lock even when a failed assertion leaves the test before the fault is mended.
    ~Environment() { Unlock(); }

    // A failed ASSERT returns from Lock alone; the calling test records the failure but carries
    // on.
    void Lock(const fs::path& file) {
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        // BEGIN EXCLUSIVE takes the lock at once, where a plain BEGIN would wait until the first
        // access to the database.
        ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
    }
    void Unlock() {
        // The check makes a second call harmless: mending the fault unlocks, and the destructor
        // then unlocks again.
        if (other != nullptr) {
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(other);
            other = nullptr;
        }
    }

    storage::testing::FaultyDirectory disk;
    sqlite3* other = nullptr;
};

struct Fault {
    // Becomes part of the test's name, while `what` is the readable phrase for failure traces.
    const char* name;
    const char* what;
    std::function<void(Environment&, const fs::path& file)> make;
    std::function<void(Environment&)> mend;
};

// The order matters: the full-disk test takes index 0, and the suite's range at the end must cover
// the number of rows.
const Fault kFaults[] = {
    {"FullDisk", "a full disk", [](Environment& e, const fs::path&) { e.disk.Fill(); },
     [](Environment& e) { e.disk.Free(); }},
    {"ReadOnlyDirectory", "a read-only directory",
     [](Environment& e, const fs::path&) { e.disk.MakeReadOnly(); },
     [](Environment& e) { e.disk.AllowWrites(); }},
    {"LockedFile", "a file locked by another program",
     [](Environment& e, const fs::path& file) { e.Lock(file); },
     [](Environment& e) { e.Unlock(); }},
};

class StoreFault : public ::testing::Test {
  protected:
    StoreFault() {
        log.SetEchoToStderr(false);
        fs::create_directory(data);
    }

    // The store closes on return, so its values are on disk before a fault is made. It writes to
    // its own log to keep the fixture's log empty for the store under test.
    void KeepPlayerData() {
        core::Log quiet;
        quiet.SetEchoToStderr(false);
        PreferenceStore store(data, quiet);
        ASSERT_TRUE(store.IsPersistent());
        store.SetInt("BEST_SCORE_PREFS", 1234);
        store.SetInt("SOUND_ENABLED_PREFS", 0);
        store.SetString("GAME_SESSION_DATA_PREF", kSession);
    }
    void ExpectPlayerData(PreferenceStore& store, int best) {
        EXPECT_EQ(store.GetInt("BEST_SCORE_PREFS"), best);
        // The fallback is 1, so a lost setting would read as 1 and not pass for the stored 0.
        EXPECT_EQ(store.GetInt("SOUND_ENABLED_PREFS", 1), 0);
        EXPECT_EQ(store.GetString("GAME_SESSION_DATA_PREF"), kSession);
    }
    // The next start on a healthy disk finds everything, as it was.
    void ExpectHealthyStartFinds(int best) {
        core::Log later;
        later.SetEchoToStderr(false);
        PreferenceStore store(data, later);
        EXPECT_TRUE(store.IsPersistent());
        ExpectPlayerData(store, best);
        EXPECT_EQ(Problems(later), "");
        EXPECT_EQ(MovedAside(data), 0);
    }

    // Declaration order matters: `data` is built from `temp` and `file` from `data`, and all three
    // are ready when the constructor body creates the directory.
    support::TempDataDirectory temp;
    fs::path data = temp.Path() / "data";
    fs::path file = data / PreferenceStore::kFileName;
    core::Log log;
};

// The parameter is an index into kFaults.
class StoreEnvironmentFault : public StoreFault, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(StoreEnvironmentFault, AtStartKeepsTheFileAndPlaysOnFromWhatItHolds) {
    const Fault& fault = kFaults[GetParam()];
    Environment environment(data);
    SCOPED_TRACE(std::string(fault.what) + " by " + environment.disk.Method());
    KeepPlayerData();
    const std::string before = ReadFile(file);

    fault.make(environment, file);
    {
        // The inner scope closes this store while the fault still holds, so nothing it does on
        // closing can reach a mended disk.
        PreferenceStore store(data, log);
        EXPECT_FALSE(store.IsPersistent());
        ExpectPlayerData(store, 1234);
        store.SetInt("BEST_SCORE_PREFS", 2000);  // the run goes on, in memory
        EXPECT_EQ(store.GetInt("BEST_SCORE_PREFS"), 2000);
    }
    // An ASSERT, because the next lines index the first entry.
    ASSERT_EQ(log.Recent().size(), 1u) << "said once:\n" << Problems(log);
    EXPECT_EQ(log.Recent()[0].type, core::LogType::Error);
    EXPECT_NE(log.Recent()[0].message.find("cannot write to " + file.string()), std::string::npos)
        << log.Recent()[0].message;
    EXPECT_NE(log.Recent()[0].message.find("left as it is"), std::string::npos);
    fault.mend(environment);

    // Compared as a bool so that a failure does not print two whole database files.
    EXPECT_TRUE(ReadFile(file) == before) << "the player's file is untouched";
    EXPECT_EQ(MovedAside(data), 0);
    // The 2000 set under the fault lived in memory and is gone; the 1234 saved before it remains.
    ExpectHealthyStartFinds(1234);
}

// Of the faults, only a full disk can come while the game runs: a directory cannot turn
// read-only under a file open for writing, and an open store holds a lock that keeps others'
// exclusive locks out.
TEST_F(StoreFault, AFullDiskWhilePlayingKeepsTheLastSavedValuesOnDisk) {
    const Fault& fault = kFaults[0];
    Environment environment(data);
    SCOPED_TRACE(std::string(fault.what) + " by " + environment.disk.Method());
    KeepPlayerData();
    {
        PreferenceStore store(data, log);
        ASSERT_TRUE(store.IsPersistent());
        // Saved while the disk still has room, so 1500 is the score the next start must find. The
        // 2000 set after the fault is seen by this store alone.
        store.SetInt("BEST_SCORE_PREFS", 1500);
        fault.make(environment, file);
        store.SetInt("BEST_SCORE_PREFS", 2000);
        store.SetString("GAME_SESSION_DATA_PREF", kSession);
        EXPECT_FALSE(store.IsPersistent());
        ExpectPlayerData(store, 2000);
        // Two writes follow the fault, yet one message is expected.
        EXPECT_EQ(log.Recent().size(), 1u) << "said once:\n" << Problems(log);
        EXPECT_NE(Problems(log).find("cannot write to"), std::string::npos) << Problems(log);
    }
    fault.mend(environment);
    EXPECT_EQ(MovedAside(data), 0);
    ExpectHealthyStartFinds(1500);
}

// GoogleTest accepts only letters, digits and underscores here and needs unique names, so the
// readable phrase with its spaces would not do.
std::string FaultName(const ::testing::TestParamInfo<int>& info) {
    return kFaults[info.param].name;
}

// Range leaves out its end, giving 0, 1 and 2; a new row in kFaults runs only if the 3 is raised
// too.
INSTANTIATE_TEST_SUITE_P(EachFault, StoreEnvironmentFault, ::testing::Range(0, 3), FaultName);
