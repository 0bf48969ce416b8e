/*
 * Runs calls from C++ into Java test classes and compares two texts: the journal the Java side
 * records, and the output the VM prints. One VM serves the whole run. It starts before the first
 * test, and a callback collects its output in a string guarded by a lock. Each fixture empties
 * both texts when it is built, and its destructor fails the test if the VM has printed anything
 * since. The first tests drive the backend directly, while the later ones go through the game's
 * classes and an engine that holds the bridge.
 */
#include <gtest/gtest.h>
#include <jni.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/native/Bridge.h"
#include "engine/native/JniBackend.h"
#include "gridlet/analytics/LoggingService.h"
#include "gridlet/platform/Consent.h"
#include "gridlet/platform/NativeBridge.h"

// The bridge against a real Java VM started in this process with -Xcheck:jni, over Java test
// classes of our own (tests/jni/java). The VM reports every misuse it finds (an unchecked
// exception, too many local references) in its output, which the tests read.

namespace engine::native {
namespace {

using namespace std::string_literals;

std::mutex gOutputLock;
std::string gVmOutput;

// Moves the text out and leaves an empty string under one lock, so output arriving between the
// read and the clear cannot be lost.
std::string TakeVmOutput() {
    std::lock_guard<std::mutex> lock(gOutputLock);
    return std::exchange(gVmOutput, {});
}

class JavaEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        // GRIDLET_TEST_JAR must expand to a string literal, since it is joined to the option text
        // at compile time.
        vm = JavaVm::Start({"-Djava.class.path=" GRIDLET_TEST_JAR, "-Xcheck:jni"},
                           [](const std::string& text) {
                               std::lock_guard<std::mutex> lock(gOutputLock);
                               // Appends rather than assigns, because several pieces of output may
                               // arrive before a test reads them.
                               gVmOutput += text;
                           });
    }
    // Stops the VM while main is still running. The lock and string the callback uses are
    // destroyed only after main returns, so they still exist if the VM prints while shutting down.
    void TearDown() override { vm.reset(); }
    static inline std::unique_ptr<JavaVm> vm;
};

/// Reads (and clears) what the Java test classes recorded.
std::string Journal() {
    JNIEnv* env = JavaEnvironment::vm->Env();
    jclass journal = env->FindClass("com/quorvane/testing/Journal");
    jmethodID drain = env->GetStaticMethodID(journal, "drain", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(journal, drain));
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        ADD_FAILURE() << "Journal.drain threw";
        return {};
    }
    // Not GetStringUTFChars: that is modified UTF-8, which spells a 🎲 as two surrogates.
    std::u16string units(static_cast<std::size_t>(env->GetStringLength(text)), u'\0');
    // Copies the UTF-16 units into our own buffer, so there is nothing to release afterwards. The
    // length counts units, not characters: 🎲 takes two.
    env->GetStringRegion(text, 0, static_cast<jsize>(units.size()),
                         reinterpret_cast<jchar*>(units.data()));
    std::string result = Utf16ToUtf8(units);
    // Native code that is not called from Java has no returning frame to free its local
    // references, so they are deleted by hand. Otherwise repeated calls would add up and trigger
    // the very warning the fixture looks for.
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(journal);
    return result;
}

class JniBridge : public ::testing::Test {
  protected:
    // Discards what earlier tests left behind, so the exact comparisons in a test body see only
    // its own calls.
    JniBridge() {
        Journal();
        TakeVmOutput();
    }
    // Runs after the members of a derived fixture are gone, so output from tearing down the engine
    // in JniGameCalls is checked too. The backend member is destroyed after this body, and
    // anything printed then is dropped by the next constructor.
    ~JniBridge() override {
        // No warning of any kind: no unchecked exception, no local reference left behind.
        EXPECT_EQ(TakeVmOutput(), "");
    }
    JniBackend backend{JavaEnvironment::vm->Get()};
};

