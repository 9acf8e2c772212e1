// Work handed to the main thread by service threads; drained at the start of every frame.
#pragma once

#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace wp {

class MainThreadQueue {
public:
    // Safe from any thread.
    void Post(std::function<void()> work) {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(work));
    }
    // Runs everything posted so far, on the calling (main) thread; work posted meanwhile waits a frame. An
    // exception from one piece of work is logged and the rest still runs.
    void Drain(Log& log) {
        {
            std::lock_guard lock(mutex_);
            if (pending_.empty()) return;
            running_.swap(pending_);
        }
        for (auto& w : running_) {
            try {
                w();
            } catch (const std::exception& e) {
                log.Error(std::string("uncaught exception in posted work: ") + e.what());
            } catch (...) {
                log.Error("uncaught exception in posted work");
            }
        }
        running_.clear();
    }
    // Drops everything posted, unrun. The work is destroyed outside the lock: destroying it may release the
    // last reference to a service, whose worker is then joined and may post once more; that is dropped too.
    void Discard() {
        for (;;) {
            std::vector<std::function<void()>> doomed;
            {
                std::lock_guard lock(mutex_);
                if (pending_.empty()) return;
                doomed.swap(pending_);
            }
        }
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
