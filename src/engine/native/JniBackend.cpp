/*
 * Carries native calls into a Java VM through JNI, and can start that VM itself from a libjvm
 * loaded at run time. OpenClass and NewObject find a class and hand its local references to a
 * JniHandle, which releases them when destroyed. A call on the handle builds a descriptor, looks
 * up the method, converts the arguments to jvalues and then checks for a Java exception. Failures
 * pass through TakeException, which clears the pending exception and gives the text for a
 * NativeError. Strings cross as UTF-16 through the two converters, and the VM's own messages go
 * through one process-wide callback guarded by a mutex.
 */
#include "engine/native/JniBackend.h"

#include <dlfcn.h>
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#ifndef GRIDLET_LIBJVM
// Used when the build defines no path. Having no slash, the name makes dlopen search the system's
// usual library directories.
#define GRIDLET_LIBJVM "libjvm.so"
#endif

namespace engine::native {

namespace {

// ---- text -------------------------------------------------------------------------------

constexpr char32_t kReplacement = 0xFFFD;

// Expects a code point up to 0x10FFFF that is no surrogate, which Utf16ToUtf8 ensures. The lead
// byte tells the length and each further byte carries six bits: 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// ---- the VM's output --------------------------------------------------------------------

std::mutex gOutputMutex;
JavaVm::Output gOutput;  // one VM per process

// Installed as the VM's "vfprintf" hook in JavaVm::Start. The callback runs with the mutex held,
// so it must not make the VM print on the same thread, which would wait for itself.
jint JNICALL VmPrint(FILE* stream, const char* format, va_list args) {
    char buffer[4096];
    // Formatting uses up a va_list, and `args` is needed intact for the vfprintf fallback below.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    std::lock_guard<std::mutex> lock(gOutputMutex);
    if (gOutput) {
        // vsnprintf returns the full length even when it had to cut: a message of 5000 characters
        // is passed on as its first 4095, and 5000 is returned. A negative length, a formatting
        // error, gives an empty text.
        gOutput(std::string(buffer, length < 0 ? 0 : std::min<int>(length, sizeof buffer - 1)));
        return length;
    }
    return std::vfprintf(stream, format, args);
}

// ---- JNI helpers ------------------------------------------------------------------------

JNIEnv* EnvOf(JavaVM* vm) {
    JNIEnv* env = nullptr;
    // A JNIEnv belongs to one thread. A thread the VM does not know yet is attached here on first
    // use; one already attached just gets its environment.
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8) == JNI_EDETACHED) {
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
            throw NativeError("Cannot attach this thread to the Java VM.");
        }
    }
    return env;
}

// FindClass wants slashes: "com.example.Plugin" becomes "com/example/Plugin".
std::string JavaName(const std::string& className) {
    std::string name = className;
    for (char& c : name) {
        if (c == '.') {
            c = '/';
        }
    }
    return name;
}

// Copies the UTF-16 units out instead of using GetStringUTFChars, whose modified UTF-8 encodes
// U+0000 and characters above U+FFFF differently. `text` must not be null.
std::string FromJava(JNIEnv* env, jstring text) {
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return Utf16ToUtf8(units);
}

/// Clears the pending exception and describes it (its toString()), deleting what it made.
std::string TakeException(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    // Clearing comes before the calls below, since most JNI functions may not be used while an
    // exception is pending. `thrown` remains a valid local reference afterwards.
    env->ExceptionClear();
    if (thrown == nullptr) {
        return "unknown Java failure";
    }
    std::string text = "a Java exception that cannot describe itself";
    jclass type = env->GetObjectClass(thrown);
    jmethodID toString = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
    if (toString == nullptr) {
        env->ExceptionClear();
    } else {
        auto description = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        // toString() is Java code and may throw as well; that second exception is dropped and the
        // fallback text kept, so no exception stays pending on return.
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        } else if (description != nullptr) {
            text = FromJava(env, description);
        }
        if (description != nullptr) {
            env->DeleteLocalRef(description);
        }
    }
    env->DeleteLocalRef(type);
    env->DeleteLocalRef(thrown);
    return text;
}

