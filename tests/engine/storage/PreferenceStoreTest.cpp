/*
 * Runs PreferenceStore against real SQLite files in temporary directories: values of each type,
 * reopening, a killed process, damaged databases, and a directory that cannot be used. The store
 * reports its troubles in the log and carries on with defaults or a fresh database, so the tests
 * check the log as well as the values. RunSql changes the file through a second connection, and
 * MovedAside and ReadFile inspect what is left on disk. Destroying a store closes it, so scopes
 * and reset() decide when a reopening really begins.
 */
#include "engine/storage/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fixtures/TempDataDirectory.h"

using namespace engine;
using engine::storage::PreferenceStore;
namespace fs = std::filesystem;

namespace {

class PreferenceStoreTest : public ::testing::Test {
  protected:
    PreferenceStoreTest() { log.SetEchoToStderr(false); }

    // Handed out as a pointer so that a test can close the store with reset() and open another on
    // the same file.
    std::unique_ptr<PreferenceStore> Open() {
        return std::make_unique<PreferenceStore>(temp.Path(), log);
    }
    fs::path File() const { return temp.Path() / PreferenceStore::kFileName; }

    // An empty fragment matches every message, so passing "" asks whether anything of that type
    // was logged at all.
    bool Logged(core::LogType type, std::string_view fragment) const {
        for (const auto& entry : log.Recent()) {
            if (entry.type == type && entry.message.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    bool LoggedProblems() const {
        for (const auto& entry : log.Recent()) {
            // Everything above a plain message counts, warnings as well as errors.
            if (entry.type != core::LogType::Log) {
                return true;
            }
        }
        return false;
    }

    support::TempDataDirectory temp;
    core::Log log;
};

// The databases moved aside in `directory` (not their -wal and -shm).
std::vector<fs::path> MovedAside(const fs::path& directory) {
    // A name carries eight digits, six digits and, if that name is already taken, a counter.
    // regex_match must cover the whole file name, which is what keeps out names with a further
    // suffix.
    static const std::regex name(R"(prefs\.sqlite3\.corrupt-\d{8}-\d{6}(-\d+)?)");
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(directory)) {
        if (std::regex_match(entry.path().filename().string(), name)) {
            found.push_back(entry.path());
        }
    }
    return found;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteFile(const fs::path& path, std::string_view content) {
    // The temporary stream closes at the end of the statement, so the content can be read as soon
    // as this returns.
    std::ofstream(path, std::ios::binary) << content;
}

// Runs SQL on the database file through a connection of its own.
void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // SQLite allocates the message, so it must be freed by SQLite; a null pointer is accepted.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Makes text of exactly the given size that begins like a saved session. The opening has 10
// characters and each round adds 2, so 1024 is reached after 507 rounds; for an odd size the
// resize cuts the last comma. It is not complete JSON, which does not matter to a store that
// treats it as text.
std::string SessionLikeValue(std::size_t size) {
    std::string value = R"({"cells":[)";
    while (value.size() < size) {
        value += "0,";
    }
    value.resize(size);
    return value;
}

}  // namespace

TEST_F(PreferenceStoreTest, ValuesOfEachTypeReadBackAndAbsentKeysReadTheirDefault) {
    auto store = Open();
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("absent"), 0);
    EXPECT_EQ(store->GetInt("absent", 7), 7);
    EXPECT_EQ(store->GetFloat("absent", 1.5f), 1.5f);
    EXPECT_EQ(store->GetString("absent", "none"), "none");
    EXPECT_EQ(store->GetString("absent"), "");
    EXPECT_FALSE(store->HasKey("absent"));

    for (std::int32_t value : {0, 1, -1, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()}) {
        store->SetInt("int", value);
        // The default of 42 is not among the values, so a failed read cannot pass for a good one.
        EXPECT_EQ(store->GetInt("int", 42), value);
    }
    // 2.0f: a whole-number float must stay a float, not come back as an int.
    for (float value : {2.0f, -0.5f, 3.14159274f, 1e-38f, std::numeric_limits<float>::max(),
                        std::numeric_limits<float>::infinity()}) {
        // Exact comparison is fair here: SQLite keeps a real number as a double, which holds every
        // float without rounding. 1e-38f is below the smallest normal float, so it also checks
        // that tiny values are not flushed to zero.
        store->SetFloat("float", value);
        EXPECT_EQ(store->GetFloat("float", 42.f), value);
    }
    // The length of 10 is given because the text would otherwise end at the embedded zero; a store
    // that treated it as a C string would return just "nul". The empty string must come back as
    // itself and not as the default.
    const std::string strings[] = {"", "plain", "Grüße ✓ 🌿", std::string("nul\0inside", 10),
                                   SessionLikeValue(1024)};
    for (const std::string& value : strings) {
        store->SetString("string", value);
        EXPECT_EQ(store->GetString("string", "default"), value);
        EXPECT_TRUE(store->HasKey("string"));
    }
    EXPECT_FALSE(LoggedProblems());
}

TEST_F(PreferenceStoreTest, AKeyReadAsAnotherTypeReadsTheDefault) {
    auto store = Open();
    store->SetString("k", "12");
    // Text is not parsed: "12" is not the integer 12, so the caller's default comes back.
    EXPECT_EQ(store->GetInt("k", -3), -3);
    EXPECT_EQ(store->GetFloat("k", -3.f), -3.f);
    store->SetInt("k", 12);  // overwriting changes the type
    EXPECT_EQ(store->GetInt("k", -3), 12);
    EXPECT_EQ(store->GetString("k", "d"), "d");
    // An integer is not widened either: the stored 12 reads as -3 when asked for as a float.
    EXPECT_EQ(store->GetFloat("k", -3.f), -3.f);
    store->SetFloat("k", 12.f);
    EXPECT_EQ(store->GetInt("k", -3), -3);
    EXPECT_EQ(store->GetFloat("k", -3.f), 12.f);
    EXPECT_TRUE(store->HasKey("k"));
}

TEST_F(PreferenceStoreTest, DeleteKeyAndDeleteAll) {
    auto store = Open();
    store->SetInt("a", 1);
    store->SetString("b", "two");
    store->SetFloat("c", 3.f);
    store->DeleteKey("a");
    // Deleting a key that does not exist is no error and logs nothing, as the last check confirms.
    store->DeleteKey("never-written");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", -1), -1);
    EXPECT_EQ(store->GetString("b"), "two");
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("c"));
    store->SetInt("a", 5);  // still usable afterwards
    EXPECT_EQ(store->GetInt("a"), 5);
    EXPECT_FALSE(LoggedProblems());
}

TEST_F(PreferenceStoreTest, ValuesSurviveClosingAndReopening) {
    const std::string session = SessionLikeValue(1024);
    {
        auto store = Open();
        store->SetInt("BEST_SCORE_PREFS", 1234);
        store->SetFloat("GAME_SESSION_DURATION_PREF", 61.25f);
        store->SetString("GAME_SESSION_DATA_PREF", session);
        store->SetInt("gone", 1);
        // Deleted before the store closes, so the reopened store shows whether deletions last as
        // well as writes.
        store->DeleteKey("gone");
        store->Save();
    }
    EXPECT_TRUE(fs::exists(File()));
    auto store = Open();
    EXPECT_EQ(store->GetInt("BEST_SCORE_PREFS"), 1234);
    EXPECT_EQ(store->GetFloat("GAME_SESSION_DURATION_PREF"), 61.25f);
    EXPECT_EQ(store->GetString("GAME_SESSION_DATA_PREF"), session);
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_FALSE(LoggedProblems());
}

TEST_F(PreferenceStoreTest, AWriteSurvivesTheProcessBeingKilledRightAfterIt) {
    const std::string session = SessionLikeValue(1024);
    // The fork comes before the parent opens a store, because an SQLite connection must not be
    // carried into a child process.
    const pid_t child = fork();
    ASSERT_NE(child, -1) << std::strerror(errno);
    if (child == 0) {
        // The child never returns into the test framework: it dies with the store still open.
        core::Log childLog;
        childLog.SetEchoToStderr(false);
        PreferenceStore store(temp.Path(), childLog);
        store.SetInt("BEST_SCORE_PREFS", 99);
        store.SetString("GAME_SESSION_DATA_PREF", session);
        store.SetFloat("GAME_SESSION_DURATION_PREF", 0.75f);
        // SIGKILL cannot be caught, so no destructor runs and SQLite never closes the database.
        // The exit below is reached only if the signal fails, and the check on the status would
        // then fail.
        raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    // The killed process never checkpointed: the values are only in the write-ahead log.
    EXPECT_TRUE(fs::exists(File().string() + "-wal"));

    // Opening has to pick up the values from the leftover write-ahead log, and must treat that log
    // as normal: no warning is expected.
    auto store = Open();
    EXPECT_EQ(store->GetInt("BEST_SCORE_PREFS"), 99);
    EXPECT_EQ(store->GetString("GAME_SESSION_DATA_PREF"), session);
    EXPECT_EQ(store->GetFloat("GAME_SESSION_DURATION_PREF"), 0.75f);
    EXPECT_FALSE(LoggedProblems());
}

TEST_F(PreferenceStoreTest, KeysAndValuesWithQuotesAndSqlRoundTrip) {
    // These would break or change a statement if they were pasted into the SQL text. The list also
    // has the wildcards of LIKE and GLOB, and the empty string, which is a valid key.
    const std::string keys[] = {
        "'); DROP TABLE prefs; --",
        "\" OR 1=1 --",
        "key with 'single' and \"double\" quotes",
        "%_*?",
        "",
    };
    {
        auto store = Open();
        store->SetInt("plain", 1);
        int n = 0;
        for (const std::string& key : keys) {
            // The running number makes each value different, so values stored under the wrong key
            // would be noticed.
            store->SetString(key, key + "'; DELETE FROM prefs; --" + std::to_string(n++));
        }
    }
    auto store = Open();
    int n = 0;
    for (const std::string& key : keys) {
        EXPECT_EQ(store->GetString(key), key + "'; DELETE FROM prefs; --" + std::to_string(n++));
    }
    // Still there, so no DELETE or DROP hidden in a key or value was carried out.
    EXPECT_EQ(store->GetInt("plain"), 1);
    EXPECT_FALSE(store->HasKey("%"));  // no pattern matching on keys
    store->DeleteKey(keys[0]);
    EXPECT_FALSE(store->HasKey(keys[0]));
    EXPECT_TRUE(store->HasKey(keys[1]));
    EXPECT_FALSE(LoggedProblems());
}

TEST_F(PreferenceStoreTest, AnUnreadableDatabaseIsMovedAsideAndAFreshOneUsed) {
    struct Case {
        const char* what;
        void (*make)(const fs::path& file);
    };
    // The cases go from a file that is no database at all, through sound databases with the wrong
    // tables or version, to a proper store that has lost its second half.
    const Case cases[] = {
        {"garbage with a garbage write-ahead log",
         [](const fs::path& file) {
             WriteFile(file, std::string(5000, 'g'));
             WriteFile(file.string() + "-wal", "not a wal");
         }},
        {"another program's database",
         [](const fs::path& file) { RunSql(file, "CREATE TABLE scores (name TEXT, points INT)"); }},
        {"a store of an unknown version",
         [](const fs::path& file) {
             RunSql(file,
                    "CREATE TABLE prefs (key TEXT PRIMARY KEY, value); PRAGMA user_version = 9");
         }},
        {"a store without the value column",
         [](const fs::path& file) {
             RunSql(file, "CREATE TABLE prefs (key TEXT PRIMARY KEY); PRAGMA user_version = 1");
         }},
        {"a truncated store",
         [](const fs::path& file) {
             // Builds a store with the expected table and version, so that only the cut makes it
             // unreadable. With 400 rows of 500 characters the file holds at least 200,000 bytes,
             // so halving it removes many pages but leaves the header in place.
             RunSql(file,
                    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                    "PRAGMA user_version = 1;"
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
                    " INSERT INTO prefs SELECT 'key' || i, printf('%.500c', 'v') FROM n;");
             fs::resize_file(file, fs::file_size(file) / 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A directory and log for each case, so the counts of one message and one moved file below
        // belong to it alone.
        support::TempDataDirectory dir;
        core::Log caseLog;
        caseLog.SetEchoToStderr(false);
        const fs::path file = dir.Path() / PreferenceStore::kFileName;
        c.make(file);
        // Read before the store opens, since opening moves the file away.
        const std::string original = ReadFile(file);
        {
            PreferenceStore store(dir.Path(), caseLog);
            EXPECT_TRUE(store.IsPersistent());
            // The replacement starts empty, so the default is returned; the write after it must
            // work at once and outlive the store.
            EXPECT_EQ(store.GetInt("BEST_SCORE_PREFS", -1), -1);
            store.SetInt("BEST_SCORE_PREFS", 10);
            EXPECT_EQ(store.GetInt("BEST_SCORE_PREFS"), 10);
        }
        PreferenceStore reopened(dir.Path(), caseLog);
        EXPECT_EQ(reopened.GetInt("BEST_SCORE_PREFS"), 10);

        // One message for both openings: the recovery warns once, and opening the fresh database
        // again says nothing.
        ASSERT_EQ(caseLog.Recent().size(), 1u);
        EXPECT_EQ(caseLog.Recent()[0].type, core::LogType::Warning);
        const std::string& message = caseLog.Recent()[0].message;
        EXPECT_NE(message.find("moved it aside to prefs.sqlite3.corrupt-"), std::string::npos)
            << message;

        const std::vector<fs::path> aside = MovedAside(dir.Path());
        ASSERT_EQ(aside.size(), 1u);
        // Compared as a plain condition so that a failure does not print the binary content of
        // both files.
        EXPECT_TRUE(ReadFile(aside[0]) == original) << "the player's file is kept as it was";
        // Only one case writes a -wal file, and it is recognised by the words in its label, so
        // changing that label would skip this check. The -wal must move along with its database,
        // under the same new name.
        if (std::string(c.what).find("write-ahead") != std::string::npos) {
            EXPECT_EQ(ReadFile(aside[0].string() + "-wal"), "not a wal");
        }
    }
}

TEST_F(PreferenceStoreTest, AFaultWhileRunningIsRecoveredAndTheCallRetried) {
    auto store = Open();
    store->SetInt("BEST_SCORE_PREFS", 5);
    // Pulls the table away while the store is open, so the fault first appears in the middle of an
    // ordinary call.
    RunSql(File(), "DROP TABLE prefs");

    EXPECT_EQ(store->GetInt("BEST_SCORE_PREFS", -1), -1);  // the value went with the table
    EXPECT_TRUE(Logged(core::LogType::Warning, "moved it aside"));
    EXPECT_EQ(MovedAside(temp.Path()).size(), 1u);
    store->SetInt("BEST_SCORE_PREFS", 6);
    EXPECT_EQ(store->GetInt("BEST_SCORE_PREFS"), 6);

    RunSql(File(), "DROP TABLE prefs");
    // The first recovery was set off by a read and this one by a write. The value has to land in
    // the new database, so the failed write must be run again and not just reported.
    store->SetString("GAME_SESSION_DATA_PREF", "{}");  // a write recovers too, then lands
    EXPECT_EQ(store->GetString("GAME_SESSION_DATA_PREF"), "{}");
    EXPECT_EQ(MovedAside(temp.Path()).size(), 2u)
        << "a second recovery in the same second gets its own name";
    // An empty fragment matches any message, so this rules out errors of every kind; a successful
    // recovery is only a warning.
    EXPECT_FALSE(Logged(core::LogType::Error, ""));
    store.reset();
    // The store was closed just before, so the value comes from the replacement file and not from
    // memory.
    EXPECT_EQ(Open()->GetString("GAME_SESSION_DATA_PREF"), "{}");
}

TEST_F(PreferenceStoreTest, WithNoUsableDirectoryValuesLiveInMemoryForTheRun) {
    // A regular file stands where the directory should be, so no database can be created below it.
    const fs::path blocked = temp.Path() / "not-a-directory";
    WriteFile(blocked, "x");
    PreferenceStore store(blocked, log);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(Logged(core::LogType::Error, "kept in memory"));
    store.SetString("GAME_SESSION_DATA_PREF", "{}");
    store.SetInt("BEST_SCORE_PREFS", 3);
    EXPECT_EQ(store.GetString("GAME_SESSION_DATA_PREF"), "{}");
    EXPECT_EQ(store.GetInt("BEST_SCORE_PREFS"), 3);
    // The file in the way is left as it was, neither replaced nor moved aside.
    EXPECT_EQ(ReadFile(blocked), "x");
}

TEST_F(PreferenceStoreTest, AValueOfAnotherTypeIsReportedOnceAndKeptBeforeAnythingOverwritesIt) {
    struct Case {
        const char* sql;  // the stored value, as another program or an old version left it
        const char* key;
        const char* found;
        std::function<void(PreferenceStore&)> read;  // reads the default
    };
    // Each value is an SQL literal, used both to insert it and later to compare the copy with it.
    // 1099511627776 is 2 to the power of 40: a proper integer for SQLite but too large for 32
    // bits, so it must read as the default and not be cut down to fit.
    const Case cases[] = {
        {"'1234'", "BEST_SCORE_PREFS", "holds text, not a 32-bit integer; it reads as 0",
         [](PreferenceStore& s) { EXPECT_EQ(s.GetInt("BEST_SCORE_PREFS"), 0); }},
        {"1234.5", "BEST_SCORE_PREFS", "holds a real number, not a 32-bit integer",
         [](PreferenceStore& s) { EXPECT_EQ(s.GetInt("BEST_SCORE_PREFS"), 0); }},
        {"1099511627776", "BEST_SCORE_PREFS",
         "holds the integer 1099511627776, not a 32-bit integer",
         [](PreferenceStore& s) { EXPECT_EQ(s.GetInt("BEST_SCORE_PREFS"), 0); }},
        {"x'7B7D'", "GAME_SESSION_DATA_PREF", "holds a blob, not text; it reads as nothing",
         [](PreferenceStore& s) { EXPECT_EQ(s.GetString("GAME_SESSION_DATA_PREF"), ""); }},
        {"42", "GAME_SESSION_DATA_PREF", "holds the integer 42, not text",
         [](PreferenceStore& s) { EXPECT_EQ(s.GetString("GAME_SESSION_DATA_PREF"), ""); }},
        {"'61'", "GAME_SESSION_DURATION_PREF", "holds text, not a real number",
         [](PreferenceStore& s) { EXPECT_EQ(s.GetFloat("GAME_SESSION_DURATION_PREF"), 0.f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        support::TempDataDirectory dir;
        // This temporary store creates the database with its table and is closed at the end of the
        // statement, before RunSql adds the odd value.
        PreferenceStore(dir.Path(), log).SetInt("other", 1);
        RunSql(dir.Path() / PreferenceStore::kFileName,
               (std::string("INSERT INTO prefs VALUES ('") + c.key + "', " + c.sql + ")").c_str());
        // Drops what earlier cases and the setup logged. The new log needs its echo turned off
        // again.
        log = core::Log();
        log.SetEchoToStderr(false);
        // Each of the two rounds is one run of the game, with two reads in it. Four reads in all
        // must give two warnings, one for each store.
        for (int start = 0; start < 2; ++start) {
            PreferenceStore store(dir.Path(), log);
            c.read(store);
            c.read(store);
            if (start == 1) {
                // Overwrites the odd value only after it has been read, so the original survives
                // just in the copy that the read made.
                store.SetInt(c.key, 7);  // the game writes over it
            }
        }
        ASSERT_EQ(log.Recent().size(), 2u) << "once a run";
        for (const auto& entry : log.Recent()) {
            EXPECT_EQ(entry.type, core::LogType::Warning);
            EXPECT_NE(entry.message.find(std::string("\"") + c.key + "\" " + c.found),
                      std::string::npos)
                << entry.message;
        }
        // One copy, however often it was read, holding exactly what was stored.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir.Path() / PreferenceStore::kFileName).c_str(), &db), SQLITE_OK);
        sqlite3_stmt* query = nullptr;
        // Asks for the number of copies, the name of one, and whether one equals the stored value.
        // The types are compared as well because SQLite treats 1 and 1.0 as equal; max turns the
        // comparison into 1 if it holds for a copy.
        const std::string sql = std::string("SELECT count(*), max(key), max(value = ") + c.sql +
                                " AND typeof(value) = typeof(" + c.sql +
                                ")) FROM prefs WHERE key LIKE '" + c.key + ".unreadable-%'";
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &query, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
        // The second run read the same odd value and must have found the existing copy instead of
        // making another.
        EXPECT_EQ(sqlite3_column_int(query, 0), 1);
        EXPECT_EQ(sqlite3_column_int(query, 2), 1) << "the copy is the stored value";
        // Copied into a string at once, because SQLite's pointer is valid only until the statement
        // is stepped again or finalized.
        const std::string copy = reinterpret_cast<const char*>(sqlite3_column_text(query, 1));
        EXPECT_NE(log.Recent()[0].message.find("kept as \"" + copy + "\""), std::string::npos)
            << log.Recent()[0].message;
        // The statement goes first: sqlite3_close refuses to close a connection that still has
        // one.
        sqlite3_finalize(query);
        sqlite3_close(db);
    }
}
