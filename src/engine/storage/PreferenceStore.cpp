/*
 * Stores key/value preferences in a SQLite file and keeps answering when that file fails. Getters
 * and setters bind a prepared statement inside Run, which sorts a failure by its SQLite code:
 * damage goes to Recover, which moves the file aside and starts an empty one, and trouble around
 * the file goes to Degrade, which continues on a copy in memory; the operation is then tried once
 * more. These paths share _db, the four statements and _persistent, which tells whether _db is the
 * file on disk. Each switch closes the old connection before opening another.
 */
#include "engine/storage/PreferenceStore.h"

#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>

namespace engine::storage {

namespace fs = std::filesystem;

namespace {

// SQLite's special name for a private database in memory. Open compares against it to skip the
// journal mode warning.
constexpr const char* kInMemory = ":memory:";
constexpr const char* kSchemaVersion = "1";
// Long enough to ride out another instance's commit, short enough not to freeze a frame for long.
constexpr int kBusyTimeoutMs = 250;

// The value column has no declared type, so SQLite keeps each value's own type (INTEGER, REAL,
// TEXT) and the getters can tell an int from a float from a string.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
constexpr const char* kSelect = "SELECT value FROM prefs WHERE key = ?1";
// BindKey binds the key as ?1 and the setters bind the value as ?2. An overwrite replaces the
// stored type as well, so a key can turn from integer into text.
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

// Suffixes SQLite appends to the database's file name: the first two in WAL mode, the last with a
// rollback journal.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

// Damage to the file itself, which only a fresh database cures: SQLite says it is not a
// database or is malformed, the integrity check fails, or the table is gone. Everything else (a
// full disk, a read-only or missing directory, another process's lock, an I/O error) says
// nothing about the player's data, which must stay where it is.
bool IsDamage(int code) {
    // An extended code carries its primary code in the low byte, so SQLITE_CORRUPT_VTAB, 267, is
    // matched here as 11, SQLITE_CORRUPT.
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // at run time: the table or its columns are gone
        case SQLITE_SCHEMA:
            return true;
        default:
            return false;
    }
}

// Faults of the surroundings: the file cannot be written (or not even read) now, but may be on
// the next start. The run goes on from a copy in memory.
bool IsEnvironmentFault(int code) {
    // Tested before masking, which would fold it into SQLITE_IOERR: running out of memory is no
    // reason to give up the file.
    if (code == SQLITE_IOERR_NOMEM) {
        return false;
    }
    switch (code & 0xff) {
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_AUTH:
            return true;
        default:
            return false;
    }
}

// Binding ends in SQLITE_OK, while a step ends in SQLITE_ROW or SQLITE_DONE.
bool IsSuccess(int code) {
    return code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE;
}

bool Present(const std::string& path) {
    std::error_code error;
    // The link itself is looked at, not its target, so a dangling symbolic link counts as present.
    // A failed lookup counts as absent.
    return fs::exists(fs::symlink_status(path, error));
}

// Local time to the second. Two calls can return the same text, which is why KeepCopy and
// MoveAside add a counter.
std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// The path as a URI's path: every byte but the unreserved ones percent-encoded.
std::string UriPath(const fs::path& path) {
    static const char* kHex = "0123456789ABCDEF";
    std::string uri;
    // The unsigned type keeps the shift and the isalnum argument non-negative for bytes above
    // 0x7F. A space becomes "%20", and a "?" becomes "%3F" instead of starting the URI's query
    // part.
    for (const unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    return uri;
}

// SQLite's message with the system's reason behind it: "disk I/O error" alone does not tell a
// full disk from a broken one.
std::string ErrorText(sqlite3* db) {
    std::string text = sqlite3_errmsg(db);
    const int code = sqlite3_extended_errcode(db) & 0xff;
    const bool fromSystem = code == SQLITE_IOERR || code == SQLITE_FULL ||
                            code == SQLITE_CANTOPEN || code == SQLITE_READONLY;
    // The system's number is used only for codes that come from the operating system; with others
    // it could belong to an earlier failure.
    if (const int error = sqlite3_system_errno(db); fromSystem && error != 0) {
        text += std::string(" (") + std::strerror(error) + ")";
    }
    return text;
}

// What is wrong around the file, in words: SQLite's own message often names only the file.
std::string Surroundings(const fs::path& directory) {
    std::string found;
    if (access(directory.c_str(), W_OK) != 0) {
        found += "; the directory cannot be written: " + std::string(std::strerror(errno));
    }
    struct statvfs disk {};
    // f_bavail counts the blocks open to ordinary users, so a disk with only reserved blocks left
    // is reported as full.
    if (statvfs(directory.c_str(), &disk) == 0 && disk.f_bavail == 0) {
        found += "; the disk is full";
    }
    return found;
}

// What a stored value is, for a log line.
std::string Describe(sqlite3_stmt* row) {
    switch (sqlite3_column_type(row, 0)) {
        case SQLITE_INTEGER:
            return "the integer " + std::to_string(sqlite3_column_int64(row, 0));
        case SQLITE_FLOAT:
            return "a real number";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_BLOB:
            return "a blob";
        default:
            return {};  // no value: a NaN float, which reads as the default by design
    }
}

// SQLITE_STATIC makes SQLite keep the pointer, not a copy, so the key must outlive the binding.
// Step clears the bindings before it returns, and the callers clear them when binding fails.
int BindKey(sqlite3_stmt* statement, const std::string& key) {
    return sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

}  // namespace

PreferenceStore::PreferenceStore(const fs::path& directory, core::Log& log)
    : _file(directory / kFileName), _log(log) {
    try {
        std::error_code error;
        fs::create_directories(directory, error);
        // With no directory there is no file to copy from or move aside, so neither Degrade nor
        // Recover is tried.
        if (error) {
            OpenInMemory("cannot create the directory " + directory.string() + " (" +
                         error.message() + ")");
            return;
        }
        const Outcome opened = Open(_file.string());
        if (opened.code == SQLITE_OK) {
            _persistent = true;
        } else if (IsDamage(opened.code)) {
            Recover(opened.message);
        } else {
            Degrade(opened.message);
        }
    } catch (const std::exception& e) {
        OpenInMemory(std::string("cannot open ") + _file.string() + " (" + e.what() + ")");
    }
}

PreferenceStore::~PreferenceStore() {
    Close();
}

// A missing key and a failed read both leave the default in place, as the callback runs only for a
// row.
std::int32_t PreferenceStore::GetInt(const std::string& key, std::int32_t defaultValue) {
    std::int32_t result = defaultValue;
    std::string found;
    Read(key, [&](sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 0) != SQLITE_INTEGER) {
            found = Describe(row);
            return;
        }
        const sqlite3_int64 value = sqlite3_column_int64(row, 0);
        // SQLite integers have 64 bits. A stored 3000000000 exceeds 2147483647, so it is reported
        // and the default returned, where a bare cast would give -1294967296.
        if (value >= std::numeric_limits<std::int32_t>::min() &&
            value <= std::numeric_limits<std::int32_t>::max()) {
            result = static_cast<std::int32_t>(value);
        } else {
            found = "the integer " + std::to_string(value);
        }
    });
    // The report waits until Read has returned: it reaches HasKey, which steps the same _select
    // statement the callback's row belongs to.
    if (!found.empty()) {
        ReportUnreadable(key, found, "a 32-bit integer", std::to_string(defaultValue));
    }
    return result;
}

