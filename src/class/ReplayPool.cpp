/*
 * Checks hand-ins on background threads and stores their verdicts. Add queues a job under the
 * mutex; a worker in Work takes the oldest, runs the check with the mutex released and writes the
 * result to the store. The one mutex guards the queue, the count of running jobs and the stop
 * flag, while wake_ rouses workers and idle_ rouses Drain.
 */
#include "class/ReplayPool.h"

#include "class/ActivitySpread.h"

#include <nlohmann/json.hpp>

ReplayPool::ReplayPool(ClassStore& store, Check check, std::size_t threads, std::size_t most)
    : store_(store), check_(std::move(check)), most_(most) {
    // Asking for 0 threads still starts one, or queued jobs would wait for good.
    for (std::size_t k = 0; k < std::max<std::size_t>(threads, 1); ++k) {
        threads_.emplace_back([this] { Work(); });
    }
}

ReplayPool::~ReplayPool() {
    {
        // Set under the mutex, so a worker cannot miss the notice between testing the flag and
        // falling asleep.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) {
        t.join();
    }
}

void ReplayPool::Add(std::int64_t id, const Activity& activity, const std::string& record) {
    {
        const std::lock_guard lock(mutex_);
        // Jobs already taken by a worker no longer count towards the limit.
        if (jobs_.size() < most_) {
            jobs_.push_back({id, activity, record});
            wake_.notify_one();
            return;
        }
    }
    try {
        store_.SetVerdict(id, nlohmann::json{{"reproduced", nullptr},
                                             {"why", "not checked: too many hand-ins were waiting"}}
                                  .dump());
    } catch (const StoreError&) { // NOLINT(bugprone-empty-catch): the hand-in is stored; a
                                  // restart replays what has no verdict
    }
}

void ReplayPool::AddUnchecked() {
    for (const Activity& a : store_.Activities()) {
        for (const Handin& h : store_.Handins(a.code)) {
            if (!h.verdict) {
                Activity theirs = a; // a spread's at the student's own value
                if (!a.spread.empty()) {
                    theirs.assigned = ValueAt(a, store_.Assign(a.code, h.student))->value;
                }
                Add(h.id, theirs, h.record);
            }
        }
    }
}

void ReplayPool::Drain() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && running_ == 0; });
}

void ReplayPool::Work() {
    for (;;) {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Stopping comes before waiting jobs: they are dropped here without a verdict.
        if (stopping_) {
            return;
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Counted before the unlock, or Drain could see an empty queue and no running job while
        // this one is still unchecked.
        ++running_;
        lock.unlock();
        std::string verdict;
        try {
            verdict = check_(job.activity, job.record);
        } catch (const std::exception& e) {
            verdict = nlohmann::json{{"reproduced", nullptr},
                                     {"why", std::string("not checked: ") + e.what()}}
                          .dump();
        }
        try {
            store_.SetVerdict(job.id, verdict);
        } catch (const std::exception&) { // NOLINT(bugprone-empty-catch): checked after restart
        }
        lock.lock();
        --running_;
        if (jobs_.empty() && running_ == 0) {
            idle_.notify_all();
        }
    }
}
