/*
 * Checks what the game keeps in the preference store: the sound and music switches, the best
 * score, the tutorial flag and the text of the saved session. The fixture puts a store over a
 * temporary directory and installs it in an engine, which is where the static GlobalGameSettings
 * functions find it. The other classes are handed the store directly. Reopen replaces the store
 * with a new one on the same directory, so a value read afterwards must have reached the disk.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/storage/PreferenceStore.h"
#include "fixtures/TempDataDirectory.h"
#include "gridlet/persistence/GlobalGameSettings.h"
#include "gridlet/persistence/PreferenceDataSource.h"
#include "gridlet/persistence/PreferenceKeys.h"
#include "gridlet/persistence/SettingDataPreferences.h"

using namespace gridlet;
using namespace gridlet::persistence;
using engine::storage::PreferenceStore;

namespace {

class Preferences : public ::testing::Test {
  protected:
    Preferences() {
        // Keeps messages logged by the tests out of the test output.
        engine.GetLog().SetEchoToStderr(false);
        Reopen();
    }
    /// A new store object on the same directory, as after a restart of the game.
    PreferenceStore& Reopen() {
        auto made = std::make_shared<PreferenceStore>(directory.Path(), engine.GetLog());
        // The engine shares ownership of the store from here on, and the raw pointer below is
        // valid only until the next Reopen. Objects built on the old store must not be used after
        // that.
        engine.SetSystem<PreferenceStore>(made);
        store = made.get();
        return *store;
    }

    // Declared first and so destroyed last: the directory outlives the engine and the store that
    // work in it.
    fixtures::TempDataDirectory directory;
    engine::core::Engine engine;
    PreferenceStore* store = nullptr;
};

}  // namespace

TEST_F(Preferences, AFreshInstallHasBothSwitchesOnNoBestScoreNoTutorialAndNoSavedGame) {
    SettingDataPreferences settings(*store);
    PreferenceDataSource session(*store, GAME_SESSION_DATA_PREF);
    // Starts with text in it, to show that a failed TryLoad clears its output instead of leaving
    // the old content.
    std::string data = "stale";
    EXPECT_TRUE(settings.SoundOnVariable().Value());
    EXPECT_TRUE(settings.MusicOnVariable().Value());
    EXPECT_EQ(GlobalGameSettings::BestScore(), 0);
    EXPECT_FALSE(GlobalGameSettings::IsInitialTutorialShow());
    EXPECT_FALSE(session.TryLoad(data));
    EXPECT_EQ(data, "");
    EXPECT_FALSE(session.IsDataExists());
}

TEST_F(Preferences, TheSessionSlotKeepsItsKeyAfterDeleteAndTreatsTheEmptyStringAsNoGame) {
    PreferenceDataSource session(*store, GAME_SESSION_DATA_PREF);
    std::string data;
    session.Save(R"({"Score":3})");
    ASSERT_TRUE(session.TryLoad(data));
    EXPECT_EQ(data, R"({"Score":3})");

    // Delete leaves the key with an empty string under it. IsDataExists therefore stays true and
    // only says that the key is there; whether there is a game to resume is told by TryLoad.
    session.Delete();
    EXPECT_FALSE(session.TryLoad(data));
    EXPECT_TRUE(session.IsDataExists());
    EXPECT_TRUE(store->HasKey(GAME_SESSION_DATA_PREF)) << "the key is not removed";

    session.Save("x");
    session.Save("");
    EXPECT_FALSE(session.TryLoad(data)) << "saving the empty string is a delete";
    EXPECT_TRUE(session.IsDataExists());

    // A value of another type under the key is no saved game either.
    store->SetInt(GAME_SESSION_DATA_PREF, 5);
    EXPECT_FALSE(session.TryLoad(data));
}

TEST_F(Preferences, BooleansReadTrueOnlyForOne) {
    struct Case {
        int stored;
        bool on;
    };
    // Only 1 means on; 2 and −1 read as false, unlike in a C++ conversion to bool. A new
    // SettingDataPreferences is made for each case, after the integers are written, so that it
    // reads them.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        store->SetInt(SOUND_ENABLED_PREFS, c.stored);
        store->SetInt(MUSIC_ENABLED_PREFS, c.stored);
        store->SetInt(INITIAL_TUTORIAL_SHOWN_PREFS, c.stored);
        SettingDataPreferences settings(*store);
        EXPECT_EQ(settings.SoundOnVariable().Value(), c.on) << c.stored;
        EXPECT_EQ(settings.MusicOnVariable().Value(), c.on) << c.stored;
        EXPECT_EQ(GlobalGameSettings::IsInitialTutorialShow(), c.on) << c.stored;
    }
}

TEST_F(Preferences, SwitchesAreStoredBeforeSubscribersHearAndEverySetNotifies) {
    SettingDataPreferences settings(*store);
    // The callback reads the store itself. Were subscribers told before the write, the fallback −9
    // would be recorded in the first pair instead of 0.
    std::vector<std::pair<bool, int>> heard;  // (value, stored integer at that moment)
    settings.MusicOnVariable().Subscribe(common::Callback<bool>::Lambda(
        this, [&](bool on) { heard.emplace_back(on, store->GetInt(MUSIC_ENABLED_PREFS, -9)); }));
    EXPECT_TRUE(heard.empty()) << "not called on subscription";

    settings.SetIsMusicOn(false);
    // Sets the same value again: a set notifies even when nothing changes, hence two equal pairs.
    settings.SetIsMusicOn(false);
    EXPECT_EQ(heard, (std::vector<std::pair<bool, int>>{{false, 0}, {false, 0}}));
    settings.SetIsSoundOn(false);
    EXPECT_EQ(heard.size(), 2u) << "the sound switch has its own subscribers";
    EXPECT_EQ(store->GetInt(SOUND_ENABLED_PREFS, -9), 0);
}

TEST_F(Preferences, ValuesSurviveARestartOfTheGame) {
    {
        SettingDataPreferences settings(*store);
        settings.SetIsSoundOn(false);
        GlobalGameSettings::SetBestScore(1234);
        GlobalGameSettings::SetIsInitialTutorialShow(true);
        PreferenceDataSource(*store, GAME_SESSION_DATA_PREF).Save("record");
    }
    Reopen();
    SettingDataPreferences settings(*store);
    std::string data;
    EXPECT_FALSE(settings.SoundOnVariable().Value());
    // Music was not touched, so it still has its default after the restart.
    EXPECT_TRUE(settings.MusicOnVariable().Value());
    EXPECT_EQ(GlobalGameSettings::BestScore(), 1234);
    EXPECT_TRUE(GlobalGameSettings::IsInitialTutorialShow());
    EXPECT_TRUE(PreferenceDataSource(*store, GAME_SESSION_DATA_PREF).TryLoad(data));
    EXPECT_EQ(data, "record");
}

TEST(GlobalGameSettingsWithoutStore, SaysHowToInstallOne) {
    // An engine without a store: the static call has to fail with a message that names the missing
    // step, not return a default of 0.
    engine::core::Engine engine;
    try {
        (void)GlobalGameSettings::BestScore();
        FAIL() << "expected a logic_error";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("SetSystem<engine::storage::PreferenceStore>"),
                  std::string::npos)
            << e.what();
    }
}
