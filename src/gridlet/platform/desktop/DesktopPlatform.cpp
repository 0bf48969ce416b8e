/*
 * Implements the native plugin calls for desktop on top of a log file, a preference store and a
 * shell that shows boxes and opens URLs. RegisterPlugins binds class and method names to lambdas
 * that unpack the arguments and call DesktopPlatform. Events and errors become JSON lines in the
 * log file, which drops them while consent is declined. Consent, the rating state and the count of
 * finished games live in the preference store, so they carry over between runs. Game-finish events
 * feed that count, and OpenRatingDialog compares it with a threshold before asking.
 */
#include "gridlet/platform/desktop/DesktopPlatform.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/native/DesktopBackend.h"
#include "engine/storage/PreferenceStore.h"
#include "gridlet/common/Translate.h"
#include "gridlet/platform/PluginClasses.h"

namespace gridlet::platform::desktop {

using Json = nlohmann::ordered_json;
using engine::native::Arguments;
using engine::native::BooleanAt;
using engine::native::DesktopClass;
using engine::native::IntAt;
using engine::native::StringAt;

namespace {

std::string Dump(const Json& json) {
    // Indent -1 keeps the output on one line, which the log format needs. The replace handler
    // substitutes invalid UTF-8; the default one would throw on it.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The parameters as received: a JSON object, null for none, and kept as a string when they
// are not JSON, so that the line itself always is.
Json ParametersValue(const std::string& parameters) {
    if (parameters.empty()) {
        return nullptr;
    }
    // With exceptions turned off, bad input comes back as a discarded value, which the next check
    // turns into a plain string.
    Json parsed = Json::parse(parameters, nullptr, false);
    if (parsed.is_discarded()) {
        return parameters;
    }
    return parsed;
}

const char* ConsentName(DesktopPlatform::ConsentChoice choice) {
    switch (choice) {
        case DesktopPlatform::ConsentChoice::Keep:
            return "keep";
        case DesktopPlatform::ConsentChoice::Declined:
            return "declined";
        case DesktopPlatform::ConsentChoice::NotAsked:
            break;
    }
    // NotAsked leaves the switch and ends here; its text says that the log is kept until the
    // player declines.
    return "not asked (kept)";
}

}  // namespace

// The log file is built from _config.dataDir because the parameter has been moved from by then,
// which relies on _config being declared before _logFile. It must be made as a shared object,
// since its delayed flush uses weak_from_this.
DesktopPlatform::DesktopPlatform(DesktopConfig config, engine::core::Log& log,
                                 engine::storage::PreferenceStore& store)
    : _config(std::move(config)),
      _log(log),
      _store(store),
      _logFile(std::make_shared<AnalyticsLogFile>(_config.dataDir, log)) {
    // The later calls use the shell without a null check, so a missing one is replaced here.
    if (_config.shell == nullptr) {
        _config.shell = std::make_shared<HeadlessShell>(log);
    }
    // The stored choice holds from the first line on, whether or not the status is requested.
    ReadConsent();
}

DesktopPlatform::~DesktopPlatform() {
    // Only a run that wrote "app_start" writes the matching stop event. The duration runs from the
    // construction of the platform, not from the registration.
    if (_listenerRegistered) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - _started).count();
        Json parameters = Json::object();
        // Rounds to milliseconds: 12.34567 becomes 12346 / 1000 = 12.346.
        parameters["durationSeconds"] = std::round(seconds * 1000) / 1000;
        WriteEvent("app_stop", Dump(parameters));
    }
    _logFile->Flush();
}

void DesktopPlatform::WriteEvent(const std::string& eventName, const std::string& parametersJson) {
    // The ordered JSON type keeps insertion order, so each event line starts with its time, then
    // the name, then the parameters.
    Json line = Json::object();
    line["time"] = UtcTimestamp();
    line["event"] = eventName;
    line["params"] = ParametersValue(parametersJson);
    _logFile->Append(Dump(line));
}

void DesktopPlatform::LogEvent(const std::string& eventName, const std::string& parameters) {
    // Counting happens before the log is involved, so finished games add up even when the player
    // has declined the log. Events the platform writes itself go straight to WriteEvent and are
    // not counted.
    CountFinishedGame(eventName, parameters);
    WriteEvent(eventName, parameters);
}