void PreferenceStore::SetInt(const std::string& key, std::int32_t value) {
    Write(key, [value](sqlite3_stmt* s) { return sqlite3_bind_int(s, 2, value); });
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) {
    float result = defaultValue;
    std::string found;
    Read(key, [&](sqlite3_stmt* row) {
        // No conversion from integers: a key written with SetInt reads as the default here.
        // SetFloat(1.0f) passes, because the untyped column keeps it a REAL.
        if (sqlite3_column_type(row, 0) == SQLITE_FLOAT) {
            result = static_cast<float>(sqlite3_column_double(row, 0));
        } else {
            found = Describe(row);
        }
    });
    if (!found.empty()) {
        ReportUnreadable(key, found, "a real number", std::to_string(defaultValue));
    }
    return result;
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
    // Every float is exact as a double, so the value reads back bit for bit.
    Write(key, [value](sqlite3_stmt* s) { return sqlite3_bind_double(s, 2, value); });
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
    std::string result = defaultValue;
    std::string found;
    Read(key, [&](sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 0) == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
            // The length is asked for after the text, so it is the byte count of the UTF-8 form.
            // The copy is needed because the row's buffer does not survive the reset in Step.
            result.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        } else {
            found = Describe(row);
        }
    });
    if (!found.empty()) {
        ReportUnreadable(key, found, "text",
                         defaultValue.empty() ? "nothing" : "\"" + defaultValue + "\"");
    }
    return result;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    Write(key, [&value](sqlite3_stmt* s) {
        return sqlite3_bind_text64(s, 2, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
    });
}

