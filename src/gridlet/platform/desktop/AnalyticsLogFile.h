#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine::core {
class Log;
}

namespace gridlet::platform::desktop {

/// The desktop's analytics log: one JSON object a line in `analytics.jsonl` in the data
/// directory. Lines are buffered and written at least once a second (a timed wait on the
/// engine's scheduler, so a still screen wakes once for it), when the buffer grows large, and
/// when the log is destroyed. A file that would pass 1 MiB is first renamed to
/// `analytics.1.jsonl` (replacing the older one). A failed write is logged once and the lines
/// are dropped: play goes on. Nothing is written while disabled (the player declined).
class AnalyticsLogFile : public std::enable_shared_from_this<AnalyticsLogFile> {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kOldFileName = "analytics.1.jsonl";
    static constexpr std::uintmax_t kRotateBytes = 1024 * 1024;
    static constexpr std::size_t kFlushBytes = 64 * 1024;
    static constexpr double kFlushSeconds = 1.0;

    /// The log must outlive this object.
    AnalyticsLogFile(std::filesystem::path directory, engine::core::Log& log);
    ~AnalyticsLogFile();
    AnalyticsLogFile(const AnalyticsLogFile&) = delete;
    AnalyticsLogFile& operator=(const AnalyticsLogFile&) = delete;

    /// One JSON object without the line break.
    void Append(const std::string& line);
    void Flush();

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Drops the buffer and deletes both files.
    void DeleteFiles();

    std::filesystem::path CurrentPath() const { return _directory / kFileName; }
    std::filesystem::path OldPath() const { return _directory / kOldFileName; }
    std::size_t Buffered() const { return _buffer.size(); }

  private:
    void ScheduleFlush();
    void ReportFailure(const std::string& message);

    std::filesystem::path _directory;
    engine::core::Log& _log;
    std::string _buffer;
    bool _enabled = true;
    bool _flushScheduled = false;
    bool _failureReported = false;
};

/// The current UTC time as ISO-8601 with milliseconds: "2026-12-24T11:53:43.123Z".
std::string UtcTimestamp();

}  // namespace gridlet::platform::desktop