/// Local references made for one call, deleted when it returns.
class LocalRefs {
  public:
    explicit LocalRefs(JNIEnv* env) : _env(env) {}
    ~LocalRefs() {
        for (jobject ref : _refs) {
            _env->DeleteLocalRef(ref);
        }
    }
    // A copy would delete the same references a second time.
    LocalRefs(const LocalRefs&) = delete;
    LocalRefs& operator=(const LocalRefs&) = delete;
    void Add(jobject ref) { _refs.push_back(ref); }

  private:
    JNIEnv* _env;
    std::vector<jobject> _refs;
};

// Visitor with one overload per Argument alternative. It holds references to the locals of
// JniHandle::Invoke, so it must not outlive that call.
struct ToJValue {
    JNIEnv* env;
    LocalRefs& refs;
    const std::string& what;
    jvalue operator()(const std::string& text) const {
        const std::u16string units = Utf8ToUtf16(text);
        // The length counts UTF-16 units, not bytes or characters: a character above U+FFFF counts
        // as 2.
        jstring made = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                                      static_cast<jsize>(units.size()));
        if (made == nullptr) {
            throw NativeError("Cannot pass a string to " + what + ": " + TakeException(env));
        }
        // Registered at once, so that the string is deleted even if converting a later argument
        // throws.
        refs.Add(made);
        jvalue value;
        value.l = made;
        return value;
    }
    jvalue operator()(bool flag) const {
        jvalue value;
        value.z = flag ? JNI_TRUE : JNI_FALSE;
        return value;
    }
    jvalue operator()(int number) const {
        jvalue value;
        value.i = number;
        return value;
    }
};

// Owns its class reference and, when made by NewObject, its object reference. Both are local
// references and `_env` belongs to the opening thread, so the handle must be used and destroyed on
// that thread, and before the VM goes away.
class JniHandle final : public ObjectHandle {
  public:
    JniHandle(JNIEnv* env, std::string className, jclass type, jobject object)
        : _env(env), _className(std::move(className)), _class(type), _object(object) {}
    ~JniHandle() override {
        if (_object != nullptr) {
            _env->DeleteLocalRef(_object);
        }
        _env->DeleteLocalRef(_class);
    }

    const std::string& ClassName() const override { return _className; }
    void CallStatic(const std::string& method, const Arguments& arguments) override {
        Invoke(method, arguments, ResultType::Void, true);
    }
    bool CallStaticBoolean(const std::string& method, const Arguments& arguments) override {
        return Invoke(method, arguments, ResultType::Boolean, true);
    }
    void Call(const std::string& method, const Arguments& arguments) override {
        Invoke(method, arguments, ResultType::Void, false);
    }
    bool CallBoolean(const std::string& method, const Arguments& arguments) override {
        return Invoke(method, arguments, ResultType::Boolean, false);
    }

  private:
    bool Invoke(const std::string& method, const Arguments& arguments, ResultType result,
                bool isStatic) {
        const std::string descriptor = Descriptor(arguments, result);
        const std::string what = _className + "." + method + descriptor;
        if (!isStatic && _object == nullptr) {
            throw NativeError("The Java class " + _className +
                              " was opened by handle: instance method " + what +
                              " needs an object.");
        }
        // A failed lookup returns null and leaves a Java exception pending, which TakeException
        // clears for the message.
        jmethodID id = isStatic
                           ? _env->GetStaticMethodID(_class, method.c_str(), descriptor.c_str())
                           : _env->GetMethodID(_class, method.c_str(), descriptor.c_str());
        if (id == nullptr) {
            throw NativeError(std::string("No ") + (isStatic ? "static" : "instance") + " method " +
                              what + ": " + TakeException(_env));
        }
        // Declared before the conversion so that its destructor deletes the strings on each way
        // out, including a throw.
        LocalRefs refs(_env);
        std::vector<jvalue> values;
        values.reserve(arguments.size());
        for (const Argument& argument : arguments) {
            values.push_back(std::visit(ToJValue{_env, refs, what}, argument));
        }
        // The "A" forms of the JNI calls take an array of jvalues, which suits an argument count
        // known only at run time.
        const jvalue* args = values.empty() ? nullptr : values.data();
        jboolean answer = JNI_FALSE;
        if (result == ResultType::Void) {
            isStatic ? _env->CallStaticVoidMethodA(_class, id, args)
                     : _env->CallVoidMethodA(_object, id, args);
        } else {
            answer = isStatic ? _env->CallStaticBooleanMethodA(_class, id, args)
                              : _env->CallBooleanMethodA(_object, id, args);
        }
        // An exception in Java does not unwind C++; it just stays pending. This has to be checked
        // before `answer` means anything and before further JNI calls are made.
        if (_env->ExceptionCheck()) {
            throw NativeError("Java method " + what + " threw " + TakeException(_env));
        }
        return answer == JNI_TRUE;
    }

