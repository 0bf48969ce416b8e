/*
 * Drives suspended coroutines from one hook in the engine's update phase. Enqueue stamps a wait
 * node with the current frame and appends it to _waits; Tick advances the nodes, resumes the
 * coroutines whose wait has ended and then sweeps the list. Forgotten frames stay in _detached
 * from AdoptDetached until FinishDetached, or until the scheduler destroys them. Unobserved
 * failures travel through a shared sink to the handler or the engine log, with stderr as the last
 * resort.
 */
#include "engine/async/Scheduler.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/async/Task.h"

namespace engine::async {

namespace {

// Timed waits compare sums of float frame steps with the requested time.
constexpr double kTimeTolerance = 1e-6;

// The type inside an exception_ptr shows only by rethrowing it. The pointer must not be null,
// which rethrow_exception does not allow.
bool IsCancellation(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const OperationCanceled&) {
        return true;
    } catch (...) {
        return false;
    }
}

void WriteToStderr(std::exception_ptr failure) noexcept {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[Exception] Unobserved task failure: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "[Exception] Unobserved task failure: unknown exception\n");
    }
}

}  // namespace

Scheduler::Scheduler(core::Engine& engine)
    : _engine(engine), _sink(std::make_shared<detail::UnobservedSink>()) {
    // Finished tasks share the sink and may outlive the scheduler, so they reach it through this
    // pointer, which the destructor clears.
    _sink->scheduler = this;
    _hook = _engine.ConnectHook(core::Phase::Update, core::order::kTaskContinuations,
                                [this] { Tick(); });
}

Scheduler::~Scheduler() {
    // Disconnected first, so that no tick can start during the teardown.
    _hook.Reset();
    // Failures of tasks torn down with us can no longer reach a handler.
    _sink->scheduler = nullptr;
    // Awaiters share these nodes, so the waits are marked withdrawn before any frame is destroyed.
    for (const auto& node : _waits) {
        if (!node->resumed) {
            node->state = detail::WaitNode::State::Abandoned;
        }
    }
    // Destructors inside a frame may adopt or release other frames; moving the set out keeps that
    // from changing the one being walked.
    auto detached = std::move(_detached);
    _detached.clear();
    for (void* address : detached) {
        std::coroutine_handle<>::from_address(address).destroy();
    }
    _waits.clear();
}

void Scheduler::ReportUnobserved(std::exception_ptr failure) noexcept {
    if (!failure || IsCancellation(failure)) {
        return;
    }
    try {
        if (_handler) {
            _handler(failure);
        } else {
            _engine.GetLog().Exception(failure);
        }
    } catch (...) {
        // Reports what the handler or the log threw, since nothing may leave this noexcept
        // function.
        WriteToStderr(std::current_exception());
    }
}

std::size_t Scheduler::PendingWaits() const {
    return static_cast<std::size_t>(
        std::count_if(_waits.begin(), _waits.end(), [](const auto& node) {
            return !node->resumed && node->state != detail::WaitNode::State::Abandoned;
        }));
}

double Scheduler::SecondsUntilDue() const {
    using State = detail::WaitNode::State;
    using Kind = detail::WaitNode::Kind;
    const double scale = _engine.GetTime().TimeScale();
    double due = std::numeric_limits<double>::infinity();
    for (const auto& node : _waits) {
        if (node->resumed || node->state == State::Abandoned) {
            continue;
        }
        // Already ended but not yet resumed: the next tick has to do that, so the loop must not
        // sleep.
        if (node->state != State::Waiting) {
            return 0;
        }
        switch (node->kind) {
            case Kind::NextFrame:
            case Kind::Until:
                return 0;
            case Kind::Delay:
                // Scaled time is turned into real time: 3 seconds with 1 elapsed at scale 0.5
                // leaves 2 / 0.5 = 4. At scale 0 the wait makes no progress and sets no due time.
                if (scale > 0) {
                    due = std::min(due, std::max(0.0, node->seconds - node->elapsed) / scale);
                }
                break;
            case Kind::DelayUnscaled:
                due = std::min(due, std::max(0.0, node->seconds - node->elapsed));
                break;
            case Kind::Signal:
                break;
        }
    }
    return due;
}

void Scheduler::Enqueue(std::shared_ptr<detail::WaitNode> node) {
    // Tick counts only later frames: a wait begun in frame 10 first advances in frame 11, even if
    // Tick still runs in frame 10.
    node->frame = _engine.GetTime().FrameCount();
    _waits.push_back(std::move(node));
}

