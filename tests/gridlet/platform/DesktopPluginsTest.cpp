/*
 * Runs the desktop plugins end to end: the game's own logging, consent and rating callers go
 * through the real bridge into a DesktopPlatform, and the tests look at the files, message boxes
 * and URLs that result. `Begin()` wires preference store, platform, plugins and bridge in that
 * order, and `End()` tears the engine down, which also writes out buffered log lines. The data
 * directory, the fake shell and the callers outlive a restart, so a test can tell what is
 * persisted from what is held in memory. Log files are read back after a flush, enough stepped
 * time or a restart.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <deque>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/native/Bridge.h"
#include "engine/native/DesktopBackend.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "fixtures/TempDataDirectory.h"
#include "gridlet/analytics/LoggingService.h"
#include "gridlet/platform/Consent.h"
#include "gridlet/platform/NativeBridge.h"
#include "gridlet/platform/desktop/DesktopPlatform.h"

namespace gridlet::platform::desktop {
namespace {

using Json = nlohmann::json;

/// Answers message boxes from a queue (none left: closed) and keeps what was shown.
class FakeShell final : public IDesktopShell {
  public:
    std::optional<int> Ask(const std::string& title, const std::string& text,
                           const std::vector<std::string>& buttons) override {
        asked.push_back(title);
        lastText = text;
        lastButtons = buttons;
        // An empty queue and a queued nullopt both read as a closed box, so a test that expects no
        // question needs no setup. What was asked is recorded before this check and counts either
        // way.
        if (answers.empty()) {
            return std::nullopt;
        }
        const std::optional<int> answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool OpenUrl(const std::string& url) override {
        urls.push_back(url);
        return true;
    }

    // An answer is the index of the pressed button in the list passed to `Ask`, starting at 0.
    std::deque<std::optional<int>> answers;
    std::vector<std::string> asked;
    std::vector<std::string> urls;
    std::string lastText;
    std::vector<std::string> lastButtons;
};

/// The desktop plugins behind the real bridge, reached through the game's own callers, on a
/// fresh data directory. `Restart()` ends the run (as quitting does) and starts another.
class DesktopPluginsTest : public ::testing::Test {
  protected:
    // The members are initialized before this body runs, so `Begin()` can already use `data`,
    // `shell` and `adPlaceholder` although they are declared further down.
    DesktopPluginsTest() { Begin(); }
    ~DesktopPluginsTest() override { End(); }

    void Begin() {
        engine = std::make_unique<engine::core::Engine>();
        engine->GetLog().SetEchoToStderr(false);
        // The store has to be set before the platform is built, because the platform's constructor
        // call below looks it up and dereferences the result.
        engine->SetSystem(
            std::make_shared<engine::storage::PreferenceStore>(data.Path(), engine->GetLog()));
        DesktopConfig config;
        config.dataDir = data.Path();
        config.version = "9.9.9";
        config.projectUrl = "https://example.org/gridlet";
        config.feedbackUrl = "mailto:feedback@example.org";
        config.shell = shell;
        config.adPlaceholder = adPlaceholder;
        auto owned = std::make_shared<DesktopPlatform>(
            config, engine->GetLog(), *engine->FindSystem<engine::storage::PreferenceStore>());
        // The raw pointer is taken here because `owned` is moved into the plugin registration two
        // statements later and is empty after that.
        platform = owned.get();
        auto backend = std::make_unique<engine::native::DesktopBackend>();
        RegisterPlugins(*backend, std::move(owned));
        engine->SetSystem(std::make_shared<engine::native::Bridge>(std::move(backend)));
    }
    void End() {
        // Cleared before the engine goes, so a test that touches `platform` between runs meets a
        // null pointer and not a dangling one.
        platform = nullptr;
        engine.reset();
    }
    void Restart() {
        End();
        Begin();
    }
    void Seconds(float seconds) {
        // The extra step makes up for the cut to a whole number: 1.1 s gives 66 + 1 = 67 frames,
        // about 1.12 s, so a one-second deadline has surely passed.
        for (int i = 0; i < static_cast<int>(seconds * 60) + 1; ++i) {
            engine->Step(1.f / 60.f);
        }
    }

    std::filesystem::path LogPath() const { return data.Path() / "analytics.jsonl"; }
    std::filesystem::path OldLogPath() const { return data.Path() / "analytics.1.jsonl"; }
    static std::vector<Json> Lines(const std::filesystem::path& file) {
        std::vector<Json> lines;
        std::ifstream in(file);
        // A file that does not exist fails to open and gives an empty vector, so a check on the
        // number of lines also covers a log that was never created.
        for (std::string line; std::getline(in, line);) {
            lines.push_back(Json::parse(line));  // every line must be one JSON object
        }
        return lines;
    }
    std::vector<Json> Lines() const { return Lines(LogPath()); }
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const Json& line : Lines()) {
            // Error lines have no event name and come out as "<error>"; "?" marks a line that has
            // neither key, so an unexpected line still shows up in a comparison.
            names.push_back(line.value("event", line.contains("error") ? "<error>" : "?"));
        }
        return names;
    }
    int Warnings() const {
        int count = 0;
        for (const auto& entry : engine->GetLog().Recent()) {
            count += entry.type == engine::core::LogType::Warning;
        }
        return count;
    }
    // The rating tests reach their threshold through these log events: a finish placed at
    // "GameOverDialog" counts as a finished game, one placed at "PauseDialog" does not.
    void FinishGames(int count, const std::string& placement = "GameOverDialog") {
        for (int i = 0; i < count; ++i) {
            logging.Log("GameSessionFinish", "placement", placement, "gameSessionLength", "30");
        }
    }

    bool adPlaceholder = false;
    // `Restart()` leaves this directory alone, which is how preferences and log files carry over
    // from one run to the next.
    fixtures::TempDataDirectory data;
    std::shared_ptr<FakeShell> shell = std::make_shared<FakeShell>();
    std::unique_ptr<engine::core::Engine> engine;
    // Not owned here: the object lives on behind the registered plugins until the engine is reset,
    // and `Begin()` points this at the new one after a restart.
    DesktopPlatform* platform = nullptr;
    // These callers are made once and used across restarts, so they have to reach whichever bridge
    // is current at the time of the call.
    analytics::LoggingService logging;
    analytics::LoggerSupport support;
    Consent consent;
    NativeBridge bridge;
};

TEST_F(DesktopPluginsTest, EventsAndErrorsAreOneJsonObjectALineFlushedWithinASecond) {
    logging.Log("MainScreenShow", "placement", "AppOpen");
    logging.Log("SettingsCrossClick");
    logging.LogError("Board broke", "at Board.Update\nat Scene.Run");
    EXPECT_FALSE(std::filesystem::exists(LogPath())) << "buffered, not written at once";

    Seconds(1.1f);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (const Json& line : lines) {
        EXPECT_TRUE(std::regex_match(line["time"].get<std::string>(), iso)) << line;
    }
    // Comparing whole dumps also catches extra fields, which checks on single keys would miss. The
    // time differs from run to run, so it is copied from the line itself, and key order is no
    // concern because both sides are sorted by nlohmann::json.
    EXPECT_EQ(lines[0].dump(),
              Json::parse(R"({"time":)" + lines[0]["time"].dump() +
                          R"(,"event":"MainScreenShow","params":{"placement":"AppOpen"}})")
                  .dump());
    EXPECT_EQ(lines[1]["event"], "SettingsCrossClick");
    EXPECT_TRUE(lines[1]["params"].is_null()) << "no parameters: null, not {}";
    EXPECT_EQ(lines[2]["error"], "Board broke");
    EXPECT_EQ(lines[2]["stack"], "at Board.Update\nat Scene.Run");
    EXPECT_FALSE(lines[2].contains("event"));
}

TEST_F(DesktopPluginsTest, WhatIsBufferedAtExitIsWritten) {
    logging.Log("Last", "k", "v");
    Restart();
    EXPECT_EQ(Events(), std::vector<std::string>{"Last"});
}

TEST_F(DesktopPluginsTest, InvalidUtf8InAValueKeepsTheLineValid) {
    // The byte C3 opens a two-byte UTF-8 sequence that never gets its second byte. The log is
    // expected to put U+FFFD, the bytes EF BF BD, in its place, so that the line still parses.
    logging.Log("Bad", "value", "x\xc3");
    Restart();
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0]["params"]["value"], "x\xEF\xBF\xBD");
}

TEST_F(DesktopPluginsTest, TheLogRotatesAtOneMebibyteKeepingOneOldFile) {
    const std::string big(1000, 'x');
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 600; ++i) {  // ~0.6 MB a round
            logging.Log("Filler", "round", std::to_string(round), "pad", big);
        }
        // Flushing after each round gives the file four writes of 600 lines, a little over 0.6 MB
        // each. One batch fits in a mebibyte and two do not, so the rotation is sure to happen.
        platform->LogFile().Flush();
    }
    ASSERT_TRUE(std::filesystem::exists(OldLogPath()));
    EXPECT_LE(std::filesystem::file_size(LogPath()), AnalyticsLogFile::kRotateBytes);
    EXPECT_LE(std::filesystem::file_size(OldLogPath()), AnalyticsLogFile::kRotateBytes);
    // The newest lines are in the current file, the ones just before them in the old one, and
    // the oldest are gone (2.5 MB were written).
    const auto current = Lines();
    const auto old = Lines(OldLogPath());
    EXPECT_EQ(current.back()["params"]["round"], "3");
    // Rounds are compared as JSON strings, which orders them correctly because each is a single
    // digit.
    EXPECT_LE(old.back()["params"]["round"], current.front()["params"]["round"]);
    // 4 rounds of 600 lines make 2400, so fewer means old lines were dropped. More than 1000 is
    // beyond a single batch of 600, so the rotated file must have kept its lines.
    EXPECT_LT(current.size() + old.size(), 2400u);
    EXPECT_GT(current.size() + old.size(), 1000u);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(data.Path())) {
        files += entry.path().filename().string().starts_with("analytics");
    }
    EXPECT_EQ(files, 2u);
}

TEST_F(DesktopPluginsTest, AWriteFailureIsLoggedOnceAndPlayGoesOn) {
    // Opening a directory for writing fails, so the flush in each of the three rounds below has
    // nowhere to write, yet one warning is expected in total.
    std::filesystem::create_directories(LogPath());  // a directory where the file should be
    for (int i = 0; i < 3; ++i) {
        EXPECT_NO_THROW(logging.Log("Event"));
        Seconds(1.1f);
    }
    EXPECT_EQ(Warnings(), 1);
    EXPECT_EQ(platform->LogFile().Buffered(), 0u) << "dropped, not piling up";
}

TEST_F(DesktopPluginsTest, StartAndStopLinesFollowTheListenerRegistration) {
    logging.Log("Before");
    Restart();
    EXPECT_EQ(Events(), std::vector<std::string>{"Before"}) << "no app lines unregistered";

    support.RegisterStartStopLoggingListener();
    // The second registration must not double the lines: one app_start and one app_stop are
    // expected for the run.
    support.RegisterStartStopLoggingListener();
    logging.Log("During");
    Restart();
    EXPECT_EQ(Events(), (std::vector<std::string>{"Before", "app_start", "During", "app_stop"}));
    // Copied and not bound by reference, because `Lines()` returns a temporary vector that is gone
    // after this statement.
    const Json stop = Lines().back();
    EXPECT_TRUE(stop["params"]["durationSeconds"].is_number()) << stop;
    EXPECT_EQ(Lines()[1]["params"]["version"], "9.9.9");
}

TEST_F(DesktopPluginsTest, SupportKeepsPlacementAndSwitches) {
    support.UpdatePlacement("GameScreen");
    support.UpdateSoundIsOn(false);
    support.UpdateMusicIsOn(true);
    EXPECT_EQ(platform->Placement(), "GameScreen");
    EXPECT_FALSE(platform->SoundOn());
    EXPECT_TRUE(platform->MusicOn());
}

TEST_F(DesktopPluginsTest, DecliningDeletesTheLogAndStopsItAcrossRuns) {
    EXPECT_TRUE(consent.ShouldShowOnUi());
    logging.Log("Kept");
    platform->LogFile().Flush();
    // The temporary stream closes at the end of the statement, so a rotated file is on disk before
    // the dialog and its deletion can be observed.
    std::ofstream(OldLogPath()) << "{}\n";

    shell->answers = {1};  // "Don't keep"
    consent.ShowDialog();
    EXPECT_EQ(shell->lastButtons, (std::vector<std::string>{"Keep", "Don't keep"}));
    EXPECT_NE(shell->lastText.find(LogPath().string()), std::string::npos)
        << "says where the log is";
    EXPECT_NE(shell->lastText.find("Nothing is sent"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(LogPath()));
    EXPECT_FALSE(std::filesystem::exists(OldLogPath()));

    logging.Log("NotKept");
    // With the listener registered, the restart would normally write start and stop lines, so this
    // checks that the refusal silences those as well as ordinary events.
    support.RegisterStartStopLoggingListener();
    Restart();
    // Asking for consent at the start of a run must not undo the stored refusal.
    consent.RequestConsent();
    logging.Log("StillNotKept");
    Restart();
    EXPECT_FALSE(std::filesystem::exists(LogPath()));
    EXPECT_EQ(platform->Consent(), DesktopPlatform::ConsentChoice::Declined);

    shell->answers = {std::nullopt};  // closed: nothing changes
    consent.ShowDialog();
    EXPECT_EQ(platform->Consent(), DesktopPlatform::ConsentChoice::Declined);

    shell->answers = {0};  // "Keep"
    consent.ShowDialog();
    logging.Log("KeptAgain");
    // The restart writes the buffer. Lines logged while declined were discarded and not held back,
    // so the event logged after "Keep" is the single one found.
    Restart();
    EXPECT_EQ(Events(), std::vector<std::string>{"KeptAgain"});
}

TEST_F(DesktopPluginsTest, RatingFromTheMainScreenAsksOnlyAfterThreeFinishedGames) {
    struct Step {
        int finishGames;
        std::optional<int> answer;  // pushed before the request
        bool expectAsk;
    };
    // Later asks again after three more; Rate ends the asking.
    const std::vector<Step> steps = {
        {0, std::nullopt, false},
        {2, std::nullopt, false},
        {1, 1, true},
        {2, std::nullopt, false},
        {1, 0, true},
        {5, std::nullopt, false},
    };
    FinishGames(4, "PauseDialog");  // restarts from the pause dialog finish no game
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        FinishGames(steps[i].finishGames);
        // Leftover answers are dropped so that a step which should not ask cannot hand its answer
        // to a later one. `asked` keeps growing over the steps, hence the difference from
        // `before`.
        shell->answers.clear();
        if (steps[i].answer) {
            shell->answers.push_back(steps[i].answer);
        }
        const std::size_t before = shell->asked.size();
        bridge.TryShowRatingDialog(false, "MainScreen");
        EXPECT_EQ(shell->asked.size() - before, steps[i].expectAsk ? 1u : 0u);
    }
    EXPECT_EQ(shell->lastButtons, (std::vector<std::string>{"Rate", "Later", "Never"}));
    EXPECT_EQ(shell->urls, std::vector<std::string>{"https://example.org/gridlet"});
}

TEST_F(DesktopPluginsTest, NeverEndsTheAskingAcrossRuns) {
    FinishGames(3);
    // Index 2 is "Never". The ten games after the restart are well past the threshold of three, so
    // silence there comes from the stored choice.
    shell->answers = {2};
    bridge.TryShowRatingDialog(false, "MainScreen");
    Restart();
    FinishGames(10);
    bridge.TryShowRatingDialog(false, "MainScreen");
    EXPECT_EQ(shell->asked.size(), 1u);
    EXPECT_TRUE(shell->urls.empty());
}

TEST_F(DesktopPluginsTest, RatingFromSettingsAndFeedbackOpenTheirUrlsAndAreLogged) {
    bridge.TryShowRatingDialog(true, "Settings");
    bridge.ShowFeedback();
    EXPECT_EQ(shell->urls, (std::vector<std::string>{"https://example.org/gridlet",
                                                     "mailto:feedback@example.org"}));
    // With the flag true the request goes straight to the URL, with no question and no finished
    // games needed.
    EXPECT_TRUE(shell->asked.empty());
    Restart();
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "rating_request");
    EXPECT_EQ(lines[0]["params"]["showImmediate"], true);
    EXPECT_EQ(lines[0]["params"]["placement"], "Settings");
    EXPECT_EQ(lines[1]["event"], "feedback_request");
}

TEST_F(DesktopPluginsTest, TheDebugScreenShowsWhatTheNativeLayerHolds) {
    support.UpdatePlacement("PauseDialog");
    support.UpdateMusicIsOn(false);
    // The banner is shown through the bridge directly, to give the plugin a state that the debug
    // screen then has to report.
    engine::native::CurrentBridge()
        .NewObject("com.quorvane.ad.AdBannerPlugin")
        ->CallStatic("show", {std::string("0123456789abcdef"), 20});
    bridge.ShowDebugScreen();
    ASSERT_EQ(shell->asked.size(), 1u);
    for (const std::string& part :
         {std::string("9.9.9"), data.Path().string(), LogPath().string(),
          std::string("PauseDialog"), std::string("music: off"), std::string("bottom offset 20")}) {
        EXPECT_NE(shell->lastText.find(part), std::string::npos) << part << "\n" << shell->lastText;
    }
}

TEST_F(DesktopPluginsTest, TheBannerPlaceholderStandsWhereTheBannerWouldBe) {
    adPlaceholder = true;
    // The setting is copied into the configuration in `Begin()`, so changing the member takes
    // effect with the next run.
    Restart();
    // Created after the restart, since the earlier engine took its scene with it.
    engine::scene::SceneObject* canvas = engine->GetScene().CreateObject("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    auto banner = [] {
        return engine::native::CurrentBridge().NewObject("com.quorvane.ad.AdBannerPlugin");
    };
    banner()->CallStatic("show", {std::string("0123456789abcdef"), 20});
    banner()->CallStatic("show", {std::string("0123456789abcdef"), 20});  // replaces, not adds
    engine->Step(1.f / 60.f);
    int strips = 0;
    for (const auto& child : canvas->Children()) {
        strips += child->Name() == "AdBannerPlaceholder";
    }
    EXPECT_EQ(strips, 1);
    engine::scene::SceneObject* strip = canvas->FindDeep("AdBannerPlaceholder");
    ASSERT_NE(strip, nullptr);
    // Its bottom edge is the offset above the canvas's bottom edge (3 units a banner unit).
    EXPECT_NEAR(strip->Transform().AnchoredPosition().y - strip->Transform().SizeDelta().y / 2, 60,
                1e-3);
    EXPECT_TRUE(platform->BannerShown());

    banner()->CallStatic("hide");
    // The strip is looked up after a full frame, which gives the scene the chance to remove it.
    engine->Step(1.f / 60.f);
    EXPECT_EQ(canvas->FindDeep("AdBannerPlaceholder"), nullptr);
    EXPECT_FALSE(platform->BannerShown());
}

TEST_F(DesktopPluginsTest, HeadlessRunsShowNoBoxAndLogTheRequest) {
    engine::core::Log& log = engine->GetLog();
    HeadlessShell headless(log);
    EXPECT_EQ(headless.Ask("Gridlet: analytics log", "Keep?", {"Keep", "Don't keep"}),
              std::nullopt);
    EXPECT_FALSE(headless.OpenUrl("https://example.org"));
    // `Ask` wrote the second-to-last entry and `OpenUrl` the last. The assertion also keeps the
    // unsigned subtraction below from wrapping around.
    ASSERT_GE(log.Recent().size(), 2u);
    EXPECT_NE(log.Recent()[log.Recent().size() - 2].message.find("Keep / Don't keep"),
              std::string::npos);
    EXPECT_NE(log.Recent().back().message.find("https://example.org"), std::string::npos);
}

}  // namespace
}  // namespace gridlet::platform::desktop