// True for a stored value of whatever type, including the NULL left by a NaN float. A failed read
// gives false.
bool PreferenceStore::HasKey(const std::string& key) {
    bool found = false;
    Read(key, [&](sqlite3_stmt*) { found = true; });
    return found;
}

void PreferenceStore::DeleteKey(const std::string& key) {
    Run("delete", &key, [&] {
        const int bound = BindKey(_delete, key);
        if (bound != SQLITE_OK) {
            sqlite3_clear_bindings(_delete);
            return bound;
        }
        return Step(_delete, [](sqlite3_stmt*) {});
    });
}

// Saves the value of `key` under a stamped name and returns that name, or an empty string when no
// copy could be confirmed.
std::string PreferenceStore::KeepCopy(const std::string& key) {
    const std::string prefix = key + kCopyInfix;
    // A value read at every start is kept once, not once a start.
    std::string existing;
    // The prefix is compared with substr, so "%" or "_" in a key has no wildcard meaning as it
    // would with LIKE. IS also matches two NULLs, which "=" would not.
    Run("copy", &key, [&] {
        return Query(
            "SELECT key FROM prefs WHERE substr(key, 1, length(?2)) = ?2 "
            "AND value IS (SELECT value FROM prefs WHERE key = ?1) ORDER BY key LIMIT 1",
            {key, prefix}, &existing);
    });
    if (!existing.empty()) {
        return existing;
    }
    const std::string stamped = prefix + Timestamp();
    std::string copy = stamped;
    // Copies made within one second get "-2", "-3" and so on. A failed lookup reads as a free name
    // and ends the loop.
    for (int n = 2; HasKey(copy); ++n) {
        copy = stamped + "-" + std::to_string(n);
    }
    const bool copied = Run("copy", &key, [&] {
        return Query("INSERT INTO prefs (key, value) SELECT ?2, value FROM prefs WHERE key = ?1",
                     {key, copy}, nullptr);
    });
    // Success alone does not prove a copy: if Run recovered onto an empty database, the retried
    // INSERT ... SELECT finds no row, inserts nothing and still succeeds.
    return copied && HasKey(copy) ? copy : std::string();
}

void PreferenceStore::ReportUnreadable(const std::string& key, const std::string& found,
                                       const char* wanted, const std::string& reads) {
    // One report per key for the life of this store; the key is recorded before KeepCopy starts
    // its own queries.
    if (!_reportedUnreadable.insert(key).second) {
        return;
    }
    const std::string copy = KeepCopy(key);
    std::string message = "Preference store: \"" + key + "\" holds " + found + ", not " + wanted +
                          "; it reads as " + reads;
    message += copy.empty() ? " (and no copy of it could be kept)"
                            : ", and the stored value is kept as \"" + copy + "\"";
    Report(core::LogType::Warning, message);
}