void Scheduler::Tick() {
    using State = detail::WaitNode::State;
    using Kind = detail::WaitNode::Kind;
    const core::Time& time = _engine.GetTime();
    const int frame = time.FrameCount();
    // Mark the end: waits that begin while continuations run belong to a later frame.
    const std::size_t end = _waits.size();
    // Goes by index because a resumed coroutine may enqueue a new wait, and the growing vector
    // would invalidate iterators.
    for (std::size_t i = 0; i < end; ++i) {
        detail::WaitNode* node = _waits[i].get();  // nodes stay put: nothing is erased mid-pass
        if (node->state == State::Waiting && frame > node->frame) {
            switch (node->kind) {
                case Kind::NextFrame:
                    node->state = State::Completed;
                    break;
                case Kind::Delay:
                case Kind::DelayUnscaled:
                    // A wait of 0.5 with steps of 0.25, begun in frame 10, stands at 0.25 in frame
                    // 11 and completes in frame 12.
                    node->elapsed +=
                        node->kind == Kind::Delay ? time.DeltaTime() : time.UnscaledDeltaTime();
                    // The tolerance lets a sum such as 0.4999999 count as 0.5 instead of costing
                    // one more frame.
                    if (node->elapsed + kTimeTolerance >= node->seconds) {
                        node->state = State::Completed;
                    }
                    break;
                case Kind::Until:
                    try {
                        if (node->predicate()) {
                            node->state = State::Completed;
                        }
                    } catch (...) {
                        // Kept in the node, so that a throwing predicate ends its own wait and the
                        // pass goes on to the others.
                        node->failure = std::current_exception();
                        node->state = State::Failed;
                    }
                    break;
                // Ends only from outside, through Complete or Cancel on the node.
                case Kind::Signal:
                    break;
            }
        }
        // Not bound to the frame test above: a node completed or cancelled from outside is resumed
        // even in the frame it began. The state is read at the node's turn, so one abandoned by an
        // earlier continuation is skipped.
        if (node->state == State::Completed || node->state == State::Canceled ||
            node->state == State::Failed) {
            if (!node->resumed) {
                // Set before resuming, so that code run by the coroutine no longer counts this
                // wait as pending. The handle is not used again, as the frame may be gone
                // afterwards.
                node->resumed = true;
                node->handle.resume();
            }
        }
    }
    // Left until after the loop, since erasing inside it would shift the indexes. Waits added
    // during the pass are kept unless already abandoned.
    std::erase_if(
        _waits, [](const auto& node) { return node->resumed || node->state == State::Abandoned; });
}

Scheduler& CurrentScheduler() {
    return core::Engine::Current().System<Scheduler>();
}

void SetUnobservedHandler(Scheduler::UnobservedHandler handler) {
    CurrentScheduler().SetUnobservedHandler(std::move(handler));
}

namespace detail {

std::shared_ptr<UnobservedSink> CurrentUnobservedSink() noexcept {
    core::Engine* engine = core::Engine::CurrentOrNull();
    if (engine == nullptr) {
        return nullptr;
    }
    try {
        return engine->System<Scheduler>().Sink();
    } catch (...) {
        return nullptr;  // the failure then goes to stderr
    }
}

void ReportUnobserved(const std::shared_ptr<UnobservedSink>& sink,
                      std::exception_ptr failure) noexcept {
    // A null scheduler means it was destroyed before the task was let go; the failure then goes to
    // stderr.
    if (sink && sink->scheduler != nullptr) {
        sink->scheduler->ReportUnobserved(failure);
    } else if (!IsCancellation(failure)) {
        WriteToStderr(failure);
    }
}

Scheduler* AdoptDetached(std::coroutine_handle<> frame) {
    core::Engine* engine = core::Engine::CurrentOrNull();
    if (engine == nullptr) {
        // Without an engine there is nothing to wait on; the frame still ends itself.
        return nullptr;
    }
    Scheduler& scheduler = engine->System<Scheduler>();
    // From here on the scheduler destroys the frame if it goes away before the coroutine ends.
    scheduler.Adopt(frame);
    return &scheduler;
}

void FinishDetached(Scheduler* owner, std::coroutine_handle<> frame, std::exception_ptr failure,
                    bool canceled) noexcept {
    if (owner != nullptr) {
        // Released before it is destroyed, or the scheduler's destructor would destroy the same
        // frame again.
        owner->Release(frame);
    }
    // This ends the promise too. The parameters are copies, so the failure can still be reported
    // below.
    frame.destroy();
    if (failure && !canceled) {
        if (owner != nullptr) {
            owner->ReportUnobserved(failure);
        } else {
            WriteToStderr(failure);
        }
    }
}

}  // namespace detail

}  // namespace engine::async