TEST_F(JniBridge, StaticCallsReachTheOverloadOfEachArgumentType) {
    auto probe = backend.OpenClass("gridlet.testing.Probe");
    // The s suffix matters: a bare literal is a pointer, which C++ can convert to bool, while this
    // call must reach the String overload.
    probe->CallStatic("take", {"true"s});
    probe->CallStatic("take", {true});
    probe->CallStatic("take", {20});
    EXPECT_EQ(Journal(), "take(String true)\ntake(boolean true)\ntake(int 20)\n");
}

TEST_F(JniBridge, BooleanResultsAreTheJavaValue) {
    auto probe = backend.OpenClass("gridlet.testing.Probe");
    EXPECT_TRUE(probe->CallStaticBoolean("isLong", {"long text"s}));
    EXPECT_FALSE(probe->CallStaticBoolean("isLong", {"ab"s}));
}

TEST_F(JniBridge, StringsCrossIntactAndBadBytesAreReplaced) {
    auto probe = backend.OpenClass("gridlet.testing.Probe");
    probe->CallStatic("take", {"Zoë ✓ 🎲 \"q\""s});
    // The byte 0xFF can never occur in UTF-8. It is expected to arrive as U+FFFD, whose UTF-8 form
    // is EF BF BD, with the "a" before it kept.
    probe->CallStatic("take", {"a\xff"s});
    EXPECT_EQ(Journal(), "take(String Zoë ✓ 🎲 \"q\")\ntake(String a\xEF\xBF\xBD)\n");
}

TEST_F(JniBridge, InstanceCallsGoToTheObjectMadeForThem) {
    backend.NewObject("gridlet.testing.Probe")->Call("echo", {"first"s});
    EXPECT_EQ(Journal(), "echo(String first)\n");
}

TEST_F(JniBridge, FailuresArriveAsErrorsCarryingTheJavaMessage) {
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* messagePart;
    };
    // Each messagePart needs to be only a substring of the error text. In "no such signature" the
    // method does exist, for a String, so it is the boolean argument that makes the lookup fail.
    const std::vector<Case> cases = {
        {"missing class", [&] { backend.OpenClass("gridlet.testing.Missing"); },
         "java.lang.NoClassDefFoundError: gridlet/testing/Missing"},
        {"missing class by object", [&] { backend.NewObject("gridlet.testing.Missing"); },
         "NoClassDefFoundError"},
        {"missing method", [&] { backend.OpenClass("gridlet.testing.Probe")->CallStatic("nope"); },
         "java.lang.NoSuchMethodError: nope"},
        {"no such signature",
         [&] { backend.OpenClass("gridlet.testing.Probe")->CallStatic("isLong", {true}); },
         "NoSuchMethodError"},
        {"a thrown exception",
         [&] { backend.OpenClass("gridlet.testing.Probe")->CallStatic("fail", {"it broke"s}); },
         "java.lang.IllegalStateException: it broke"},
        {"thrown by an instance method",
         [&] { backend.NewObject("gridlet.testing.Probe")->CallBoolean("failOnObject"); },
         "java.lang.UnsupportedOperationException: no answer on an object"},
        {"a throwing constructor", [&] { backend.NewObject("gridlet.testing.Fragile"); },
         "java.lang.IllegalArgumentException: cannot be made"},
        {"no default constructor", [&] { backend.NewObject("gridlet.testing.NoDefault"); },
         "no public no-argument constructor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const NativeError& e) {
            // Only NativeError is caught, so an exception of another type leaves the loop and
            // fails the whole test.
            EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
        }
    }
    // The VM is still usable: every exception was cleared.
    backend.OpenClass("gridlet.testing.Probe")->CallStatic("take", {1});
    EXPECT_EQ(Journal(), "take(int 1)\n");
}

TEST_F(JniBridge, ManyCallsLeaveNoLocalReferenceBehind) {
    // A leak of one reference a call passes the VM's 32 planned references long before this
    // ends, and -Xcheck:jni says so (the fixture reads its output).
    for (int i = 0; i < 200; ++i) {
        // Each round covers a static call, an instance call, a Java exception and a missing class,
        // because a reference could be left behind on the error paths as well as the normal ones.
        backend.OpenClass("gridlet.testing.Probe")->CallStaticBoolean("isLong", {"text"s});
        backend.NewObject("gridlet.testing.Probe")->Call("echo", {"x"s});
        try {
            backend.OpenClass("gridlet.testing.Probe")->CallStatic("fail", {"again"s});
        } catch (const NativeError&) {
        }
        try {
            backend.OpenClass("gridlet.testing.Missing");
        } catch (const NativeError&) {
        }
    }
    Journal();
}