// Runs a one-off statement and steps it once, which completes an INSERT and fetches at most the
// first row of a SELECT. The texts are bound in order as ?1, ?2 without copying, which holds
// because the statement is finalized before the caller's list goes away.
int PreferenceStore::Query(const char* sql, std::initializer_list<std::string> texts,
                           std::string* firstColumn) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr);
    int index = 1;
    for (const std::string& text : texts) {
        if (code == SQLITE_OK) {
            code = sqlite3_bind_text64(statement, index++, text.data(), text.size(), SQLITE_STATIC,
                                       SQLITE_UTF8);
        }
    }
    if (code == SQLITE_OK) {
        code = sqlite3_step(statement);
        if (code == SQLITE_ROW && firstColumn != nullptr) {
            if (const unsigned char* value = sqlite3_column_text(statement, 0)) {
                *firstColumn = reinterpret_cast<const char*>(value);
            }
        }
    }
    // The message is read before sqlite3_finalize, while the connection still describes this
    // failure.
    if (!IsSuccess(code)) {
        _lastError = ErrorText(_db);
    }
    sqlite3_finalize(statement);
    return code;
}

void PreferenceStore::DeleteAll() {
    Run("delete", nullptr, [&] { return Step(_deleteAll, [](sqlite3_stmt*) {}); });
}

// The result says that the query ran, not that the key exists; only a call of onRow tells that. A
// row counts as success and ends the attempts, so onRow runs at most once.
template <class OnRow>
bool PreferenceStore::Read(const std::string& key, OnRow&& onRow) {
    return Run("read", &key, [&] {
        const int bound = BindKey(_select, key);
        if (bound != SQLITE_OK) {
            sqlite3_clear_bindings(_select);
            return bound;
        }
        return Step(_select, onRow);
    });
}

template <class Bind>
void PreferenceStore::Write(const std::string& key, Bind&& bind) {
    Run("write", &key, [&] {
        int bound = BindKey(_upsert, key);
        if (bound == SQLITE_OK) {
            bound = bind(_upsert);
        }
        if (bound != SQLITE_OK) {
            sqlite3_clear_bindings(_upsert);
            return bound;
        }
        return Step(_upsert, [](sqlite3_stmt*) {});
    });
}

// Runs `op`, repairs the store if its failure calls for it, and tries `op` once more. `op` must
// bind its values and look up its statement member afresh on each call, because Recover and
// Degrade finalize the old statements and prepare others. True means that the current database
// accepted the operation: after a full disk that is the copy in memory, and Degrade has logged
// that nothing is saved.
template <class Op>
bool PreferenceStore::Run(const char* action, const std::string* key, Op&& op) {
    auto failure = [&](const std::string& reason, const char* context) noexcept {
        try {
            std::string message = std::string("Preference store: could not ") + action + " ";
            message += key != nullptr ? "\"" + *key + "\"" : std::string("every key");
            message += context;
            message += ": " + reason;
            Report(core::LogType::Error, message);
        } catch (...) {
            // Out of memory while describing the failure: nothing more can be said.
        }
    };
    try {
        // Reached when even the database in memory could not be opened; the statements are null
        // then, so `op` must not run.
        if (_db == nullptr) {
            failure("no database is open", "");
            return false;
        }
        _lastError.clear();
        int code = op();
        if (IsSuccess(code)) {
            return true;
        }
        // Step and Query leave a detailed text in _lastError; a failed bind leaves none, so the
        // code's generic text is used.
        std::string reason = _lastError.empty() ? sqlite3_errstr(code) : _lastError;
        // A database in memory has no file to repair or leave. Codes in neither group, such as
        // SQLITE_NOMEM or SQLITE_TOOBIG, concern this call alone, and the open file stays in use.
        if (!_persistent || !(IsDamage(code) || IsEnvironmentFault(code))) {
            failure(reason, "");
            return false;
        }
        // Every path through Recover or Degrade replaces _db and may leave it null, hence the
        // check before the retry.
        if (IsDamage(code)) {
            Recover(reason);
        } else {
            Degrade(reason);
        }
        if (_db != nullptr) {
            _lastError.clear();
            code = op();
            if (IsSuccess(code)) {
                return true;
            }
            // A second failure is only reported. Repairing again here could move aside one file
            // after another.
            reason = _lastError.empty() ? sqlite3_errstr(code) : _lastError;
        }
        failure(reason, _persistent ? " even after recovering the store" : "");
    } catch (const std::exception& e) {
        failure(e.what(), "");
    } catch (...) {
        failure("unknown failure", "");
    }
    return false;
}

