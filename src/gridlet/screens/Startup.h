#pragma once

#include "engine/di/EntryPoints.h"
#include "engine/di/LifetimeScope.h"
#include "gridlet/common/Observables.h"

namespace gridlet::common {
class GamesEventsHolder;
}

namespace gridlet::screens {

class ScreenProvider;
class ScreenService;
class RootContainerController;

/// Hands the screen templates to the screen service, announces the start and opens the main
/// screen.
class GameBootStrap {
  public:
    GameBootStrap(ScreenProvider& screenProvider, ScreenService& screenService,
                  RootContainerController& containerController,
                  common::GamesEventsHolder& gamesEventsHolder)
        : _screenProvider(screenProvider),
          _screenService(screenService),
          _containerController(containerController),
          _gamesEventsHolder(gamesEventsHolder) {}

    void Install();

  private:
    ScreenProvider& _screenProvider;
    ScreenService& _screenService;
    RootContainerController& _containerController;
    common::GamesEventsHolder& _gamesEventsHolder;
};

class GridletGameInstallerInstaller final : public engine::di::IStartable {
  public:
    explicit GridletGameInstallerInstaller(GameBootStrap& gameBootStrap)
        : _gameBootStrap(gameBootStrap) {}
    void Start() override { _gameBootStrap.Install(); }

  private:
    GameBootStrap& _gameBootStrap;
};

/// Turns the back key (Escape, Android's back, a controller's B) into an announcement; it
/// changes nothing itself.
class BackPressNotifierService final : public engine::di::ITickable {
  public:
    common::Event<> OnBackPressed;
    void Tick() override;
};

/// The application's scope on the start scene's root.
class TessalyLifetimeScope final : public engine::di::LifetimeScope {
  public:
    /// The start scene's object that carries the SystemSettingsController.
    static constexpr const char* SYSTEM_SETTINGS_OBJECT = "SystemSettings";

    static void BuildLoggingSystem(engine::di::ContainerBuilder& builder);
    static void BuildAd(engine::di::ContainerBuilder& builder);
    static void BuildSaveLoadSystem(engine::di::ContainerBuilder& builder);

  protected:
    void Configure(engine::di::ContainerBuilder& builder) override;
};

}  // namespace gridlet::screens
