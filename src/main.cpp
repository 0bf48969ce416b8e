/*
 * Turns the command line into a configuration, claims the data directory, then opens the
 * application, starts the game in it and returns what its run returns. The order matters: the
 * language is set before text is made, and the lock is checked before an application exists that
 * could touch the data. Failures handled here print one line to stderr and end with code 1 or 2.
 */
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/InputScript.h"
#include "engine/audio/AudioDevice.h"
#include "engine/backend/audio/SdlAudioOutput.h"
#include "engine/backend/window/SdlWindow.h"
#include "engine/core/Translations.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/InstanceLock.h"
#include "gridlet/GameEntry.h"
#include "gridlet/Options.h"
#include "gridlet/common/Translate.h"

namespace {

constexpr int kExitFailure = 1;
// For what the caller passed wrongly: the options, a data directory named by hand or an input
// script. Other failures handled here give 1.
constexpr int kExitBadArguments = 2;

int Fail(int code, const char* message) {
    std::fprintf(stderr, "gridlet: %s\n", message);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace engine::app;
    using gridlet::Options;
    using gridlet::OptionsError;
    Options options;
    try {
        options = gridlet::ParseOptions(argc, argv);
    } catch (const OptionsError& e) {
        return Fail(kExitBadArguments, e.what());
    }
    // Help ends here, before a directory is created or a lock is taken, so it works beside a
    // running game.
    if (options.help) {
        std::fputs(gridlet::Usage("gridlet").c_str(), stdout);
        return 0;
    }

    ApplicationConfig config;
    config.identity = gridlet::Identity();
    // Before any text is made: the player's language, and glyphs of its script in the fallback.
    const std::string language = engine::core::SetUpTranslations(
        gridlet::kTextDomain,
        engine::core::FindLocaleDirectory(gridlet::kTextDomain, GRIDLET_LOCALE_DIR));
    config.textLanguage = engine::core::FontconfigLanguage(language);
    try {
        config.dataDir =
            engine::storage::DataDirectory::ResolveAndCreate(options.dataDir, config.identity);
    } catch (const std::exception& e) {
        // An empty option means the default place was tried, which is no mistake of the caller's
        // and gives 1; a directory named on the command line gives 2.
        return Fail(options.dataDir.empty() ? kExitFailure : kExitBadArguments, e.what());
    }
    // A second game on the same directory would overwrite the first one's moves and best score.
    const engine::storage::InstanceLock instanceLock(config.dataDir);
    // The lock object lives until main returns and so outlasts the application, which is declared
    // in an inner block.
    if (instanceLock.GetState() == engine::storage::InstanceLock::State::HeldElsewhere) {
        std::string message =
            "Gridlet is already running with the data directory " + config.dataDir.string();
        // The holder's process number is optional; without it the message simply leaves the
        // brackets out.
        if (instanceLock.Holder()) {
            message += " (process " + std::to_string(*instanceLock.Holder()) + ")";
        }
        message += ". Switch to that game, or close it first; nothing was changed.";
        return Fail(kExitFailure, message.c_str());
    }
    // Unlike a lock held elsewhere, a lock that cannot be had at all only warns, and the game goes
    // on without that protection.
    if (instanceLock.GetState() == engine::storage::InstanceLock::State::Unavailable) {
        std::fprintf(stderr, "gridlet: %s; another game could use the same data directory.\n",
                     instanceLock.Problem().c_str());
    }
    config.headless = options.headless;
    config.timeStep = options.timeStep;
    config.frames = options.frames;
    config.screenshot = options.screenshot;
    config.dumpScene = options.dumpScene;
    config.inputScript = options.inputScript;
    config.seed = options.seed;
    config.iconSvg = gridlet::WindowIconSvg();

    try {
        // The configuration is moved away here, so the code below reads `options` and must not go
        // back to `config`.
        Application application(std::move(config),
                                std::make_unique<engine::backend::window::SdlWindow>());
        // Headless runs keep the null output: sounds keep time with the fixed steps.
        if (!options.headless) {
            application.GetEngine().System<engine::audio::AudioDevice>().SetOutput(
                std::make_unique<engine::backend::audio::SdlAudioOutput>());
        }
        // Caught apart from the outer handler so that a bad input script ends with 2 instead of 1.
        try {
            application.Open();
        } catch (const InputScriptError& e) {
            return Fail(kExitBadArguments, e.what());
        }
        gridlet::Start(application, options.nativeBridge, options.javaClassPath, options.debug);
        return application.Run();
    } catch (const std::exception& e) {
        return Fail(kExitFailure, e.what());
    }
}
