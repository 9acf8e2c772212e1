// One background thread that runs a service's jobs in order; joined when the service shuts down.
//
// A build without threads (the web page) has no background thread: there the jobs of every worker wait in one
// queue that the engine runs on the main thread between frames (`RunPendingJobs`), in the order they were
// posted, so that a service still answers a frame or more after it was asked, as it does with a thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define WP_SINGLE_THREADED 1
#endif

namespace wp {

#if defined(WP_SINGLE_THREADED)

class ServiceWorker {
public:
    ServiceWorker() = default;
    // Jobs not yet run are dropped.
    ~ServiceWorker() { Drop(this); }
    ServiceWorker(const ServiceWorker&) = delete;
    ServiceWorker& operator=(const ServiceWorker&) = delete;

    void Post(std::function<void()> job) { Queue().push_back({this, std::move(job)}); }

    // Runs this worker's jobs posted so far (and those they post), now.
    void WaitIdle() {
        for (;;) {
            auto& queue = Queue();
            auto it = queue.begin();
            while (it != queue.end() && it->owner != this)
                ++it;
            if (it == queue.end())
                return;
            std::function<void()> job = std::move(it->job);
            queue.erase(it);
            job();
        }
    }

    // Runs the jobs of every worker posted before this call; true when there were any. Called by the engine
    // at the start of every frame. A job may post more (they wait for the next call) or end a worker (its
    // jobs still waiting are dropped).
    static bool RunPendingJobs() {
        auto& queue = Queue();
        const std::uint64_t end = NextSeq();
        bool ran = false;
        while (!queue.empty() && queue.front().seq < end) {
            std::function<void()> job = std::move(queue.front().job);
            queue.pop_front();
            ran = true;
            job();
        }
        return ran;
    }

private:
    struct Pending {
        ServiceWorker* owner;
        std::function<void()> job;
        std::uint64_t seq = NextSeq()++;
    };
    // The one queue that stands in for the threads, oldest first.
    static std::deque<Pending>& Queue() {
        static std::deque<Pending> queue;
        return queue;
    }
    static std::uint64_t& NextSeq() {
        static std::uint64_t seq = 0;
        return seq;
    }
    static void Drop(ServiceWorker* owner) {
        std::erase_if(Queue(), [owner](const Pending& p) { return p.owner == owner; });
    }
};

#else

class ServiceWorker {
public:
    ServiceWorker() : thread_([this] { Run(); }) {}
    // Jobs not yet started are dropped; the one running is finished first.
    ~ServiceWorker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    ServiceWorker(const ServiceWorker&) = delete;
    ServiceWorker& operator=(const ServiceWorker&) = delete;

    void Post(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

    // Waits until every job posted so far has run (for tests and orderly shutdown of a tool).
    void WaitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return (jobs_.empty() && !busy_) || stopping_; });
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_)
                break;
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
            lock.unlock();
            job();
            lock.lock();
            busy_ = false;
            if (jobs_.empty())
                idle_.notify_all();
        }
        idle_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()> > jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once everything above exists
};

#endif

}  // namespace wp
