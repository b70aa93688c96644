/*
 * Queues connection jobs and runs them on threads started on demand, with every shared field
 * guarded by one mutex that is released while a job runs.
 */
#include "ConnectionPool.h"

namespace backend {

void ConnectionPool::enqueue(std::function<void()> job) {
    std::lock_guard lock(_mutex);
    if (_stopping) return;
    _jobs.push_back(std::move(job));
    // A job whose worker was notified but has not woken still counts here: with one idle worker, a
    // second quick job gives 1 >= 2, so a thread is started if the cap allows.
    if (_idle >= _jobs.size()) {
        _wake.notify_one();
    } else if (_threads.size() < _maxWorkers) {
        _threads.emplace_back([this] { Work(); });
    }
}

void ConnectionPool::shutdown() {
    // Swapped out so that joining runs without the lock the workers need, and a second call finds
    // nothing to join.
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        threads.swap(_threads);
    }
    _wake.notify_all();
    for (auto& t : threads) t.join();
}

std::size_t ConnectionPool::workers() const {
    std::lock_guard lock(_mutex);
    return _threads.size();
}

void ConnectionPool::Work() {
    std::unique_lock lock(_mutex);
    while (true) {
        ++_idle;
        _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        --_idle;
        // On shutdown the connections still waiting are served too, so each gets closed.
        if (_jobs.empty()) return;
        auto job = std::move(_jobs.front());
        _jobs.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace backend
