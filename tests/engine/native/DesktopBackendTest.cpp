/*
 * Registers a small plugin class with DesktopBackend and checks that calls reach the right handler
 * by method name and a Java-style descriptor built from the argument types and the wanted result.
 * The handlers append a line to a shared list, so the tests can compare both what was called and
 * in which order. Other tests cover the descriptors themselves, failures that must arrive as
 * NativeError without leaving handles open, and asking for a bridge when none is set.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/native/Bridge.h"
#include "engine/native/DesktopBackend.h"

namespace engine::native {
namespace {

using namespace std::string_literals;

// The object behind each instance. It keeps its own list of calls, so the list's size tells a
// fresh instance from a reused one.
struct Counter {
    std::vector<std::string> calls;
};

// One class with static and instance methods, overloaded on the argument type.
class DesktopBackendTest : public ::testing::Test {
  protected:
    DesktopBackendTest() {
        DesktopClass plugin;
        // Registered twice under one name: only the descriptor, String here and boolean below,
        // tells the two apart.
        plugin.Static("take", "(Ljava/lang/String;)V", [this](const Arguments& a) {
            seen.push_back("take(String " + StringAt(a, 0) + ")");
            return false;
        });
        plugin.Static("take", "(Z)V", [this](const Arguments& a) {
            seen.push_back("take(boolean "s + (BooleanAt(a, 0) ? "true" : "false") + ")");
            return false;
        });
        plugin.Static("show", "(Ljava/lang/String;I)V", [this](const Arguments& a) {
            seen.push_back("show(" + StringAt(a, 0) + ", " + std::to_string(IntAt(a, 1)) + ")");
            return false;
        });
        // Reads the member when called, not when registered, so a test can change the answer
        // afterwards.
        plugin.Static("enabled", "()Z", [this](const Arguments&) { return answer; });
        // The return type is spelled out because a body that only throws would be deduced as
        // returning void.
        plugin.Static("explode", "()V", [](const Arguments&) -> bool {
            throw std::runtime_error("the plugin broke");
        });
        plugin.Constructor<Counter>([this] {
            ++constructed;
            return std::make_shared<Counter>();
        });
        // The handler receives the Counter that the constructor handler made for this object; the
        // text it stores is argument 1, after the boolean.
        plugin.Method<Counter>(
            "count", "(ZLjava/lang/String;)V", [this](Counter& self, const Arguments& a) {
                self.calls.push_back(StringAt(a, 1));
                seen.push_back("count on object, " + std::to_string(self.calls.size()));
                return false;
            });
        // The class is moved into the backend, so its methods have to be added before this point.
        backend.RegisterClass("com.example.Plugin", std::move(plugin));
    }

    DesktopBackend backend;
    std::vector<std::string> seen;
    bool answer = true;
    int constructed = 0;
};

TEST(NativeDescriptor, NamesEachArgumentByItsJavaType) {
    EXPECT_EQ(Descriptor({}, ResultType::Void), "()V");
    EXPECT_EQ(Descriptor({true}, ResultType::Void), "(Z)V");
    // Arguments are joined without separators: a String is written as its full class name between
    // L and a semicolon, an int as I. The s suffix makes a real std::string, where a bare literal
    // could also convert to bool.
    EXPECT_EQ(Descriptor({"x"s, 20}, ResultType::Void), "(Ljava/lang/String;I)V");
    EXPECT_EQ(Descriptor({}, ResultType::Boolean), "()Z");
}

TEST_F(DesktopBackendTest, StaticCallsReachTheOverloadOfTheArgumentType) {
    auto handle = backend.OpenClass("com.example.Plugin");
    // The text "false" and the value false print alike, so only the argument's type can pick the
    // right overload.
    handle->CallStatic("take", {"false"s});
    handle->CallStatic("take", {false});
    handle->CallStatic("show", {"unit"s, 20});
    EXPECT_EQ(seen, (std::vector<std::string>{"take(String false)", "take(boolean false)",
                                              "show(unit, 20)"}));
}

TEST_F(DesktopBackendTest, BooleanResultIsTheMethodsAnswer) {
    auto handle = backend.OpenClass("com.example.Plugin");
    EXPECT_TRUE(handle->CallStaticBoolean("enabled"));
    answer = false;
    EXPECT_FALSE(handle->CallStaticBoolean("enabled"));
}

TEST_F(DesktopBackendTest, EachNewObjectIsAFreshInstance) {
    backend.NewObject("com.example.Plugin")->Call("count", {true, "a"s});
    auto object = backend.NewObject("com.example.Plugin");
    object->Call("count", {true, "b"s});
    object->Call("count", {true, "c"s});
    EXPECT_EQ(constructed, 2);
    // The first object counts to 1 and the second to 1 and then 2; one shared instance would have
    // given 1, 2, 3.
    EXPECT_EQ(seen, (std::vector<std::string>{"count on object, 1", "count on object, 1",
                                              "count on object, 2"}));
}

TEST_F(DesktopBackendTest, FailuresAreNativeErrorsAndReleaseTheirHandles) {
    struct Case {
        const char* name;
        std::function<void()> call;
        // For lookup failures this is the signature that was searched for, built from the call and
        // not from what is registered. CallStatic on "enabled" looks for enabled()V, which does
        // not match the registered enabled()Z.
        const char* messagePart;
    };
    const std::vector<Case> cases = {
        {"missing class", [&] { backend.OpenClass("com.example.Missing"); }, "com.example.Missing"},
        {"missing class by object", [&] { backend.NewObject("com.example.Missing"); },
         "com.example.Missing"},
        {"missing method", [&] { backend.OpenClass("com.example.Plugin")->CallStatic("nope"); },
         "com.example.Plugin.nope()V"},
        {"a String where a boolean is wanted",
         [&] { backend.OpenClass("com.example.Plugin")->CallStatic("enabled", {"x"s}); },
         "enabled(Ljava/lang/String;)V"},
        {"void called for a boolean",
         [&] { backend.OpenClass("com.example.Plugin")->CallStatic("enabled"); }, "enabled()V"},
        {"thrown on the other side",
         [&] { backend.OpenClass("com.example.Plugin")->CallStatic("explode"); },
         "the plugin broke"},
        {"instance method of another signature",
         [&] { backend.NewObject("com.example.Plugin")->Call("count", {"wrong"s}); },
         "count(Ljava/lang/String;)V"},
        {"static method called on the object",
         [&] { backend.NewObject("com.example.Plugin")->Call("enabled"); }, "enabled()V"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            // Does not leave the test as FAIL would, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const NativeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
        }
        // Checked after each case, so a handle left open by an exception is reported under the
        // case that caused it.
        EXPECT_EQ(backend.OpenHandles(), 0);
    }
}

TEST(NativeBridge, WithoutABridgeTheCallerGetsAClearError) {
    // Relies on no bridge having been set earlier in the same process.
    EXPECT_THROW(CurrentBridge(), NativeError);
}

}  // namespace
}  // namespace engine::native