template <class OnRow>
int PreferenceStore::Step(sqlite3_stmt* statement, OnRow&& onRow) {
    // One step is enough: the key is the primary key, so a lookup has at most one row, and the
    // writes finish in a single step.
    const int code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
        onRow(statement);
    } else if (code != SQLITE_DONE) {
        // Taken before the reset and the cleared bindings, while the connection still holds this
        // step's error.
        _lastError = ErrorText(_db);
    }
    // Ends the statement's read or write transaction; the keys it bound are not kept.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code;
}

// Opens `location` as _db and leaves it ready for use, or closed with the reason in the Outcome.
// SQLITE_OPEN_NOMUTEX turns off SQLite's lock on the connection, so two threads must not use the
// store at once. SQLITE_OPEN_EXRESCODE delivers the extended codes IsEnvironmentFault looks for.
PreferenceStore::Outcome PreferenceStore::Open(const std::string& location) {
    const bool inMemory = location == kInMemory;
    const int opened = sqlite3_open_v2(
        location.c_str(), &_db,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
        nullptr);
    if (opened != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails. Its message has to be
        // read before Close frees it.
        const Outcome outcome = Fail(opened);
        Close(Sidecars::Keep);
        return outcome;
    }
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);
    return Inspect(location, inMemory);
}

// Checks the open database, sets its modes and prepares the statements. Each step runs only if the
// ones before it succeeded, so the Outcome carries the first failure.
PreferenceStore::Outcome PreferenceStore::Inspect(const std::string& location, bool inMemory) {
    // Look before changing anything: a file that turns out not to be ours is moved aside as
    // it was. The first read also fails on a file that is not a database at all.
    std::string objects;
    std::string version;
    std::string check;
    Outcome outcome = QueryText("SELECT count(*) FROM sqlite_master", objects);
    if (outcome.code == SQLITE_OK) {
        outcome = QueryText("PRAGMA user_version", version);
    }
    if (outcome.code == SQLITE_OK) {
        outcome = QueryText("PRAGMA quick_check", check);
        // A sound file answers with the single row "ok"; otherwise the first problem found becomes
        // the message, under a code that IsDamage accepts.
        if (outcome.code == SQLITE_OK && check != "ok") {
            outcome = {SQLITE_CORRUPT, "damaged: " + check};
        }
    }
    // A file just created, or one of zero bytes, has no objects. It skips the identity checks and
    // gets the schema below.
    const bool fresh = objects == "0";
    if (outcome.code == SQLITE_OK && !fresh) {
        if (version != kSchemaVersion) {
            outcome = {SQLITE_NOTADB, "not a preference store (schema version " + version + ", " +
                                          objects + " objects)"};
        } else {
            // Preparing the statements also proves that the table and its columns exist. The plain
            // SQLITE_ERROR for a missing one becomes SQLITE_NOTADB; other codes, such as a busy
            // database, pass unchanged.
            outcome = PrepareAll();
            if ((outcome.code & 0xff) == SQLITE_ERROR) {
                outcome = {SQLITE_NOTADB, "not a preference store (" + outcome.message + ")"};
            }
        }
    }

    std::string journalMode;
    if (outcome.code == SQLITE_OK) {
        outcome = QueryText("PRAGMA journal_mode = WAL", journalMode);
    }
    if (outcome.code == SQLITE_OK && !inMemory && journalMode != "wal") {
        Report(core::LogType::Warning, "Preference store: " + location + " stays in " +
                                           journalMode + " journal mode instead of WAL");
    }
    // FULL syncs the WAL at every commit: a write survives a power cut, not only a killed
    // process, and a session save stays well under its budget.
    std::string ignored;
    if (outcome.code == SQLITE_OK) {
        outcome = QueryText("PRAGMA synchronous = FULL", ignored);
    }
    if (outcome.code == SQLITE_OK && fresh) {
        char* error = nullptr;
        // Another instance may create the table after the count above; BEGIN IMMEDIATE and IF NOT
        // EXISTS let both succeed. sqlite3_exec stops at the first failing statement, so the
        // ROLLBACK ends a transaction left open. If BEGIN itself failed, the ROLLBACK fails too
        // and its result is ignored.
        const int created = sqlite3_exec(_db, kCreateSchema, nullptr, nullptr, &error);
        if (created != SQLITE_OK) {
            outcome = {created, error != nullptr ? error : sqlite3_errstr(created)};
            sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        } else {
            outcome = PrepareAll();
        }
        sqlite3_free(error);
    }
    // The caller gets either an open connection with all four statements, or a null _db. The
    // sidecar files stay for a possible MoveAside.
    if (outcome.code != SQLITE_OK) {
        Close(Sidecars::Keep);
    }
    return outcome;
}

