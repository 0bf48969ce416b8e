#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/scene/Weak.h"
#include "engine/tween/Ease.h"

namespace engine::tween {

enum class LoopType {
    Restart,      // every loop starts again from the start value
    Yoyo,         // odd loops play backwards
    Incremental,  // every loop continues from where the last one ended
};

/// Why a tween stopped; told to end listeners (the waits of the task system).
enum class EndReason { Completed, Killed, TargetDestroyed };

class Tween;
class Sequence;

namespace detail {

class SequenceCore;

/// The state of one tween or sequence. The tween manager owns running top-level tweens, a
/// sequence owns its children, and handles share it so that they stay safe to call after the
/// end. Timing is positional: the state at an elapsed time is computed from the values read
/// when the tween started, so a frame that jumps far lands where it should.
class TweenCore {
  public:
    enum class Status : std::uint8_t { Pending, Running, Completed, Killed };
    using EndListener = std::function<void(EndReason)>;

    TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;
    virtual ~TweenCore() = default;

    // Settings.
    double delay = 0;
    double duration = 0;  // one loop; for a sequence, its timeline
    int loops = 1;        // -1: for ever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool relative = false;
    bool unscaled = false;
    std::string id;
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::function<void()> onKill;

    /// The object whose property is animated (nullable). Its death kills the tween silently.
    void SetTarget(const scene::Trackable* target);
    /// Another object whose death kills the tween silently.
    void SetLink(const scene::Trackable* link);

    Status status() const { return _status; }
    bool IsActive() const { return _status == Status::Pending || _status == Status::Running; }
    bool Started() const { return _started; }
    bool Nested() const { return _parent != nullptr; }
    double Elapsed() const { return _elapsed; }
    int CurrentLoop() const { return _loop; }
    /// Delay plus every loop; infinite for endless loops.
    double FullDuration() const;

    /// Does this tween (or a tween inside this sequence) animate `target`?
    virtual bool Involves(const scene::Trackable* target) const;

    /// Top-level step by the tween manager.
    void Advance(double dt) { Goto(_elapsed + dt, false, false); }
    /// Stops where it is (no jump, completion callback skipped) or completes at once.
    void Kill(bool complete);
    /// Ends the whole tree without user callbacks (a target was destroyed, or shutdown).
    void KillSilently(EndReason reason);

    std::uint64_t AddEndListener(EndListener listener);
    void RemoveEndListener(std::uint64_t id);

    /// Drops every closure (breaks cycles through captured handles). Only once ended.
    virtual void Release();

    void RequireEditable(const char* what) const;

  protected:
    friend class SequenceCore;

    /// Reads start values; runs once, at the first update after the delay.
    virtual void Startup() = 0;
    /// Puts the animated property at `inLoop` seconds into loop `loop` (`fraction` of it).
    virtual void ApplyAt(int loop, double inLoop, float fraction, bool quiet) = 0;
    /// A sequence's loop restarts: play this child again from its start values.
    virtual void Rewind();
    virtual bool TargetsAlive() const;
    virtual void EndChildren(Status status, EndReason reason);

    /// Moves to `elapsed` seconds since play (delay included). `quiet` skips this tween's own
    /// callbacks; `finish` forces the end of the last loop (the current one if endless).
    void Goto(double elapsed, bool quiet, bool finish);
    void End(Status status, EndReason reason, bool callbacks);
    void NotifyEnd(EndReason reason);
    TweenCore& Root();
    bool Running() const { return _status == Status::Running; }
    bool Forcing() const { return _forcing; }

    static void Fire(const std::function<void()>& callback);

  private:
    const scene::Trackable* _target = nullptr;
    std::weak_ptr<void> _targetLife;
    std::weak_ptr<void> _linkLife;
    bool _hasTarget = false;
    bool _hasLink = false;

    Status _status = Status::Pending;
    bool _started = false;
    bool _runDone = false;  // nested: reached its end in the parent's current loop
    bool _forcing = false;
    double _elapsed = 0;
    int _loop = 0;
    TweenCore* _parent = nullptr;  // the owning sequence, which outlives its children