// The game's own callers, over the real VM and the Java plugin classes of tests/jni/java.
class JniGameCalls : public JniBridge {
  protected:
    JniGameCalls() {
        engine.GetLog().SetEchoToStderr(false);
        // The game classes in these tests are default-constructed and are not handed the engine,
        // so the bridge has to be installed before a test body uses them. It gets a JniBackend of
        // its own on the same VM, separate from the fixture's.
        engine.SetSystem(
            std::make_shared<Bridge>(std::make_unique<JniBackend>(JavaEnvironment::vm->Get())));
    }
    core::Engine engine;
};

TEST_F(JniGameCalls, TheFivePluginClassesAreReachedWithTheirSignatures) {
    gridlet::analytics::LoggingService logging;
    gridlet::analytics::LoggerSupport support;
    gridlet::platform::Consent consent;
    gridlet::platform::NativeBridge bridge;

    logging.Log("GameOver", "times", "3");
    logging.Log("SettingsCrossClick");
    logging.LogError("Boom", "line 1\nline 2");
    support.UpdatePlacement("MainScreen");
    support.UpdateSoundIsOn(false);
    support.RegisterStartStopLoggingListener();
    EXPECT_TRUE(consent.ShouldShowOnUi());
    consent.RequestConsent();
    bridge.TryShowRatingDialog(false, "MainScreen");
    bridge.ShowFeedback();
    // One key and value become a JSON object, and an event without them passes an empty string.
    // The repeated "new" lines show that Consent and NativeBridge make a fresh Java object for
    // each call, hence #1 and then #2.
    EXPECT_EQ(Journal(),
              "LogEvent(GameOver, {\"times\":\"3\"})\n"
              "LogEvent(SettingsCrossClick, )\n"
              "LogError(Boom, line 1\nline 2)\n"
              "updatePlacement(String MainScreen)\n"
              "updateSoundIsOn(boolean false)\n"
              "registerStartStopLoggingListener()\n"
              "new ConsentPlugin\nshouldShowOnUi()\n"
              "new ConsentPlugin\nrequestConsent()\n"
              "new RedistInteractor #1\n#1 OpenRatingDialog(boolean false, String MainScreen)\n"
              "new RedistInteractor #2\n#2 OpenFeedback()\n");
}

// Flips the Java value between two calls on the same Consent object, so an answer remembered from
// the first call would fail the second check.
TEST_F(JniGameCalls, ShouldShowOnUiIsTheJavaAnswerEveryTime) {
    gridlet::platform::Consent consent;
    JNIEnv* env = JavaEnvironment::vm->Env();
    jclass plugin = env->FindClass("com/quorvane/consent/ConsentPlugin");
    jmethodID set = env->GetStaticMethodID(plugin, "setShowOnUi", "(Z)V");
    env->CallStaticVoidMethod(plugin, set, JNI_FALSE);
    // These are raw JNI calls, so the test must check for exceptions itself. With -Xcheck:jni,
    // going on without the check prints a warning, which fails the fixture's destructor.
    ASSERT_FALSE(env->ExceptionCheck());
    EXPECT_FALSE(consent.ShouldShowOnUi());
    // The setting is made through a static method and outlives this test. Ending on true leaves it
    // as the plugin class test expects, whichever of the two runs first.
    env->CallStaticVoidMethod(plugin, set, JNI_TRUE);
    ASSERT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(consent.ShouldShowOnUi());
    env->DeleteLocalRef(plugin);
    Journal();
}

}  // namespace
}  // namespace engine::native

// GoogleTest takes ownership of the environment and deletes it. It must be registered before
// RUN_ALL_TESTS, which calls its SetUp ahead of the first fixture, and the fixtures need the VM in
// their constructors.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new engine::native::JavaEnvironment);
    return RUN_ALL_TESTS();
}