// The last resort, starting without stored values. If this fails as well, _db stays null and Run
// reports each later operation.
void PreferenceStore::OpenInMemory(const std::string& why) {
    Report(core::LogType::Error,
           "Preference store: " + why + "; preferences are kept in memory for this run only");
    Close();
    _persistent = false;
    const Outcome opened = Open(kInMemory);
    if (opened.code != SQLITE_OK) {
        Report(core::LogType::Error,
               "Preference store: cannot open an in-memory database either (" + opened.message +
                   "); nothing will be kept");
    }
}

// Leaves the file where it is and goes on from its contents in memory. _persistent stays false, so
// later failures do not come back here.
void PreferenceStore::Degrade(const std::string& sqliteReason) {
    Close(Sidecars::Keep);
    _persistent = false;
    const std::string reason = sqliteReason + Surroundings(_file.parent_path());
    const Outcome copied = OpenCopy();
    if (copied.code == SQLITE_OK) {
        Report(core::LogType::Error,
               "Preference store: cannot write to " + _file.string() + " (" + reason +
                   "); the game goes on with the values it holds, but nothing is saved until a "
                   "later start can write there. The file is left as it is.");
        return;
    }
    // Reading the whole file can uncover damage that the first failure did not show. The chain
    // still ends, because Recover falls back to OpenInMemory and does not call Degrade.
    if (IsDamage(copied.code)) {
        Recover(copied.message);
        return;
    }
    OpenInMemory("cannot use " + _file.string() + " (" + reason + ") nor read it (" +
                 copied.message + "); the file is left as it is");
}