void DesktopPlatform::LogError(const std::string& message, const std::string& stack) {
    Json line = Json::object();
    line["time"] = UtcTimestamp();
    line["error"] = message;
    line["stack"] = stack;
    _logFile->Append(Dump(line));
}

void DesktopPlatform::RegisterStartStopLoggingListener() {
    // A repeated registration must not write a second "app_start"; the destructor reads the same
    // flag.
    if (_listenerRegistered) {
        return;
    }
    _listenerRegistered = true;
    Json parameters = Json::object();
    parameters["version"] = _config.version;
    WriteEvent("app_start", Dump(parameters));
}

// Maps the stored integer to a choice and applies it to the log file at once. No key means
// NotAsked, 0 means Declined, and other values mean Keep.
void DesktopPlatform::ReadConsent() {
    if (!_store.HasKey(CONSENT_PREF)) {
        _consent = ConsentChoice::NotAsked;
    } else {
        _consent =
            _store.GetInt(CONSENT_PREF, 1) == 0 ? ConsentChoice::Declined : ConsentChoice::Keep;
    }
    // Logging is opt-out: NotAsked leaves the file enabled, and only Declined turns it off.
    _logFile->SetEnabled(_consent != ConsentChoice::Declined);
}

void DesktopPlatform::RequestConsent() {
    // Shows no box; it reads the stored choice again and reports it. The question itself is put by
    // ShowConsent.
    ReadConsent();
    _log.Info(std::string("Analytics log consent: ") + ConsentName(_consent) + ".");
}

// Asks the player and applies the answer to the store, the cached choice and the log file
// together, so that the three agree. The first path in the text is complete, while the second is
// only a file name, as both files share a directory.
void DesktopPlatform::ShowConsent() {
    const std::string text = FormatText(
        Tr("Gridlet keeps a log of how the game is used (screens opened, buttons pressed, games "
           "played, errors) in\n{0}\nand {1} beside it.\n\nNothing is sent anywhere: the log "
           "stays on this computer.\n\nKeep the log? \"Don't keep\" deletes it and stops it."),
        {_logFile->CurrentPath().string(), _logFile->OldPath().filename().string()});
    const std::optional<int> answer =
        _config.shell->Ask(Tr("Gridlet: analytics log"), text, {Tr("Keep"), Tr("Don't keep")});
    if (!answer) {
        return;  // closed without answering, or no box could be shown: nothing changes
    }
    if (*answer == 0) {
        _store.SetInt(CONSENT_PREF, 1);
        _consent = ConsentChoice::Keep;
        _logFile->SetEnabled(true);
    } else {
        _store.SetInt(CONSENT_PREF, 0);
        _consent = ConsentChoice::Declined;
        // Disabled before the files are deleted, so that later events cannot create them again.
        _logFile->SetEnabled(false);
        _logFile->DeleteFiles();
    }
    _log.Info(std::string("Analytics log consent: ") + ConsentName(_consent) + ".");
}

void DesktopPlatform::ShowBanner(const std::string& unitId, int bottomOffset) {
    // The state is recorded whether or not a strip is drawn, because the accessors and the debug
    // text report it in both cases.
    _bannerShown = true;
    _bannerUnit = unitId;
    _bannerOffset = bottomOffset;
    _log.Info("Ad banner shown (desktop: no advertising), unit " + unitId + ", bottom offset " +
              std::to_string(bottomOffset) + ".");
    if (_config.adPlaceholder) {
        _placeholder.Show(bottomOffset);
    }
}

void DesktopPlatform::HideBanner() {
    _bannerShown = false;
    _log.Info("Ad banner hidden.");
    // Needs no check of the placeholder setting: hiding without a strip changes nothing.
    _placeholder.Hide();
}

