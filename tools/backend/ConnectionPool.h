#pragma once
// The backend's connection workers. The HTTP library serves each connection on one worker
// for its whole life, so a fixed pool lets a few dozen idle or slow clients starve
// everyone else. This pool starts a worker whenever none is free, up to a cap on the
// connections served at once; beyond it connections wait their turn. Idle and slow
// connections give their worker back through the server's read and keep-alive time-outs.

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace backend {

class ConnectionPool : public httplib::TaskQueue {
public:
    explicit ConnectionPool(std::size_t maxWorkers) : _maxWorkers(maxWorkers) {}
    ~ConnectionPool() override { shutdown(); }

    void enqueue(std::function<void()> job) override;
    void shutdown() override;

    std::size_t workers() const;

private:
    void Work();

    const std::size_t _maxWorkers;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _jobs;
    std::vector<std::thread> _threads;
    std::size_t _idle = 0;
    bool _stopping = false;
};

}  // namespace backend
