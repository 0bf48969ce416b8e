/*
 * Runs the clock of tweens and sequences and assembles sequence timelines. A top-level step enters
 * Goto, which turns elapsed time into a loop index and a time within that loop for ApplyAt. A
 * sequence's ApplyAt plays its entries through PlayTo, which calls Goto on the children that are
 * due. Children point back to their parent, so a lost target in one of them ends the whole tree
 * through Root. User callbacks may kill the tree while it is being stepped, hence the repeated
 * Running checks.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"

namespace engine::tween {

namespace detail {

void TweenCore::SetTarget(const scene::Trackable* target) {
    _target = target;
    // An empty weak pointer also reports expired, so this flag is what tells "no target" from
    // "target destroyed".
    _hasTarget = target != nullptr;
    _targetLife = target != nullptr ? target->LifeToken() : std::weak_ptr<void>();
}

void TweenCore::SetLink(const scene::Trackable* link) {
    _hasLink = link != nullptr;
    _linkLife = link != nullptr ? link->LifeToken() : std::weak_ptr<void>();
}

double TweenCore::FullDuration() const {
    if (loops < 0) {
        return std::numeric_limits<double>::infinity();
    }
    // With delay 0.5, duration 2 and 3 loops this is 6.5; the delay is counted once, not per loop.
    return delay + duration * loops;
}

bool TweenCore::Involves(const scene::Trackable* target) const {
    // An expired target may share its address with a new object: it matches nothing.
    return _hasTarget && _target == target && !_targetLife.expired();
}

bool TweenCore::TargetsAlive() const {
    return !(_hasTarget && _targetLife.expired()) && !(_hasLink && _linkLife.expired());
}

// Add has already worked this tween's full duration into the parent's timeline, so a later change
// of delay or loops would no longer match it.
void TweenCore::RequireEditable(const char* what) const {
    if (_parent != nullptr) {
        throw std::logic_error(std::string(what) +
                               ": this tween belongs to a sequence; set options before adding it.");
    }
}

TweenCore& TweenCore::Root() {
    TweenCore* core = this;
    while (core->_parent != nullptr) {
        core = core->_parent;
    }
    return *core;
}

void TweenCore::Fire(const std::function<void()>& callback) {
    if (!callback) {
        return;
    }
    try {
        callback();
    } catch (...) {
        // Like every engine callback: logged, and the tween system goes on.
        if (core::Engine* engine = core::Engine::CurrentOrNull()) {
            engine->GetLog().Exception(std::current_exception());
        } else {
            std::fprintf(stderr, "[Exception] A tween callback failed.\n");
        }
    }
}

void TweenCore::Goto(double elapsed, bool quiet, bool finish) {
    _elapsed = elapsed;
    // Still waiting: the elapsed time is kept, but the start value is not read yet. A forced
    // finish skips the wait.
    if (!finish && elapsed < delay) {
        return;
    }
    if (!TargetsAlive()) {
        // A nested tween never ends alone; the root takes the whole tree down.
        Root().KillSilently(EndReason::TargetDestroyed);
        return;
    }
    // Rewind leaves _started set, so later loops of a parent reuse the first start values and do
    // not fire onStart again.
    if (!_started) {
        _started = true;
        _status = Status::Running;
        Startup();
        if (!quiet) {
            Fire(onStart);
            if (!Running()) {
                return;
            }
        }
    }
    // Already at its end in the parent's current loop; it stays idle until Rewind clears the flag.
    if (_runDone) {
        return;
    }
    const bool endless = loops < 0;
    // Clamped because a forced finish can arrive during the delay.
    const double position = std::max(0.0, elapsed - delay);
    bool finished = false;
    int loop = 0;
    double inLoop = 0;
    if (finish) {
        finished = true;
        // An endless tween has no last loop, so it finishes the one it is in.
        loop = endless ? _loop : loops - 1;
        // Avoids dividing by zero: the fraction below becomes 1, which puts the value at its end
        // in the first step.
        inLoop = duration;
    } else if (duration <= 0) {
        finished = !endless;
        loop = endless ? 0 : loops - 1;
    } else if (!endless && position >= duration * loops) {
        finished = true;
        loop = loops - 1;
        inLoop = duration;
    } else {
        // Duration 2, position 5: loop 2 at 1 second, fraction 0.5. Position 4 is already the
        // start of loop 2, not the end of loop 1.
        loop = static_cast<int>(std::floor(position / duration));
        inLoop = position - loop * duration;
    }
    const float fraction = duration > 0 ? static_cast<float>(inLoop / duration) : 1.f;
    // A start callback may have destroyed the target at once.
    if (!TargetsAlive()) {
        Root().KillSilently(EndReason::TargetDestroyed);
        return;
    }
    ApplyAt(loop, inLoop, fraction, quiet);
    // Applying a sequence runs its children's callbacks, and one of them may have killed this
    // tree.
    if (!Running()) {
        return;
    }
    _loop = loop;
    if (!quiet) {
        Fire(onUpdate);
        if (!Running()) {
            return;
        }
    }
    if (!finished) {
        return;
    }
    if (_parent != nullptr) {
        // A nested tween keeps the Running status, so that the parent can rewind and replay it.
        _runDone = true;
        if (!quiet) {
            Fire(onComplete);
        }
    } else {
        End(Status::Completed, EndReason::Completed, true);
    }
}

void TweenCore::Kill(bool complete) {
    if (!IsActive()) {
        return;
    }
    if (_parent != nullptr) {
        throw std::logic_error("This tween belongs to a sequence: kill the sequence instead.");
    }
    if (!complete) {
        End(Status::Killed, EndReason::Killed, true);
        return;
    }
    // Completing writes the property, which needs a living target; otherwise the tween ends
    // without callbacks.
    if (!TargetsAlive()) {
        KillSilently(EndReason::TargetDestroyed);
        return;
    }
    // SequenceCore::ApplyAt reads this flag through Root to silence the children. The Goto below
    // also starts a tween that has not run yet, so its start value is read and onStart fires
    // before the jump to the end.
    _forcing = true;
    Goto(_elapsed, false, true);
    _forcing = false;
}

void TweenCore::KillSilently(EndReason reason) {
    End(Status::Killed, reason, false);
}

void TweenCore::End(Status status, EndReason reason, bool callbacks) {
    if (!IsActive()) {
        return;
    }
    // Set before any callback runs: a Kill from inside onComplete or onKill then finds the tween
    // inactive and returns, so nothing ends twice.
    _status = status;
    EndChildren(status, reason);
    if (callbacks) {
        if (status == Status::Completed) {
            Fire(onComplete);
        }
        Fire(onKill);
    }
    NotifyEnd(reason);
}

void TweenCore::NotifyEnd(EndReason reason) {
    // Listeners only flag their waits; they cannot add more listeners to an ended tween.
    auto listeners = std::move(_endListeners);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    _endListeners.clear();
    for (auto& [listenerId, listener] : listeners) {
        if (listener) {
            listener(reason);
        }
    }
}

void TweenCore::EndChildren(Status, EndReason) {}

void TweenCore::Rewind() {
    _runDone = false;
    _elapsed = 0;
    _loop = 0;
}

std::uint64_t TweenCore::AddEndListener(EndListener listener) {
    if (!IsActive() || !listener) {
        // Ids count up from 1, so 0 means that nothing was registered and the listener will not be
        // called.
        return 0;
    }
    const std::uint64_t listenerId = _nextListener++;
    _endListeners.emplace_back(listenerId, std::move(listener));
    return listenerId;
}

void TweenCore::RemoveEndListener(std::uint64_t listenerId) {
    std::erase_if(_endListeners,
                  [listenerId](const auto& entry) { return entry.first == listenerId; });
}

void TweenCore::Release() {
    onStart = nullptr;
    onUpdate = nullptr;
    onComplete = nullptr;
    onKill = nullptr;
    _endListeners.clear();
}

// ---------------------------------------------------------------------------------------------

void SequenceCore::Insert(Entry entry) {
    // upper_bound finds the place after equal starts: a new entry at 1 among starts 0, 1, 1, 2
    // goes in front of the 2.
    auto at = std::upper_bound(_entries.begin(), _entries.end(), entry.start,
                               [](double start, const Entry& e) { return start < e.start; });
    _entries.insert(at, std::move(entry));
}

// Takes over the child: from here on its options are locked and its own Kill throws.
void SequenceCore::Add(double at, std::shared_ptr<TweenCore> child) {
    child->_parent = this;
    const double end = at + child->FullDuration();
    // A child placed at 1 with delay 0.5 and duration 2 ends at 3.5. A shorter one leaves the
    // timeline as long as it was.
    duration = std::max(duration, end);
    _lastStart = at;
    Insert({at, std::move(child), nullptr});
}

// Leaves _lastStart alone, so a Join after a callback still lines up with the last tween added.
void SequenceCore::AddCallback(double at, std::function<void()> callback) {
    duration = std::max(duration, at);
    Insert({at, nullptr, std::move(callback)});
}

bool SequenceCore::Involves(const scene::Trackable* target) const {
    if (TweenCore::Involves(target)) {
        return true;
    }
    return std::any_of(_entries.begin(), _entries.end(),
                       [target](const Entry& e) { return e.tween && e.tween->Involves(target); });
}

// One destroyed target in any child, however deep, makes the whole sequence count as dead.
bool SequenceCore::TargetsAlive() const {
    if (!TweenCore::TargetsAlive()) {
        return false;
    }
    return std::all_of(_entries.begin(), _entries.end(),
                       [](const Entry& e) { return !e.tween || e.tween->TargetsAlive(); });
}

// The fraction is ignored: children are placed by seconds, and each applies its own ease.
void SequenceCore::ApplyAt(int loop, double inLoop, float, bool quiet) {
    // Completing at once sets the children to their ends without their callbacks.
    const bool childrenQuiet = quiet || Root().Forcing();
    if (loop != _playedLoop) {
        // Finishes the loop in progress first, so that its remaining children reach their ends and
        // its remaining callbacks fire before the replay.
        PlayTo(duration, childrenQuiet, true);
        if (!Running()) {
            return;
        }
        RewindChildren();
        _playedLoop = loop;
    }
    PlayTo(inLoop, childrenQuiet, inLoop >= duration);
}

void SequenceCore::PlayTo(double position, bool quiet, bool toEnd) {
    for (Entry& entry : _entries) {
        // Entries are sorted by start, so the ones after this are not due either.
        if (entry.start > position) {
            break;
        }
        if (entry.done) {
            continue;
        }
        if (entry.callback) {
            // Marked before the call, so it fires once per loop.
            entry.done = true;
            if (!quiet) {
                Fire(entry.callback);
                if (!Running()) {
                    return;
                }
            }
            continue;
        }
        TweenCore& child = *entry.tween;
        // At the end of the timeline every child reaches its own end, whatever the rounding.
        const double full = child.FullDuration();
        // Goto takes time since the child's own start, capped at its full length. A child starting
        // at 1 is at 1.5 when the timeline is at 2.5.
        child.Goto(toEnd ? full : std::min(position - entry.start, full), quiet, false);
        if (!Running()) {
            return;
        }
        // Done only when the child reports its end; until then it is stepped again on the next
        // update.
        if (child._runDone) {
            entry.done = true;
        }
    }
}

void SequenceCore::Rewind() {
    TweenCore::Rewind();
    _playedLoop = 0;
    RewindChildren();
}

void SequenceCore::RewindChildren() {
    // Each loop replays the children from the start values they read the first time; their
    // start callbacks ran once, their completion callbacks run every loop.
    for (Entry& entry : _entries) {
        entry.done = false;
        if (entry.tween) {
            // For a nested sequence this is the override, which rewinds its own children too.
            entry.tween->Rewind();
        }
    }
}

void SequenceCore::EndChildren(Status status, EndReason reason) {
    for (Entry& entry : _entries) {
        if (entry.tween && entry.tween->IsActive()) {
            // Writes the status directly instead of calling End, so the children's onComplete and
            // onKill do not fire here; only their end listeners are told. Children that have not
            // started yet are ended as well.
            entry.tween->_status = status;
            entry.tween->EndChildren(status, reason);
            entry.tween->NotifyEnd(reason);
        }
    }
}

void SequenceCore::Release() {
    TweenCore::Release();
    for (Entry& entry : _entries) {
        entry.callback = nullptr;
        if (entry.tween) {
            entry.tween->Release();
        }
    }
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------

Sequence::Sequence(std::shared_ptr<detail::SequenceCore> core) : TweenHandle(std::move(core)) {}

detail::SequenceCore& Sequence::Building(const char* what) const {
    detail::TweenCore& core = Editable(what);
    if (!core.IsActive() || core.Started()) {
        throw std::logic_error(
            std::string(what) +
            ": the sequence has already run; build it in the call that creates it.");
    }
    // The cast holds because a Sequence can only be constructed from a SequenceCore.
    return static_cast<detail::SequenceCore&>(core);
}

std::shared_ptr<detail::TweenCore> Sequence::Adoptable(const Tween& tween) {
    const auto& core = tween.Core();
    if (!core) {
        throw std::invalid_argument("Cannot add an empty tween handle to a sequence.");
    }
    if (core->Nested()) {
        throw std::logic_error("This tween already belongs to a sequence.");
    }
    // Elapsed catches a tween still in its delay: it has not started, but its clock has already
    // moved.
    if (!core->IsActive() || core->Started() || core->Elapsed() > 0) {
        throw std::logic_error("Only a tween that has not run yet can be added to a sequence.");
    }
    // Its full duration is infinite and would push the end of the timeline out of reach.
    if (core->loops < 0) {
        throw std::logic_error("A tween that loops for ever cannot be part of a sequence.");
    }
    return core;
}

Sequence& Sequence::Append(const Tween& tween) {
    detail::SequenceCore& sequence = Building("Append");
    auto child = Adoptable(tween);
    // A Sequence converts to Tween, so it can be passed to itself. As its own parent it would make
    // Root loop for ever.
    if (child.get() == &sequence) {
        throw std::logic_error("A sequence cannot contain itself.");
    }
    sequence.Add(sequence.duration, std::move(child));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // An interval is no entry, only added length; the next Append starts after it.
    Building("AppendInterval").AddInterval(NonNegative(seconds, "interval"));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    detail::SequenceCore& sequence = Building("AppendCallback");
    sequence.AddCallback(sequence.duration, std::move(callback));
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    detail::SequenceCore& sequence = Building("Join");
    auto child = Adoptable(tween);
    if (child.get() == &sequence) {
        throw std::logic_error("A sequence cannot contain itself.");
    }
    // With no tween added yet this is 0, the start of the timeline.
    sequence.Add(sequence.LastStart(), std::move(child));
    return *this;
}

Sequence& Sequence::Insert(float at, const Tween& tween) {
    detail::SequenceCore& sequence = Building("Insert");
    auto child = Adoptable(tween);
    if (child.get() == &sequence) {
        throw std::logic_error("A sequence cannot contain itself.");
    }
    // A time past the current end is allowed and leaves a gap; NonNegative rejects negative
    // numbers and NaN.
    sequence.Add(NonNegative(at, "insertion time"), std::move(child));
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    Building("InsertCallback").AddCallback(NonNegative(at, "insertion time"), std::move(callback));
    return *this;
}

Sequence& Sequence::SetLoops(int count, LoopType type) {
    // Each loop rewinds the children and plays them forwards from their first start values, which
    // cannot express Yoyo or Incremental.
    if (type != LoopType::Restart) {
        throw std::invalid_argument("Sequences loop by restarting only.");
    }
    TweenHandle::SetLoops(count, type);
    return *this;
}

}  // namespace engine::tween
