#pragma once
// Bounded thread-safe FIFO: once it holds more than maxSize items, the oldest one is dropped
// to make room, so it never holds more than maxSize + 1.

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

template <class T>
class LimitQueue {
public:
    explicit LimitQueue(int maxSize) : maxSize(maxSize) {}

    void Enqueue(T item) {
        std::lock_guard lock(_mutex);
        if (static_cast<long>(concurrentQueue.size()) > maxSize) concurrentQueue.pop_front();
        concurrentQueue.push_back(std::move(item));
    }
    // The head item, or empty when the queue is empty; never blocks on an empty queue.
    std::optional<T> Dequeue() {
        std::lock_guard lock(_mutex);
        if (concurrentQueue.empty()) return std::nullopt;
        T item = std::move(concurrentQueue.front());
        concurrentQueue.pop_front();
        return item;
    }
    // A copy of the current contents, head first; the queue is unchanged.
    std::vector<T> ToListInstance() const {
        std::lock_guard lock(_mutex);
        return {concurrentQueue.begin(), concurrentQueue.end()};
    }
    int Count() const {
        std::lock_guard lock(_mutex);
        return static_cast<int>(concurrentQueue.size());
    }
    bool IsEmpty() const { return Count() == 0; }
    void Clear() {
        std::lock_guard lock(_mutex);
        concurrentQueue.clear();
    }
    int MaxSize() const { return maxSize; }

    // Taken by whoever must do a multi-step operation on the queue (persisting it) without
    // another such operation interleaving; single operations do not take it.
    std::mutex& SyncRoot() { return _syncRoot; }

private:
    mutable std::mutex _mutex;
    std::mutex _syncRoot;
    std::deque<T> concurrentQueue;
    int maxSize;
};
