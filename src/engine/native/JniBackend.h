#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/native/Bridge.h"

// From <jni.h>; kept out of this header so that callers need no JDK headers.
struct JavaVM_;
typedef JavaVM_ JavaVM;  // NOLINT: the JNI spelling
struct JNIEnv_;
typedef JNIEnv_ JNIEnv;  // NOLINT

namespace engine::native {

/// A Java VM started in this process from the JDK's libjvm, loaded at run time (JAVA_HOME's,
/// else the one found at build time). Only one can ever be started in a process; it is
/// destroyed with this object.
class JavaVm {
  public:
    using Output = std::function<void(const std::string& text)>;

    /// `options` as on the java command line ("-Djava.class.path=…", "-Xcheck:jni"). The VM's
    /// own messages (warnings, -Xcheck:jni reports) go to `output` when given, else stderr.
    /// Throws NativeError when libjvm cannot be loaded or the VM does not start.
    static std::unique_ptr<JavaVm> Start(const std::vector<std::string>& options,
                                         Output output = {});
    ~JavaVm();
    JavaVm(const JavaVm&) = delete;
    JavaVm& operator=(const JavaVm&) = delete;

    JavaVM* Get() const { return _vm; }
    /// The calling thread's environment (attached if need be).
    JNIEnv* Env() const;

    /// Where libjvm is looked for: $JAVA_HOME/lib/server/libjvm.so, else the build's JDK.
    static std::string LibraryPath();

  private:
    explicit JavaVm(JavaVM* vm) : _vm(vm) {}
    JavaVM* _vm;
};

/// The bridge over the Java Native Interface. Class names are fully qualified with dots;
/// strings cross as UTF-16 (bytes that are not UTF-8 become U+FFFD). Every local reference a
/// call makes is deleted before it returns, and a Java exception is cleared and becomes a
/// NativeError carrying its toString().
class JniBackend final : public IBackend {
  public:
    /// Over a VM owned elsewhere (Android hands one over); it must outlive the back end.
    explicit JniBackend(JavaVM* vm);
    /// Over a VM this back end owns.
    explicit JniBackend(std::unique_ptr<JavaVm> vm);
    ~JniBackend() override;

    std::string Name() const override { return "jni"; }
    std::unique_ptr<ClassHandle> OpenClass(const std::string& className) override;
    std::unique_ptr<ObjectHandle> NewObject(const std::string& className) override;

  private:
    JNIEnv* Env() const;

    std::unique_ptr<JavaVm> _owned;
    JavaVM* _vm;
};

/// UTF-8 to UTF-16 and back, replacing what is not well-formed with U+FFFD.
std::u16string Utf8ToUtf16(const std::string& text);
std::string Utf16ToUtf8(const std::u16string& text);

}  // namespace engine::native