PreferenceStore::Outcome PreferenceStore::OpenCopy() {
    // Read-only first, which sees the write-ahead log; then as an immutable file, which needs
    // no lock and no shared memory (a full disk or a read-only directory allow neither) but
    // reads only the main file. Damage reported by the immutable read is not trusted: another
    // process may be writing the file under it.
    sqlite3* source = nullptr;
    // The path is encoded so that its own characters cannot alter the options: "/data/my game/x"
    // gives "file:/data/my%20game/x?mode=ro".
    Outcome read = OpenReadOnly("file:" + UriPath(_file) + "?mode=ro", source);
    if (read.code != SQLITE_OK && !IsDamage(read.code)) {
        read = OpenReadOnly("file:" + UriPath(_file) + "?immutable=1", source);
        if (IsDamage(read.code)) {
            read.code = SQLITE_CANTOPEN;
        }
    }
    if (read.code != SQLITE_OK) {
        return read;
    }
    int code = sqlite3_open_v2(
        kInMemory, &_db,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
        nullptr);
    if (code == SQLITE_OK) {
        // The destination comes first. Backup errors are stored in the destination connection, so
        // the code and the message are read from _db, not from `source`.
        sqlite3_backup* backup = sqlite3_backup_init(_db, "main", source, "main");
        if (backup == nullptr) {
            code = sqlite3_errcode(_db);
        } else {
            sqlite3_backup_step(backup, -1);
            code = sqlite3_backup_finish(backup);
        }
    }
    Outcome outcome = code == SQLITE_OK ? Outcome{SQLITE_OK, {}} : Fail(code);
    sqlite3_close_v2(source);
    if (outcome.code == SQLITE_OK) {
        // The copy passes the same checks as a file and gets its statements here. An empty source
        // counts as fresh and receives the schema. Inspect closes _db itself when it fails.
        outcome = Inspect(kInMemory, true);
    } else {
        Close();
    }
    return outcome;
}

