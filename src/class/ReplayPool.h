#pragma once

#include "class/ClassStore.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The hand-ins waiting for their replay, checked by a few threads beside the requests: each
// verdict goes to the store as it is known. A queue longer than `most` takes no more (the
// verdict of the hand-ins it turns away says so), so no class can make the server work
// without end.
class ReplayPool {
  public:
    // `check` gives a hand-in's verdict (a JSON object with "reproduced") for its activity.
    using Check = std::function<std::string(const Activity&, const std::string& record)>;
    ReplayPool(ClassStore& store, Check check, std::size_t threads, std::size_t most = 10000);
    ~ReplayPool();
    ReplayPool(const ReplayPool&) = delete;
    ReplayPool& operator=(const ReplayPool&) = delete;

    void Add(std::int64_t id, const Activity& activity, const std::string& record);
    // Every hand-in of the store still without a verdict (after a restart), queued again.
    void AddUnchecked();
    // Waits until the queue is empty and no replay runs (for tests and a clean stop).
    void Drain();

  private:
    struct Job {
        std::int64_t id;
        Activity activity;
        std::string record;
    };
    void Work();

    ClassStore& store_;
    Check check_;
    std::size_t most_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    std::size_t running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};
