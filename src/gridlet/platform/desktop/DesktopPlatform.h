#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "gridlet/platform/desktop/AdPlaceholder.h"
#include "gridlet/platform/desktop/AnalyticsLogFile.h"
#include "gridlet/platform/desktop/DesktopShell.h"

namespace engine::core {
class Log;
}
namespace engine::native {
class DesktopBackend;
}
namespace engine::storage {
class PreferenceStore;
}

namespace gridlet::platform::desktop {

struct DesktopConfig {
    std::filesystem::path dataDir;
    std::string version;
    std::string projectUrl;   // the rating goes here
    std::string feedbackUrl;  // and feedback here
    std::shared_ptr<IDesktopShell> shell;
    bool adPlaceholder = false;  // draw a labelled strip where the banner would be
};

/// What a desktop player gets behind the five native plugin classes: the analytics log, the
/// support state, consent, the rating and feedback requests, the debug screen and the banner
/// state. Nothing leaves the machine. The plugin classes are registered by RegisterPlugins.
class DesktopPlatform {
  public:
    // Preference keys of the native side.
    static constexpr const char* CONSENT_PREF = "DESKTOP_ANALYTICS_LOG_CONSENT";  // 1 keep, 0 not
    static constexpr const char* RATING_STATE_PREF = "DESKTOP_RATING_STATE";
    static constexpr const char* RATING_NEXT_ASK_PREF = "DESKTOP_RATING_NEXT_ASK_GAMES";
    static constexpr const char* FINISHED_GAMES_PREF = "DESKTOP_FINISHED_GAMES";
    static constexpr int kGamesBeforeAsking = 3;

    enum class ConsentChoice { NotAsked, Keep, Declined };
    enum class RatingState { Asking = 0, Rated = 1, Never = 2 };

    /// The log and the store must outlive the platform.
    DesktopPlatform(DesktopConfig config, engine::core::Log& log,
                    engine::storage::PreferenceStore& store);
    /// Writes "app_stop" when the listener was registered, then flushes the log.
    ~DesktopPlatform();
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    // Logger plugin.
    void LogEvent(const std::string& eventName, const std::string& parameters);
    void LogError(const std::string& message, const std::string& stack);

    // Support plugin.
    void RegisterStartStopLoggingListener();
    void UpdatePlacement(const std::string& screen) { _placement = screen; }
    void UpdateSoundIsOn(bool isOn) { _soundOn = isOn; }
    void UpdateMusicIsOn(bool isOn) { _musicOn = isOn; }

    // Consent plugin.
    bool ShouldShowOnUi() const { return true; }
    void ShowConsent();
    void RequestConsent();

    // Banner plugin: no advertising on desktop, only the state.
    void ShowBanner(const std::string& unitId, int bottomOffset);
    void HideBanner();

    // Interactor.
    void OpenRatingDialog(bool showImmediate, const std::string& placement);
    void OpenFeedback();
    void OpenDebugRedistScreen();

    ConsentChoice Consent() const { return _consent; }
    const std::string& Placement() const { return _placement; }
    bool SoundOn() const { return _soundOn; }
    bool MusicOn() const { return _musicOn; }
    bool BannerShown() const { return _bannerShown; }
    int BannerOffset() const { return _bannerOffset; }
    const std::string& BannerUnit() const { return _bannerUnit; }
    bool PlaceholderShown() const { return _placeholder.Shown(); }
    AnalyticsLogFile& LogFile() { return *_logFile; }
    /// The debug screen's text.
    std::string DebugText() const;

  private:
    void WriteEvent(const std::string& eventName, const std::string& parametersJson);
    void ReadConsent();
    void CountFinishedGame(const std::string& eventName, const std::string& parameters);
    void AskForRating();

    DesktopConfig _config;
    engine::core::Log& _log;
    engine::storage::PreferenceStore& _store;
    std::shared_ptr<AnalyticsLogFile> _logFile;
    std::chrono::steady_clock::time_point _started = std::chrono::steady_clock::now();
    ConsentChoice _consent = ConsentChoice::NotAsked;
    bool _listenerRegistered = false;
    std::string _placement;
    bool _soundOn = true;
    bool _musicOn = true;
    bool _bannerShown = false;
    int _bannerOffset = 0;
    std::string _bannerUnit;
    AdPlaceholder _placeholder;
};

/// Registers the five plugin classes, under their Java names, backed by `platform`.
void RegisterPlugins(engine::native::DesktopBackend& backend,
                     std::shared_ptr<DesktopPlatform> platform);

}  // namespace gridlet::platform::desktop
