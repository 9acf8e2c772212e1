// Work handed to the main thread by service threads; drained at the start of every frame.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace wp {

class MainThreadQueue {
public:
    // Safe from any thread.
    void Post(std::function<void()> work) {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(work));
    }
    // Runs everything posted so far, on the calling (main) thread; work posted meanwhile waits a frame.
    void Drain() {
        {
            std::lock_guard lock(mutex_);
            if (pending_.empty()) return;
            running_.swap(pending_);
        }
        for (auto& w : running_) w();
        running_.clear();
    }
    bool empty() const {
        std::lock_guard lock(mutex_);
        return pending_.empty();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> running_;
};

}  // namespace wp
