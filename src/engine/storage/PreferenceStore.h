#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>

#include "engine/core/Log.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine::storage {

/// A persistent map from string keys to 32-bit ints, 32-bit floats or strings, read with a
/// default for absent keys. It is an SQLite database in the data directory.
///
/// Each setter is one small transaction, synced before it returns: the value survives the
/// process being killed right after, and a crash never leaves half a value. Reads go to the
/// database, so a write is visible to the next read at once.
///
/// A key holds one value of one type. Reading it as another type (or an integer out of the
/// 32-bit range) returns the default instead of converting: the game gives each key a fixed
/// type, so a value of another type is not the one asked for (a best score must not be parsed
/// out of a saved game's text). Such a value is reported once per key and run, and a copy of it
/// is kept under `<key>.unreadable-YYYYmmdd-HHMMSS` before anything can overwrite it. A NaN
/// float is stored as no value and reads back as the default.
///
/// Nothing here throws. A damaged database (not a database, malformed, failing its integrity
/// check, not our table), found at start or on any later call, is moved aside as
/// `<file>.corrupt-YYYYmmdd-HHMMSS` (with its -wal and -shm), a fresh one replaces it and the
/// log gets a warning; the call is then retried once. A file that cannot be written for any
/// other reason (a full disk, a read-only directory, another process's lock, an I/O error) is
/// left exactly as it is: its values are copied into memory, the run goes on from there without
/// saving, and the log says so once. If nothing can be read at all, the values live in memory
/// from empty (logged as an error). A write that fails even after that is logged and dropped.
///
/// Main thread only. The log must outlive the store.
class PreferenceStore {
  public:
    static constexpr const char* kFileName = "prefs.sqlite3";

    /// Opens or creates `directory/prefs.sqlite3`, creating the directory when missing.
    PreferenceStore(const std::filesystem::path& directory, core::Log& log);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0);
    void SetInt(const std::string& key, std::int32_t value);
    float GetFloat(const std::string& key, float defaultValue = 0.f);
    void SetFloat(const std::string& key, float value);
    std::string GetString(const std::string& key, const std::string& defaultValue = {});
    void SetString(const std::string& key, const std::string& value);

    /// Copies the value of `key` to a new key `<key>.unreadable-YYYYmmdd-HHMMSS` (or finds an
    /// identical copy made before) and returns the copy's key; empty when there is nothing to
    /// copy or the copy failed.
    std::string KeepCopy(const std::string& key);

    /// Whether the key holds a value of any type.
    bool HasKey(const std::string& key);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    /// Every write is already durable when its setter returns; this is for callers that flush.
    void Save() {}

    static constexpr const char* kCopyInfix = ".unreadable-";

    const std::filesystem::path& FilePath() const { return _file; }
    /// False while the values live in memory because the database file cannot be written.
    bool IsPersistent() const { return _persistent; }

  private:
    struct Outcome {
        int code;
        std::string message;
    };

    Outcome Open(const std::string& location);
    Outcome Inspect(const std::string& location, bool inMemory);
    void OpenInMemory(const std::string& why);
    /// The file stays as it is; the run goes on from a copy of it in memory.
    void Degrade(const std::string& reason);
    Outcome OpenCopy();
    Outcome OpenReadOnly(const std::string& uri, sqlite3*& source);
    void ReportUnreadable(const std::string& key, const std::string& found, const char* wanted,
                          const std::string& reads);
    int Query(const char* sql, std::initializer_list<std::string> texts, std::string* firstColumn);
    enum class Sidecars { Delete, Keep };
    void Close(Sidecars sidecars = Sidecars::Delete);
    void Recover(const std::string& reason);
    bool MoveAside(std::filesystem::path& aside, std::string& error);
    Outcome PrepareAll();
    Outcome Prepare(const char* sql, sqlite3_stmt*& statement);
    Outcome QueryText(const char* sql, std::string& text);
    Outcome Fail(int code);

    template <class Op>
    bool Run(const char* action, const std::string* key, Op&& op);
    template <class OnRow>
    int Step(sqlite3_stmt* statement, OnRow&& onRow);
    template <class OnRow>
    bool Read(const std::string& key, OnRow&& onRow);
    template <class Bind>
    void Write(const std::string& key, Bind&& bind);

    void Report(core::LogType type, const std::string& message) noexcept;

    std::filesystem::path _file;
    core::Log& _log;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    std::string _lastError;
    std::set<std::string> _reportedUnreadable;
    bool _persistent = false;
};

}  // namespace engine::storage