// Raises the stored count that OpenRatingDialog compares with its threshold. Events with another
// name, unreadable parameters or no placement leave it alone.
void DesktopPlatform::CountFinishedGame(const std::string& eventName,
                                        const std::string& parameters) {
    if (eventName != "GameSessionFinish") {
        return;
    }
    const Json parsed = Json::parse(parameters, nullptr, false);
    // A discarded parse result is not an object, so this covers malformed JSON too. The key must
    // be known to exist before the lookup below, because operator[] on a const object may not be
    // given a missing key.
    if (!parsed.is_object() || !parsed.contains("placement")) {
        return;
    }
    const Json& placement = parsed["placement"];
    // A restart from the pause dialog abandons a game; only a game over finishes one.
    if (placement == "GameOverDialog" || placement == "NewRecordDialog") {
        _store.SetInt(FINISHED_GAMES_PREF, _store.GetInt(FINISHED_GAMES_PREF, 0) + 1);
    }
}

// Logs the request, then either opens the project page at once or asks the player, provided that
// no final answer is stored and enough games are finished.
void DesktopPlatform::OpenRatingDialog(bool showImmediate, const std::string& placement) {
    Json parameters = Json::object();
    parameters["showImmediate"] = showImmediate;
    parameters["placement"] = placement;
    WriteEvent("rating_request", Dump(parameters));
    if (showImmediate) {
        // The immediate path leaves the rating preferences untouched, so opening the page this way
        // does not stop later questions.
        _config.shell->OpenUrl(_config.projectUrl);
        return;
    }
    const auto state = static_cast<RatingState>(_store.GetInt(RATING_STATE_PREF, 0));
    // Rated and Never are final: once either is stored, the player is not asked again on this
    // path.
    if (state != RatingState::Asking) {
        return;
    }
    const int finished = _store.GetInt(FINISHED_GAMES_PREF, 0);
    // With nothing stored the threshold is 3, so two finished games return here and the third lets
    // the question through.
    if (finished < _store.GetInt(RATING_NEXT_ASK_PREF, kGamesBeforeAsking)) {
        return;
    }
    AskForRating();
}

void DesktopPlatform::AskForRating() {
    const std::optional<int> answer = _config.shell->Ask(
        Tr("Gridlet: enjoying it?"),
        Tr("You have finished a few games of Gridlet. Would you rate it on its project page?"),
        {Tr("Rate"), Tr("Later"), Tr("Never")});
    if (!answer) {
        return;  // not answered: ask again next time
    }
    const int finished = _store.GetInt(FINISHED_GAMES_PREF, 0);
    // The cases follow the order of the button list above, so reordering the buttons means
    // reordering these too.
    switch (*answer) {
        case 0:
            _store.SetInt(RATING_STATE_PREF, static_cast<int>(RatingState::Rated));
            _config.shell->OpenUrl(_config.projectUrl);
            break;
        case 1:
            // Counts on from the games finished so far: "Later" after 4 games stores 7, and the
            // state stays Asking.
            _store.SetInt(RATING_NEXT_ASK_PREF, finished + kGamesBeforeAsking);
            break;
        default:
            _store.SetInt(RATING_STATE_PREF, static_cast<int>(RatingState::Never));
            break;
    }
}

void DesktopPlatform::OpenFeedback() {
    WriteEvent("feedback_request", "");
    _config.shell->OpenUrl(_config.feedbackUrl);
}

std::string DesktopPlatform::DebugText() const {
    std::string text;
    text += "Version: " + _config.version + "\n";
    text += "Data directory: " + _config.dataDir.string() + "\n";
    text += "Analytics log: " + _logFile->CurrentPath().string() + "\n";
    text += "Older log: " + _logFile->OldPath().string() + "\n";
    text += std::string("Consent: ") + ConsentName(_consent) + "\n";
    text += "Banner: " +
            (_bannerShown
                 ? "shown, unit " + _bannerUnit + ", bottom offset " + std::to_string(_bannerOffset)
                 : std::string("hidden")) +
            "\n";
    text += "Placement: " + (_placement.empty() ? std::string("(none)") : _placement) + "\n";
    text += std::string("Sound: ") + (_soundOn ? "on" : "off") +
            ", music: " + (_musicOn ? "on" : "off") + "\n";
    return text;
}

void DesktopPlatform::OpenDebugRedistScreen() {
    // The answer is ignored, since the box only displays text. With HeadlessShell the whole text
    // ends up in the engine log instead.
    _config.shell->Ask("Gridlet: native layer", DebugText(), {"Close"});
}

