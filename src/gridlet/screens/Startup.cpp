/*
 * Wires the application together and brings up the first screen. TessalyLifetimeScope::Configure
 * tells the container which services exist and what each depends on, with logging, ads and saving
 * split into helpers. GameBootStrap::Install then receives the built services and opens the main
 * screen, while BackPressNotifierService turns key and pad input into a back event. Settings,
 * session data and the help card's folder all come from one preference store, which has to be
 * installed before Configure runs.
 */
#include "gridlet/screens/Startup.h"

#include "engine/app/Input.h"
#include "engine/core/Engine.h"
#include "engine/storage/PreferenceStore.h"
#include "gridlet/analytics/LoggingService.h"
#include "gridlet/analytics/ObserverRegistrations.h"
#include "gridlet/audio/GamePlayAudio.h"
#include "gridlet/common/GamesEventsHolder.h"
#include "gridlet/content/DialogTemplates.h"
#include "gridlet/content/HelpCardTemplate.h"
#include "gridlet/persistence/PreferenceDataSource.h"
#include "gridlet/persistence/PreferenceKeys.h"
#include "gridlet/persistence/SettingDataPreferences.h"
#include "gridlet/platform/AdBanner.h"
#include "gridlet/platform/Consent.h"
#include "gridlet/platform/ExceptionHandler.h"
#include "gridlet/platform/NativeBridge.h"
#include "gridlet/screens/HelpCard.h"
#include "gridlet/screens/MainScreen.h"
#include "gridlet/screens/RootContainer.h"
#include "gridlet/screens/ScreenProvider.h"
#include "gridlet/screens/ScreenService.h"

namespace gridlet::screens {

using engine::di::Lifetime;

// The order matters: until ScreenService::Install has stored the templates, CreateScreen finds
// none and throws. The provider's list is copied into the service, so the provider keeps its own.
// The show event goes out before the main screen exists, so its listeners cannot count on finding
// that screen.
void GameBootStrap::Install() {
    _screenService.Install(_screenProvider.GetRegisteredScreens(), _screenProvider.GetContainer());
    _gamesEventsHolder.MainScreen_Show_Event.Invoke(common::InGameScreen::AppOpen);
    _screenService.CreateScreen<MainScreen>(true);
    _containerController.Install();
}

void BackPressNotifierService::Tick() {
    // A controller's B too, when nothing before took it (a chosen shape, the help card).
    const auto& input = engine::core::Engine::Current().System<engine::app::Input>();
    // Both inputs share one condition, so pressing Escape and B in the same tick still raises a
    // single event.
    if (input.GetKeyDown(engine::app::Key::Escape) || input.GetPadDown(engine::app::PadButton::B)) {
        OnBackPressed.Invoke();
    }
}

namespace {

engine::storage::PreferenceStore& Store() {
    // FindSystem reports a missing store as null; throwing here names the start-up mistake at once
    // rather than letting a null reference reach the services built on it.
    auto* store = engine::core::Engine::Current().FindSystem<engine::storage::PreferenceStore>();
    if (store == nullptr) {
        throw std::logic_error(
            "The preference store must be installed before the application scope is built.");
    }
    return *store;
}

}  // namespace

void TessalyLifetimeScope::Configure(engine::di::ContainerBuilder& builder) {
    // The logging interface named here is registered further down, in BuildLoggingSystem: a
    // dependency may be listed before its own registration.
    builder.RegisterEntryPoint<platform::ExceptionHandler, analytics::ILoggingService&>();
    builder.RegisterEntryPoint<GridletGameInstallerInstaller, GameBootStrap&>();
    // The types after the first are the collaborators the container hands over.
    // GridletGameInstallerInstaller asks for GameBootStrap, which in turn pulls in these four, so
    // each of them needs a registration in this scope.
    builder.Register<GameBootStrap, ScreenProvider&, ScreenService&, RootContainerController&,
                     common::GamesEventsHolder&>(Lifetime::Singleton);
    builder.Register<ScreenService, engine::di::Resolver&>(Lifetime::Singleton);
    // Registered under its interfaces and under its own class, so it can be resolved either way.
    builder.RegisterInstance(std::make_shared<BackPressNotifierService>())
        .AsImplementedInterfaces()
        .AsSelf();
    // Offered only as ISettingsData, the type SettingsDialog::Build asks for; a request for the
    // concrete class would not find this registration.
    builder.RegisterInstance(std::make_shared<persistence::SettingDataPreferences>(Store()))
        .As<persistence::ISettingsData>();
    builder.RegisterComponentInHierarchy<ScreenProvider>().AsSelf();
    // Bundles what HelpCardService needs: the card's template, a weak handle to this scope's own
    // object, and the folder of the preference file. A store at "save/prefs.dat" would give
    // "save".
    builder
        .RegisterInstance(std::make_shared<HelpCardSetup>(
            HelpCardSetup{content::HelpCardTemplate(),
                          engine::scene::Weak<engine::scene::SceneObject>(&GetObject()),
                          Store().FilePath().parent_path()}))
        .AsSelf();
    builder.RegisterEntryPoint<HelpCardService, const HelpCardSetup&>().AsSelf();
    builder.RegisterComponentInHierarchy<RootContainerController>().AsSelf();
    builder.RegisterInstance(std::make_shared<platform::NativeBridge>()).AsSelf();
    builder.RegisterInstance(std::make_shared<common::GamesEventsHolder>()).AsSelf();
    BuildLoggingSystem(builder);
    BuildAd(builder);
    BuildSaveLoadSystem(builder);
    audio::RegisterAudio(builder);
    // Not registered: the start scene's SystemSettingsController gets its collaborators here.
    if (engine::scene::SceneObject* settings = GetObject().FindDeep(SYSTEM_SETTINGS_OBJECT)) {
        builder.AutoInject(*settings);
    }
    // Nor is the debug toast, inactive in the first scene.
    if (engine::scene::SceneObject* toast = GetObject().FindDeep(content::DEBUG_TOAST_OBJECT)) {
        builder.AutoInject(*toast);
    }
}

void TessalyLifetimeScope::BuildLoggingSystem(engine::di::ContainerBuilder& builder) {
    builder.RegisterInstance(std::make_shared<analytics::LoggingService>())
        .As<analytics::ILoggingService>();
    builder.RegisterInstance(std::make_shared<analytics::LoggerSupport>())
        .As<analytics::ILoggerSupport>();
    analytics::RegisterApplicationObservers(builder);
}

void TessalyLifetimeScope::BuildAd(engine::di::ContainerBuilder& builder) {
    builder.RegisterInstance(std::make_shared<platform::Consent>()).As<platform::IConsent>();
    builder.RegisterInstance(std::make_shared<platform::AdBanner>()).As<platform::IAdBanner>();
    // Joins the ad banner to the screens: the entry point gets the ScreenService, which publishes
    // screen changes, and the banner through its interface, so the concrete AdBanner is named only
    // in this method.
    builder.RegisterEntryPoint<platform::ScreenObserverAdBannerShow, ScreenService&,
                               platform::IAdBanner&>();
}

void TessalyLifetimeScope::BuildSaveLoadSystem(engine::di::ContainerBuilder& builder) {
    // Uses the same store as the settings, with the session data under a preference key of its
    // own.
    builder
        .RegisterInstance(std::make_shared<persistence::PreferenceDataSource>(
            Store(), persistence::GAME_SESSION_DATA_PREF))
        .As<persistence::IDataSource>();
}

}  // namespace gridlet::screens