    JNIEnv* _env;
    std::string _className;
    jclass _class;
    jobject _object;
};

}  // namespace

// Decodes one sequence per round and appends one unit, or two for a surrogate pair. That is never
// more units than bytes read, so the reservation suffices.
std::u16string Utf8ToUtf16(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        char32_t c = kReplacement;
        std::size_t length = 1;
        if (b < 0x80) {
            c = b;
        } else {
            std::size_t need = 0;
            // `min` is the smallest code point that needs this length; anything lower is an
            // overlong form. C0 80 decodes to 0, below 0x80, and is replaced. A stray continuation
            // byte matches no branch and leaves `need` at 0.
            char32_t min = 0;
            if ((b & 0xE0) == 0xC0) {
                need = 1, c = b & 0x1F, min = 0x80;
            } else if ((b & 0xF0) == 0xE0) {
                need = 2, c = b & 0x0F, min = 0x800;
            } else if ((b & 0xF8) == 0xF0) {
                need = 3, c = b & 0x07, min = 0x10000;
            }
            bool ok = need > 0;
            std::size_t k = 1;
            for (; ok && k <= need; ++k) {
                if (i + k >= n || (s[i + k] & 0xC0) != 0x80) {
                    ok = false;
                    break;
                }
                c = (c << 6) | (s[i + k] & 0x3F);
            }
            // Well-formed UTF-8 also excludes surrogates and values above 0x10FFFF, even when the
            // byte pattern fits.
            if (ok && c >= min && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF)) {
                length = need + 1;
            } else {
                c = kReplacement;
                // `k` stops at the first byte that does not fit, which is then read afresh: E2 82
                // 41 gives one U+FFFD for the first two bytes and then "A". The minimum of 1 keeps
                // the loop moving.
                length = std::max<std::size_t>(1, k);  // skip the bytes that looked valid
            }
        }
        if (c >= 0x10000) {
            // Splits the 20 bits left after the subtraction: 0x1D11E becomes 0xD11E, whose halves
            // 0x34 and 0x11E give D834 DD1E.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += length;
    }
    return out;
}

std::string Utf16ToUtf8(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // The bounds test comes before the look at the next unit, so a high surrogate at the end
        // of the text falls through and is replaced, like any other unpaired one.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Joins a pair again, D834 DD1E back to 0x1D11E; the extra increment skips the low
            // half.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

// ---- JavaVm -----------------------------------------------------------------------------

std::string JavaVm::LibraryPath() {
    // An empty JAVA_HOME counts as unset.
    if (const char* home = std::getenv("JAVA_HOME"); home != nullptr && home[0] != '\0') {
        const std::filesystem::path candidate =
            std::filesystem::path(home) / "lib" / "server" / "libjvm.so";
        // With an error code, exists() returns false instead of throwing, and the fallback is
        // used.
        std::error_code error;
        if (std::filesystem::exists(candidate, error)) {
            return candidate.string();
        }
    }
    return GRIDLET_LIBJVM;
}

std::unique_ptr<JavaVm> JavaVm::Start(const std::vector<std::string>& options, Output output) {
    const std::string library = LibraryPath();
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        throw NativeError("Cannot load the Java VM from " + library + ": " +
                          (reason != nullptr ? reason : "unknown error") +
                          ". Install openjdk-17-jdk-headless or set JAVA_HOME.");
    }
    // libjvm stays loaded: a VM cannot be unloaded.
    using CreateVm = jint(JNICALL*)(JavaVM**, void**, void*);
    auto create = reinterpret_cast<CreateVm>(dlsym(handle, "JNI_CreateJavaVM"));
    if (create == nullptr) {
        throw NativeError("The library " + library + " has no JNI_CreateJavaVM.");
    }
    {
        // Set before the VM is created, so that messages printed during start-up already reach the
        // callback.
        std::lock_guard<std::mutex> lock(gOutputMutex);
        gOutput = std::move(output);
    }
    std::vector<JavaVMOption> vmOptions;
    for (const std::string& option : options) {
        // JNI's struct wants a plain char*. The text still belongs to `options`, which outlives
        // the create call.
        vmOptions.push_back({const_cast<char*>(option.c_str()), nullptr});
    }
    vmOptions.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&VmPrint)});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    // Count and pointer are taken after the last push_back, because growing the vector could move
    // its array.
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    // An option the VM does not know makes the start fail instead of being passed over.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    const jint status = create(&vm, reinterpret_cast<void**>(&env), &args);
    if (status != JNI_OK || vm == nullptr) {
        throw NativeError("The Java VM did not start (JNI error " + std::to_string(status) +
                          "); only one VM can be started in a process.");
    }
    return std::unique_ptr<JavaVm>(new JavaVm(vm));
}