void RegisterPlugins(engine::native::DesktopBackend& backend,
                     std::shared_ptr<DesktopPlatform> platform) {
    constexpr const char* S = "Ljava/lang/String;";
    // Yields "(Ljava/lang/String;Ljava/lang/String;)V", two strings and no result, shared by both
    // logger methods.
    const std::string ss = std::string("(") + S + S + ")V";
    DesktopPlatform* p = platform.get();
    // Every body keeps the platform alive: a class table may outlive whoever built it.
    auto keep = platform;

    DesktopClass logger;
    logger.Static("LogEvent", ss, [p, keep](const Arguments& a) {
        p->LogEvent(StringAt(a, 0), StringAt(a, 1));
        // The bodies need a return value even for a void descriptor; false is a filler here and in
        // the other V methods.
        return false;
    });
    logger.Static("LogError", ss, [p, keep](const Arguments& a) {
        p->LogError(StringAt(a, 0), StringAt(a, 1));
        return false;
    });
    backend.RegisterClass(LOGGER_PLUGIN_CLASS, std::move(logger));

    DesktopClass support;
    support.Static("registerStartStopLoggingListener", "()V", [p, keep](const Arguments&) {
        p->RegisterStartStopLoggingListener();
        return false;
    });
    support.Static("updatePlacement", std::string("(") + S + ")V", [p, keep](const Arguments& a) {
        p->UpdatePlacement(StringAt(a, 0));
        return false;
    });
    support.Static("updateSoundIsOn", "(Z)V", [p, keep](const Arguments& a) {
        p->UpdateSoundIsOn(BooleanAt(a, 0));
        return false;
    });
    support.Static("updateMusicIsOn", "(Z)V", [p, keep](const Arguments& a) {
        p->UpdateMusicIsOn(BooleanAt(a, 0));
        return false;
    });
    backend.RegisterClass(SUPPORT_PLUGIN_CLASS, std::move(support));

    // Reached by object: each needs a constructor, though their methods are static.
    struct Instance {};
    // The instances carry no state. They let callers construct an object, while the work goes to
    // the shared platform.
    auto make = [] { return std::make_shared<Instance>(); };

    DesktopClass banner;
    banner.Constructor<Instance>(make);
    banner.Static("show", std::string("(") + S + "I)V", [p, keep](const Arguments& a) {
        p->ShowBanner(StringAt(a, 0), IntAt(a, 1));
        return false;
    });
    banner.Static("hide", "()V", [p, keep](const Arguments&) {
        p->HideBanner();
        return false;
    });
    backend.RegisterClass(AD_BANNER_PLUGIN_CLASS, std::move(banner));

    DesktopClass consent;
    consent.Constructor<Instance>(make);
    // The one descriptor here with a Z result, so the returned value is the actual answer.
    consent.Static("shouldShowOnUi", "()Z",
                   [p, keep](const Arguments&) { return p->ShouldShowOnUi(); });
    consent.Static("showConsent", "()V", [p, keep](const Arguments&) {
        p->ShowConsent();
        return false;
    });
    consent.Static("requestConsent", "()V", [p, keep](const Arguments&) {
        p->RequestConsent();
        return false;
    });
    backend.RegisterClass(CONSENT_PLUGIN_CLASS, std::move(consent));

    DesktopClass interactor;
    interactor.Constructor<Instance>(make);
    // Registered as an instance method, unlike the banner and consent methods; the Instance
    // argument is ignored.
    interactor.Method<Instance>("OpenDebugRedistScreen", "()V",
                                [p, keep](Instance&, const Arguments&) {
                                    p->OpenDebugRedistScreen();
                                    return false;
                                });
    interactor.Method<Instance>("OpenRatingDialog", std::string("(Z") + S + ")V",
                                [p, keep](Instance&, const Arguments& a) {
                                    p->OpenRatingDialog(BooleanAt(a, 0), StringAt(a, 1));
                                    return false;
                                });
    interactor.Method<Instance>("OpenFeedback", "()V", [p, keep](Instance&, const Arguments&) {
        p->OpenFeedback();
        return false;
    });
    backend.RegisterClass(REDIST_INTERACTOR_CLASS, std::move(interactor));
}

}  // namespace gridlet::platform::desktop
