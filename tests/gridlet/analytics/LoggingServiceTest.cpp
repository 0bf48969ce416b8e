/*
 * Checks how logging and support calls become static calls on the platform's plugin classes, with
 * a recording bridge in place of the real one. Each test calls the service and then reads back the
 * class, method, descriptor and arguments that the bridge kept. The failure tests make the bridge
 * throw or pass a bad key, and expect the caller to notice nothing, the error log to tell the
 * reason where it is checked, and no handle to stay open.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "gridlet/analytics/LoggingService.h"
#include "gridlet/platform/PluginClasses.h"
#include "gridlet/platform/RecordingBridge.h"

namespace gridlet::analytics {
namespace {

using engine::native::Arguments;
using namespace std::string_literals;

class LoggingServiceTest : public fixtures::RecordingBridge {
  protected:
    LoggingService service;
};

TEST_F(LoggingServiceTest, EachFormSendsTheNameAndCompactJsonInArgumentOrder) {
    struct Case {
        std::function<void(ILoggingService&)> log;
        std::string name;
        std::string parameters;
    };
    const std::vector<Case> cases = {
        {[](ILoggingService& s) { s.Log("SettingsCrossClick"); }, "SettingsCrossClick", ""},
        {[](ILoggingService& s) { s.Log("GameOver", "times", "3"); }, "GameOver",
         R"({"times":"3"})"},
        {[](ILoggingService& s) {
             s.Log("MainScreenShow", "placement", "MainScreen", "newGame", "True");
         },
         "MainScreenShow", R"({"placement":"MainScreen","newGame":"True"})"},
        {[](ILoggingService& s) {
             s.Log("Best", "bestScore", "10", "timesInRow", "2", "times", "5");
         },
         "Best", R"({"bestScore":"10","timesInRow":"2","times":"5"})"},
        {[](ILoggingService& s) { s.Log("Quote", "say", "a \"b\" \\ c\n"); }, "Quote",
         R"({"say":"a \"b\" \\ c\n"})"},
        {[](ILoggingService& s) { s.Log("Text", "name", "Zoë ✓"); }, "Text", R"({"name":"Zoë ✓"})"},
    };
    for (const Case& c : cases) {
        // The cases share one bridge, so the previous call is dropped to make the count and index
        // 0 below speak of this case alone.
        native->ClearCalls();
        c.log(service);
        // An ASSERT and not an EXPECT, because the next line reads the first call and must not run
        // on an empty list.
        ASSERT_EQ(native->Calls().size(), 1u) << c.name;
        const auto& call = native->Calls()[0];
        EXPECT_EQ(call.className, platform::LOGGER_PLUGIN_CLASS);
        EXPECT_EQ(call.method, "LogEvent");
        EXPECT_TRUE(call.isStatic);
        EXPECT_FALSE(call.onObject) << "the logger is reached by class handle";
        EXPECT_EQ(call.descriptor, "(Ljava/lang/String;Ljava/lang/String;)V");
        EXPECT_EQ(call.arguments, (Arguments{c.name, c.parameters}));
    }
    EXPECT_EQ(native->OpenHandles(), 0);
    // ClearCalls does not reset this counter, so it sums over the loop: six cases open the class
    // six times. A class handle kept between calls would make the number smaller, and the line
    // above shows that each one was closed again.
    EXPECT_EQ(native->Counters().classesOpened, static_cast<int>(cases.size()));
}

TEST_F(LoggingServiceTest, InvalidUtf8IsReplacedAndTheJsonStaysValid) {
    // The bytes FF and FE never occur in UTF-8, so each becomes its own U+FFFD, written EF BF BD
    // below. The literal is split because a hex escape takes in every hex digit after it and would
    // otherwise swallow the e of "end".
    service.Log("Bad", "value",
                "ok\xff\xfe"
                "end");
    ASSERT_EQ(native->Calls().size(), 1u);
    const std::string text = std::get<std::string>(native->Calls()[0].arguments[1]);
    // The last argument turns exceptions off, so broken JSON comes back as a discarded value and
    // the next line can print the text that failed.
    const auto parsed = nlohmann::json::parse(text, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << text;
    EXPECT_EQ(parsed["value"],
              "ok\xEF\xBF\xBD\xEF\xBF\xBD"
              "end");
}

TEST_F(LoggingServiceTest, ErrorReportsPassVerbatim) {
    // Line breaks, indentation and quotes here, and braces in the message, would reveal any
    // escaping or formatting applied on the way.
    const std::string stack = "at Board.Update()\n  at Scene.Run()\n\"quoted\"";
    service.LogError("Boom {x}", stack);
    ASSERT_EQ(native->Calls().size(), 1u);
    EXPECT_EQ(native->Calls()[0].method, "LogError");
    EXPECT_EQ(native->Calls()[0].arguments, (Arguments{"Boom {x}"s, stack}));
}

TEST_F(LoggingServiceTest, ARepeatedKeySendsNothingAndDoesNotReachTheCaller) {
    // The repeated key is found before the bridge is used, so no half-built event goes out. The
    // reason ends up in the error log, naming the key.
    EXPECT_NO_THROW(service.Log("Twice", "times", "1", "times", "2"));
    EXPECT_TRUE(native->Calls().empty());
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("\"times\" is given twice"), std::string::npos) << Errors()[0];
}

TEST_F(LoggingServiceTest, ANativeFailureIsLoggedOnceAndTheCallerGoesOn) {
    // Four calls fail from here on. The three equal Log failures share one line and the LogError
    // failure adds the second, so a plugin that is missing for good does not flood the log.
    native->FailClass(platform::LOGGER_PLUGIN_CLASS, "class not found: LoggerPlugin");
    for (int i = 0; i < 3; ++i) {
        EXPECT_NO_THROW(service.Log("MainScreenShow", "placement", "AppOpen"));
    }
    EXPECT_NO_THROW(service.LogError("message", "stack"));
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 2u) << "one line per distinct failure";
    EXPECT_NE(errors[0].find("class not found: LoggerPlugin"), std::string::npos);

    // Healing lets the class open again, so that this time the method itself throws, at a point
    // where a handle is already held and has to be released.
    native->Heal();
    native->FailMethod(platform::LOGGER_PLUGIN_CLASS, "LogEvent", "LogEvent threw");
    EXPECT_NO_THROW(service.Log("Again"));
    EXPECT_EQ(native->OpenHandles(), 0) << "released although the call threw";
}

TEST_F(LoggingServiceTest, SupportCallsPassBooleansAsBooleans) {
    LoggerSupport support;
    support.UpdatePlacement("MainScreen");
    support.UpdateSoundIsOn(false);
    support.UpdateMusicIsOn(true);
    support.RegisterStartStopLoggingListener();
    const auto& calls = native->Calls();
    ASSERT_EQ(calls.size(), 4u);
    for (const auto& call : calls) {
        EXPECT_EQ(call.className, platform::SUPPORT_PLUGIN_CLASS);
        EXPECT_TRUE(call.isStatic);
    }
    EXPECT_EQ(calls[0].method, "updatePlacement");
    EXPECT_EQ(calls[0].arguments, (Arguments{"MainScreen"s}));
    EXPECT_EQ(calls[1].method, "updateSoundIsOn");
    // Z is the JNI code for boolean and V for void. A switch sent as text would ask for a Java
    // method with a different signature.
    EXPECT_EQ(calls[1].descriptor, "(Z)V");
    EXPECT_EQ(calls[1].arguments, (Arguments{false}));
    EXPECT_EQ(calls[2].method, "updateMusicIsOn");
    EXPECT_EQ(calls[2].arguments, (Arguments{true}));
    EXPECT_EQ(calls[3].method, "registerStartStopLoggingListener");
    EXPECT_EQ(calls[3].descriptor, "()V");

    // Support calls hold to the same rule as the logger: a missing class is not the caller's
    // problem.
    native->FailClass(platform::SUPPORT_PLUGIN_CLASS, "missing");
    EXPECT_NO_THROW(support.UpdateSoundIsOn(true));
    EXPECT_EQ(native->OpenHandles(), 0);
}

}  // namespace
}  // namespace gridlet::analytics
