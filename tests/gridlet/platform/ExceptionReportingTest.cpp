/*
 * Checks the path of an exception from the log to the native logger: a handler listens to the
 * engine log, picks out exception entries and passes them to a logging service, whose `LogError`
 * calls are recorded. The fixture initializes the handler up front, so writing to the log is
 * enough to trigger a report. Several tests guard against feedback, since the echo line, a failing
 * reporter or a reporter that logs could each lead back into the same listener.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "gridlet/analytics/LoggingService.h"
#include "gridlet/platform/ExceptionHandler.h"
#include "gridlet/platform/PluginClasses.h"
#include "gridlet/platform/RecordingBridge.h"
#include "gridlet/platform/SystemSettingsController.h"

namespace gridlet::platform {
namespace {

using engine::core::LogType;
using engine::native::Arguments;
using namespace std::string_literals;

class ExceptionReporting : public fixtures::RecordingBridge {
  protected:
    ExceptionReporting() { handler.Initialize(); }
    std::vector<Arguments> Reports() const {
        std::vector<Arguments> reports;
        // Other logging calls go through the same recorder, so reports are picked out by method
        // name and keep the order in which they were made.
        for (const auto& call : native->Calls()) {
            if (call.method == "LogError") {
                reports.push_back(call.arguments);
            }
        }
        return reports;
    }
    engine::core::Log& Log() { return engine.GetLog(); }

    // Declared before `handler`, which is built from it: members are initialized in declaration
    // order.
    analytics::LoggingService logging;
    ExceptionHandler handler{logging};
};

TEST_F(ExceptionReporting, OnlyExceptionsAreReportedWithTheirStackUnchanged) {
    for (LogType type : {LogType::Log, LogType::Warning, LogType::Error, LogType::Assert}) {
        Log().Write(type, "not an exception", "stack");
    }
    EXPECT_TRUE(Reports().empty());

    const std::string stack = "Board.Update()\n  at Scene.RunUpdates()\n  at Engine.Step()";
    Log().Write(LogType::Exception, "Shape Id 42 is not correct", stack);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0], (Arguments{"Shape Id 42 is not correct"s, stack}));
}

TEST_F(ExceptionReporting, WithoutAStackTheReportCarriesTheLogsContext) {
    Log().Info("Opened the game screen");
    Log().Warning("A slow frame");
    Log().Exception(std::runtime_error("Layout cells grid before get cell size!"));
    ASSERT_EQ(Reports().size(), 1u);
    const std::string stack = std::get<std::string>(Reports()[0][1]);
    // Searching backwards from position 0 can match at the very start alone, so this is a
    // starts-with test.
    EXPECT_EQ(stack.rfind("exception type std::runtime_error\n", 0), 0u) << stack;
    EXPECT_NE(stack.find("no stack"), std::string::npos) << stack;
    // Earlier entries appear oldest first, one to a line, with their type in brackets. The
    // exception's own message must stay out, as it already travels as the first argument.
    EXPECT_NE(stack.find("[Log] Opened the game screen\n[Warning] A slow frame"), std::string::npos)
        << stack;
    EXPECT_EQ(stack.find("Layout cells grid"), std::string::npos) << "the message is not context";
}

TEST_F(ExceptionReporting, TheEchoLineIsAnErrorAndIsNotReportedAgain) {
    engine::scene::SceneObject* object = engine.GetScene().CreateObject("SystemSettings");
    auto* controller = object->AddComponent<SystemSettingsController>();
    NativeBridge bridge;
    controller->Construct(bridge);
    // Were the callback added twice, one exception would give two echo lines and the count at the
    // end would be 2.
    controller->Construct(bridge);  // the shared callback is added once

    Log().Write(LogType::Exception, "Boom", "stack");
    EXPECT_EQ(Reports().size(), 1u);
    const auto& recent = Log().Recent();
    ASSERT_GE(recent.size(), 2u);
    // The order matters: the exception entry comes first and its echo follows as the last entry.
    // The echo has type Error, which the handler ignores, and that ends the chain.
    EXPECT_EQ(recent[recent.size() - 2].type, LogType::Exception);
    EXPECT_EQ(recent.back().type, LogType::Error);
    EXPECT_EQ(recent.back().message, "Boom");
    int echoes = 0;
    for (const auto& entry : recent) {
        echoes += entry.type == LogType::Error && entry.message == "Boom";
    }
    EXPECT_EQ(echoes, 1);
}

TEST_F(ExceptionReporting, AFailingReporterDoesNotRecurseThroughTheLog) {
    native->FailClass(LOGGER_PLUGIN_CLASS, "LoggerPlugin missing");
    // The failure is logged; were it an exception, reporting it would fail and log again.
    Log().Write(LogType::Exception, "first", "");
    // The messages differ but the cause is the same missing class, so the second failure adds no
    // further error line.
    Log().Write(LogType::Exception, "second", "");
    EXPECT_EQ(Errors().size(), 1u) << "one line for the one distinct failure";
    EXPECT_EQ(native->OpenHandles(), 0);
}

TEST_F(ExceptionReporting, AReporterThatReentersTheLogReportsOnce) {
    // An exception logged while a report is being made (here by the logger itself).
    class Reentrant final : public analytics::ILoggingService {
      public:
        explicit Reentrant(engine::core::Log& log) : _log(log) {}
        void Log(const std::string&, const std::string&, const std::string&) override {}
        void Log(const std::string&, const std::string&, const std::string&, const std::string&,
                 const std::string&) override {}
        void Log(const std::string&, const std::string&, const std::string&, const std::string&,
                 const std::string&, const std::string&, const std::string&) override {}
        void Log(const std::string&) override {}
        void LogError(const std::string& message, const std::string&) override {
            ++reports;
            // Writing an exception from inside a report calls the listener again; without a guard
            // in the handler this would recurse without end.
            _log.Write(LogType::Exception, "while reporting " + message, "");
        }
        int reports = 0;

      private:
        engine::core::Log& _log;
    } reentrant(Log());
    // The fixture's own handler listens too, but it reports to the recorded bridge, so
    // `reentrant.reports` counts this handler's reports alone.
    ExceptionHandler guarded(reentrant);
    guarded.Initialize();
    Log().Write(LogType::Exception, "Boom", "");
    EXPECT_EQ(reentrant.reports, 1);
}

TEST_F(ExceptionReporting, AfterItsScopeEndsTheHandlerNoLongerListens) {
    // Disposed by hand in place of the owning scope. The exception written next must then reach no
    // listener that reports it.
    handler.Dispose();
    Log().Write(LogType::Exception, "after", "");
    EXPECT_TRUE(Reports().empty());
}

}  // namespace
}  // namespace gridlet::platform