    std::vector<std::pair<std::uint64_t, EndListener>> _endListeners;
    std::uint64_t _nextListener = 1;
};

/// Arithmetic on the animatable value types.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return a + (b - a) * t;
}
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}
inline Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
inline Color operator+(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
inline Color operator-(Color a, Color b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
inline Color operator*(Color a, float s) {
    return {a.r * s, a.g * s, a.b * s, a.a * s};
}

template <class T>
concept Animatable = std::is_same_v<T, float> || std::is_same_v<T, Vector2> ||
    std::is_same_v<T, Vector3> || std::is_same_v<T, Color>;

template <Animatable T>
class ValueTween final : public TweenCore {
  public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;
    /// Adjusts the end value once the start is known (shortest-turn rotations).
    using EndResolver = std::function<T(T start, T end)>;

    ValueTween(Getter getter, Setter setter, T endValue)
        : _getter(std::move(getter)), _setter(std::move(setter)), _endValue(endValue) {}

    void SetEndResolver(EndResolver resolver) { _resolveEnd = std::move(resolver); }

    void Release() override {
        TweenCore::Release();
        _getter = nullptr;
        _setter = nullptr;
        _resolveEnd = nullptr;
    }

  protected:
    void Startup() override {
        _start = _getter();
        _end = relative ? _start + _endValue : _endValue;
        if (_resolveEnd) {
            _end = _resolveEnd(_start, _end);
        }
    }

    void ApplyAt(int loop, double /*inLoop*/, float fraction, bool /*quiet*/) override {
        T value = _end;
        switch (loopType) {
            case LoopType::Restart:
                value = Lerp(_start, _end, Evaluate(ease, fraction));
                break;
            case LoopType::Yoyo:
                value = Lerp(_start, _end, Evaluate(ease, loop % 2 == 0 ? fraction : 1 - fraction));
                break;
            case LoopType::Incremental:
                value = _start +
                        (_end - _start) * (static_cast<float>(loop) + Evaluate(ease, fraction));
                break;
        }
        _setter(value);
    }

  private:
    Getter _getter;
    Setter _setter;
    EndResolver _resolveEnd;
    T _endValue;
    T _start{};
    T _end{};
};

/// A timeline of tweens, intervals and callbacks; one tween to the outside.
class SequenceCore final : public TweenCore {
  public:
    SequenceCore() { ease = Ease::Linear; }

    void Add(double at, std::shared_ptr<TweenCore> child);
    void AddCallback(double at, std::function<void()> callback);
    void AddInterval(double seconds) { duration += seconds; }
    double LastStart() const { return _lastStart; }

    bool Involves(const scene::Trackable* target) const override;
    void Release() override;

  protected:
    void Startup() override {}
    void ApplyAt(int loop, double inLoop, float fraction, bool quiet) override;
    void Rewind() override;
    bool TargetsAlive() const override;
    void EndChildren(Status status, EndReason reason) override;

  private:
    struct Entry {
        double start;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
        bool done = false;
    };
    void Insert(Entry entry);
    void RewindChildren();
    void PlayTo(double position, bool quiet, bool toEnd);

    std::vector<Entry> _entries;  // by start time; equal starts keep insertion order
    double _lastStart = 0;
    int _playedLoop = 0;
};

/// Options shared by tween and sequence handles; each returns the handle for chaining.
template <class Self>
class TweenHandle {
  public:
    bool IsValid() const { return _core != nullptr; }
    /// False once completed or killed (and for an empty handle).
    bool IsActive() const { return _core && _core->IsActive(); }
    bool IsComplete() const { return _core && _core->status() == TweenCore::Status::Completed; }
    bool IsStarted() const { return _core && _core->Started(); }
    /// Stops where it is, without the completion callback; Kill(true) completes it at once
    /// (an endless tween at the end of its current loop). Safe on ended or empty handles.
    void Kill(bool complete = false) const {
        if (_core) {
            _core->Kill(complete);
        }
    }
    float Elapsed() const { return _core ? static_cast<float>(_core->Elapsed()) : 0.f; }
    float Duration() const { return _core ? static_cast<float>(_core->duration) : 0.f; }
    int CompletedLoops() const { return _core ? _core->CurrentLoop() : 0; }

    Self& SetDelay(float seconds) {
        Editable("SetDelay").delay = NonNegative(seconds, "delay");
        return Me();
    }
    Self& SetEase(Ease ease) {
        Editable("SetEase").ease = ease;
        return Me();
    }
    /// `count` -1 loops for ever; 0 counts as 1.
    Self& SetLoops(int count, LoopType type = LoopType::Restart) {
        if (count < -1) {
            throw std::invalid_argument("SetLoops: use a positive count, or -1 to loop for ever.");
        }
        TweenCore& core = Editable("SetLoops");
        core.loops = count == 0 ? 1 : count;
        core.loopType = type;
        return Me();
    }
    /// The end value is added to the start value read when the tween starts.
    Self& SetRelative(bool relative = true) {
        Editable("SetRelative").relative = relative;
        return Me();
    }
    /// True: advance by unscaled time (ignores the time scale).
    Self& SetUpdate(bool unscaled) {
        Editable("SetUpdate").unscaled = unscaled;
        return Me();
    }
    Self& SetId(std::string id) {
        Editable("SetId").id = std::move(id);
        return Me();
    }
    /// The tween is killed silently when `link` is destroyed.
    Self& SetLink(const scene::Trackable* link) {
        Editable("SetLink").SetLink(link);
        return Me();
    }
    /// At the first update after the delay (never inside the call that made the tween).
    Self& OnStart(std::function<void()> callback) {
        return SetCallback(&TweenCore::onStart, std::move(callback));
    }
    /// After every step.
    Self& OnUpdate(std::function<void()> callback) {
        return SetCallback(&TweenCore::onUpdate, std::move(callback));
    }
    Self& OnComplete(std::function<void()> callback) {
        return SetCallback(&TweenCore::onComplete, std::move(callback));
    }
    /// When it ends by completion or Kill; not when its target was destroyed.
    Self& OnKill(std::function<void()> callback) {
        return SetCallback(&TweenCore::onKill, std::move(callback));
    }

    /// Told once when the tween ends, for whatever reason (the task system's waits).
    std::uint64_t AddEndListener(TweenCore::EndListener listener) const {
        return _core ? _core->AddEndListener(std::move(listener)) : 0;
    }
    void RemoveEndListener(std::uint64_t id) const {
        if (_core) {
            _core->RemoveEndListener(id);
        }
    }

    const std::shared_ptr<TweenCore>& Core() const { return _core; }
    friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
        return a._core == b._core;
    }

  protected:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<TweenCore> core) : _core(std::move(core)) {}

    TweenCore& Editable(const char* what) const {
        if (!_core) {
            throw std::logic_error(std::string(what) + " on an empty tween handle.");
        }
        _core->RequireEditable(what);
        return *_core;
    }
    static float NonNegative(float value, const char* what) {
        if (!(value >= 0)) {
            throw std::invalid_argument(std::string("Tween ") + what +
                                        " must be zero or more seconds.");
        }
        return value;
    }

    std::shared_ptr<TweenCore> _core;

  private:
    Self& Me() { return static_cast<Self&>(*this); }
    Self& SetCallback(std::function<void()> TweenCore::*slot, std::function<void()> callback) {
        TweenCore& core = Editable("A callback setter");
        // An ended tween never calls back: keep nothing that could hold it alive.
        if (core.IsActive()) {
            core.*slot = std::move(callback);
        }
        return Me();
    }
};

}  // namespace detail

/// A handle to a tween. Copies refer to the same tween; every call is safe after it ended.
class Tween : public detail::TweenHandle<Tween> {
  public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : TweenHandle(std::move(core)) {}
};

/// A handle to a sequence. Build it in the call that creates it: once it has run its first
/// update nothing can be added. Sequences run in linear time and loop by restarting.
class Sequence : public detail::TweenHandle<Sequence> {
  public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::SequenceCore> core);

    operator Tween() const { return Tween(_core); }

    /// After everything added so far.
    Sequence& Append(const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    /// Alongside the tween appended, joined or inserted last.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float at, const Tween& tween);
    Sequence& InsertCallback(float at, std::function<void()> callback);

    Sequence& SetLoops(int count, LoopType type = LoopType::Restart);
    Sequence& SetEase(Ease) = delete;
    Sequence& SetRelative(bool) = delete;

  private:
    detail::SequenceCore& Building(const char* what) const;
    static std::shared_ptr<detail::TweenCore> Adoptable(const Tween& tween);
};

}  // namespace engine::tween
