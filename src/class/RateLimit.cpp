#include "class/RateLimit.h"

bool RateLimit::Allow(const std::string& key, std::chrono::steady_clock::time_point now) {
    const std::lock_guard lock(mutex_);
    // The map forgets keys whose minute has passed, so that it stays small.
    if (windows_.size() > 100000) {
        std::erase_if(windows_, [&](const auto& w) {
            return now - w.second.start >= std::chrono::minutes(1);
        });
    }
    Window& w = windows_[key];
    if (w.events == 0 || now - w.start >= std::chrono::minutes(1)) {
        w = {now, 0};
    }
    if (w.events >= count_) {
        return false;
    }
    ++w.events;
    return true;
}
