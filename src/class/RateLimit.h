#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>

// At most `count` events a minute for each key (a client id, a student): a class of 300 behind
// one school address hands in under its own keys, so the address is not one.
class RateLimit {
  public:
    explicit RateLimit(std::size_t count) : count_(count) {}
    // Counts an event for `key` at `now`; false when the key has had its count this minute.
    bool Allow(const std::string& key, std::chrono::steady_clock::time_point now);

  private:
    struct Window {
        std::chrono::steady_clock::time_point start;
        std::size_t events = 0;
    };
    std::size_t count_;
    std::mutex mutex_;
    std::map<std::string, Window> windows_;
};
