/*
 * Buffers analytics lines in memory and appends them to a file in batches, keeping one older file
 * beside it. Append fills the buffer and either flushes at once when it is large or starts a timed
 * wait that flushes later. All writing goes through Flush, which also rotates the file. The
 * enabled flag gates both Append and Flush.
 */
#include "gridlet/platform/desktop/AnalyticsLogFile.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "engine/async/Task.h"
#include "engine/async/Waits.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace gridlet::platform::desktop {

namespace {

// Holds only a weak pointer during the wait, so a pending flush does not keep the log alive. If
// the log has gone by then, its destructor has already flushed.
engine::async::Task<> FlushLater(std::weak_ptr<AnalyticsLogFile> file, double seconds) {
    co_await engine::async::DelayUnscaled(seconds);
    if (auto alive = file.lock()) {
        alive->Flush();
    }
}

}  // namespace

std::string UtcTimestamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // Keeps the part below one second: 1700000000007 ms leaves 7, printed as "007".
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis));
    return text;
}

AnalyticsLogFile::AnalyticsLogFile(std::filesystem::path directory, engine::core::Log& log)
    : _directory(std::move(directory)), _log(log) {}

AnalyticsLogFile::~AnalyticsLogFile() {
    Flush();
}

void AnalyticsLogFile::Append(const std::string& line) {
    if (!_enabled) {
        return;
    }
    _buffer += line;
    _buffer += '\n';
    if (_buffer.size() >= kFlushBytes) {
        Flush();
    } else {
        ScheduleFlush();
    }
}

void AnalyticsLogFile::ScheduleFlush() {
    // One wait at a time is enough for all lines that arrive meanwhile. Without an engine there is
    // no timer, and the lines stay buffered until the size limit, an explicit Flush or the
    // destructor.
    if (_flushScheduled || engine::core::Engine::CurrentOrNull() == nullptr) {
        return;
    }
    _flushScheduled = true;
    engine::async::Forget(FlushLater(weak_from_this(), kFlushSeconds));
}

void AnalyticsLogFile::Flush() {
    // Cleared before the early return, so that the next Append can schedule a wait again.
    _flushScheduled = false;
    if (_buffer.empty() || !_enabled) {
        _buffer.clear();
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(_directory, error);
    const std::filesystem::path current = CurrentPath();
    const std::uintmax_t size = std::filesystem::file_size(current, error);
    // The check covers the batch about to be added: 1,048,000 bytes on disk plus 600 buffered
    // exceed 1,048,576, so the batch starts a new file. A missing file sets error and skips the
    // rotation.
    if (!error && size > 0 && size + _buffer.size() > kRotateBytes) {
        std::filesystem::rename(current, OldPath(), error);
        if (error) {
            ReportFailure("Cannot rotate " + current.string() + ": " + error.message());
        }
    }
    std::FILE* file = std::fopen(current.c_str(), "ab");
    bool ok = file != nullptr;
    if (ok) {
        ok = std::fwrite(_buffer.data(), 1, _buffer.size(), file) == _buffer.size();
        // Closing writes out what stdio still holds, so a failure here counts as a failed write
        // too. The file is closed even after a short write.
        ok = (std::fclose(file) == 0) && ok;
    }
    if (!ok) {
        ReportFailure("Cannot write the analytics log " + current.string() + ": " +
                      std::generic_category().message(errno));
    }
    // Emptied after a failure as well; otherwise the buffer would keep growing while the disk
    // refuses writes.
    _buffer.clear();
}

void AnalyticsLogFile::ReportFailure(const std::string& message) {
    if (_failureReported) {
        return;
    }
    _failureReported = true;
    _log.Warning(message + ". Analytics lines are dropped; the game goes on.");
}

void AnalyticsLogFile::SetEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled) {
        _buffer.clear();
    }
}

void AnalyticsLogFile::DeleteFiles() {
    _buffer.clear();
    std::error_code error;
    std::filesystem::remove(CurrentPath(), error);
    std::filesystem::remove(OldPath(), error);
}

}  // namespace gridlet::platform::desktop
