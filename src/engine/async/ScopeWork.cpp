#include "engine/async/ScopeWork.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace engine::async {

namespace {

// Reports a failure as soon as it happens instead of when the scope lets the task go.
Task<> Guarded(Task<> task) {
    try {
        co_await task;
    } catch (const OperationCanceled&) {
    } catch (...) {
        detail::ReportUnobserved(detail::CurrentUnobservedSink(), std::current_exception());
    }
}

}  // namespace

void ScopeWork::Spawn(Task<> task) {
    if (!task.IsValid()) {
        return;
    }
    Task<> guarded = Guarded(std::move(task));
    if (_ended || guarded.IsDone()) {
        return;  // destroyed here: an ended scope resumes nothing
    }
    std::erase_if(_tasks, [](const Task<>& t) { return t.IsDone(); });
    _tasks.push_back(std::move(guarded));
}

void ScopeWork::End() {
    if (_ended) {
        return;
    }
    _ended = true;
    // What the ending callbacks spawn is dropped at once: the scope is already over.
    _ending.Cancel();
    _token.Cancel();
    // Destroying a frame may run destructors that spawn again: take the list first.
    while (!_tasks.empty()) {
        std::vector<Task<>> tasks = std::exchange(_tasks, {});
        tasks.clear();
    }
}

std::size_t ScopeWork::PendingCount() const {
    return static_cast<std::size_t>(
        std::count_if(_tasks.begin(), _tasks.end(), [](const Task<>& t) { return !t.IsDone(); }));
}

}  // namespace engine::async