// On success the caller owns `source` and must close it; on failure it is closed here and set to
// null.
PreferenceStore::Outcome PreferenceStore::OpenReadOnly(const std::string& uri, sqlite3*& source) {
    source = nullptr;
    int code = sqlite3_open_v2(
        uri.c_str(), &source,
        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
        nullptr);
    if (code == SQLITE_OK) {
        sqlite3_busy_timeout(source, kBusyTimeoutMs);
        // Touches the file, so that a file that cannot be read fails here.
        code =
            sqlite3_exec(source, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    if (code == SQLITE_OK) {
        return {SQLITE_OK, {}};
    }
    Outcome outcome{code, source != nullptr ? ErrorText(source) : sqlite3_errstr(code)};
    sqlite3_close_v2(source);
    source = nullptr;
    return outcome;
}

// May be called repeatedly: every pointer is nulled, and finalizing a null statement does nothing.
// Recover depends on this when it falls through to OpenInMemory.
void PreferenceStore::Close(Sidecars sidecars) {
    if (_db != nullptr && sidecars == Sidecars::Keep) {
        // By default the last connection to close deletes the WAL and shared memory files; a
        // database about to be moved aside keeps them, so the copy is complete.
        int persist = 1;
        sqlite3_file_control(_db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    }
    // Statements go first, because sqlite3_close_v2 puts off the real close while one is alive,
    // and the file would still be open when MoveAside renames it.
    for (sqlite3_stmt** statement : {&_select, &_upsert, &_delete, &_deleteAll}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (_db != nullptr) {
        sqlite3_close_v2(_db);
        _db = nullptr;
    }
}

// Starts over with an empty file after moving the damaged one aside; the old values are not
// carried over. _persistent turns true again only once the fresh file has opened.
void PreferenceStore::Recover(const std::string& reason) {
    Close(Sidecars::Keep);
    _persistent = false;
    fs::path aside;
    std::string moveError;
    if (!MoveAside(aside, moveError)) {
        OpenInMemory(_file.string() + " cannot be read (" + reason +
                     ") and cannot be moved aside (" + moveError + ")");
        return;
    }
    // MoveAside succeeded without finding a file or sidecar, so there is no new name to mention.
    if (aside.empty()) {
        Report(core::LogType::Warning, "Preference store: " + _file.string() +
                                           " cannot be opened (" + reason +
                                           "); starting a fresh one");
    } else {
        Report(core::LogType::Warning, "Preference store: " + _file.string() + " cannot be read (" +
                                           reason + "); moved it aside to " +
                                           aside.filename().string() + " and starting a fresh one");
    }
    const Outcome fresh = Open(_file.string());
    if (fresh.code == SQLITE_OK) {
        _persistent = true;
        return;
    }
    OpenInMemory("cannot create a fresh " + _file.string() + " (" + fresh.message + ")");
}

// Returns true with `aside` empty when nothing is there, and true with the new name when the file
// was moved. On false, `error` says why and `aside` stays empty.
bool PreferenceStore::MoveAside(fs::path& aside, std::string& error) {
    aside.clear();
    const std::string file = _file.string();
    auto anyOf = [](const std::string& base) {
        if (Present(base)) {
            return true;
        }
        for (const char* sidecar : kSidecars) {
            if (Present(base + sidecar)) {
                return true;
            }
        }
        return false;
    };
    if (!anyOf(file)) {
        return true;
    }
    const std::string stamped = file + ".corrupt-" + Timestamp();
    std::string target = stamped;
    // The sidecar names of a candidate are checked too, since a rename replaces an existing file
    // without asking.
    for (int n = 2; anyOf(target); ++n) {
        target = stamped + "-" + std::to_string(n);
    }
    std::error_code failed;
    // The database itself may be missing while a stale sidecar remains. When it exists it moves
    // first, so a failure here leaves everything in place.
    if (Present(file)) {
        fs::rename(file, target, failed);
        if (failed) {
            error = "cannot rename it: " + failed.message();
            return false;
        }
    }
    // A stale WAL or journal next to a fresh database would be replayed into it: move it along
    // with its database, or at least remove it.
    for (const char* sidecar : kSidecars) {
        const std::string from = file + sidecar;
        if (!Present(from)) {
            continue;
        }
        // The suffix stays last, as in "<target>-wal", so SQLite finds the log when the moved
        // database is opened.
        fs::rename(from, target + sidecar, failed);
        if (failed) {
            std::error_code removeFailed;
            fs::remove(from, removeFailed);
            if (removeFailed) {
                error = "cannot move or remove " + from + ": " + removeFailed.message();
                return false;
            }
        }
    }
    aside = target;
    return true;
}

// Stops at the first failure. Statements prepared by then stay in their members until Close
// finalizes them.
PreferenceStore::Outcome PreferenceStore::PrepareAll() {
    Outcome outcome = Prepare(kSelect, _select);
    if (outcome.code == SQLITE_OK) {
        outcome = Prepare(kUpsert, _upsert);
    }
    if (outcome.code == SQLITE_OK) {
        outcome = Prepare(kDelete, _delete);
    }
    if (outcome.code == SQLITE_OK) {
        outcome = Prepare(kDeleteAll, _deleteAll);
    }
    return outcome;
}

PreferenceStore::Outcome PreferenceStore::Prepare(const char* sql, sqlite3_stmt*& statement) {
    const int code =
        sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (code != SQLITE_OK) {
        return Fail(code);
    }
    return {SQLITE_OK, {}};
}

PreferenceStore::Outcome PreferenceStore::QueryText(const char* sql, std::string& text) {
    sqlite3_stmt* statement = nullptr;
    Outcome outcome = Prepare(sql, statement);
    if (outcome.code != SQLITE_OK) {
        return outcome;
    }
    text.clear();
    int code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
        if (const unsigned char* value = sqlite3_column_text(statement, 0)) {
            text = reinterpret_cast<const char*>(value);
        }
        // A row is the expected end here, so it is folded into SQLITE_DONE and the line below
        // needs a single success test.
        code = SQLITE_DONE;
    }
    outcome = code == SQLITE_DONE ? Outcome{SQLITE_OK, {}} : Fail(code);
    sqlite3_finalize(statement);
    return outcome;
}

// Call it right after the failing SQLite call: another call on _db may replace the message, and
// Close discards it.
PreferenceStore::Outcome PreferenceStore::Fail(int code) {
    std::string message = _db != nullptr ? ErrorText(_db) : sqlite3_errstr(code);
    return {code, std::move(message)};
}

void PreferenceStore::Report(core::LogType type, const std::string& message) noexcept {
    try {
        _log.Write(type, message);
    } catch (...) {
        // A failing log subscriber must not turn a handled storage fault into a crash.
    }
}

}  // namespace engine::storage