JavaVm::~JavaVm() {
    // Must run before the lock is taken: the VM may still print while shutting down, and VmPrint
    // needs the same mutex. The call waits for the remaining non-daemon Java threads to end.
    _vm->DestroyJavaVM();
    std::lock_guard<std::mutex> lock(gOutputMutex);
    gOutput = nullptr;
}

JNIEnv* JavaVm::Env() const {
    return EnvOf(_vm);
}

// ---- JniBackend -------------------------------------------------------------------------

JniBackend::JniBackend(JavaVM* vm) : _vm(vm) {
    if (_vm == nullptr) {
        throw std::invalid_argument("The JNI back end needs a Java VM.");
    }
}

// `_owned` is declared ahead of `_vm` in the class and so is set first; swapping the two members
// would make `_vm` read an unset pointer. A null argument ends in the exception below.
JniBackend::JniBackend(std::unique_ptr<JavaVm> vm)
    : _owned(std::move(vm)), _vm(_owned != nullptr ? _owned->Get() : nullptr) {
    if (_vm == nullptr) {
        throw std::invalid_argument("The JNI back end needs a Java VM.");
    }
}

// Destroys the VM if it is owned, so handles must be released earlier: their destructors still
// call into it.
JniBackend::~JniBackend() = default;

JNIEnv* JniBackend::Env() const {
    return EnvOf(_vm);
}

std::unique_ptr<ClassHandle> JniBackend::OpenClass(const std::string& className) {
    JNIEnv* env = Env();
    jclass type = env->FindClass(JavaName(className).c_str());
    if (type == nullptr) {
        throw NativeError("Cannot open the Java class " + className + ": " + TakeException(env));
    }
    return std::make_unique<JniHandle>(env, className, type, nullptr);
}

std::unique_ptr<ObjectHandle> JniBackend::NewObject(const std::string& className) {
    JNIEnv* env = Env();
    jclass type = env->FindClass(JavaName(className).c_str());
    if (type == nullptr) {
        throw NativeError("Cannot open the Java class " + className + ": " + TakeException(env));
    }
    jmethodID constructor = env->GetMethodID(type, "<init>", "()V");
    if (constructor == nullptr) {
        // No handle owns `type` yet, so it is released by hand, after the reason has been read and
        // the exception cleared.
        const std::string reason = TakeException(env);
        env->DeleteLocalRef(type);
        throw NativeError("The Java class " + className +
                          " has no public no-argument constructor: " + reason);
    }
    jobject object = env->NewObject(type, constructor);
    if (object == nullptr || env->ExceptionCheck()) {
        const std::string reason = TakeException(env);
        if (object != nullptr) {
            env->DeleteLocalRef(object);
        }
        env->DeleteLocalRef(type);
        throw NativeError("The constructor of the Java class " + className + " threw " + reason);
    }
    // From here the handle owns both references and deletes them.
    return std::make_unique<JniHandle>(env, className, type, object);
}

}  // namespace engine::native
