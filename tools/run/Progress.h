#pragma once

#include <chrono>

// A progress bar on standard error, shown only when standard error is a terminal and the
// job has already taken more than a second; redrawn at most ten times a second.
class Progress {
  public:
    explicit Progress(double totalSteps);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Counts one time step; looks at the clock every 256 steps.
    void Step() {
        ++done_;
        if (enabled_ && (++sinceCheck_ & 255) == 0) {
            Draw();
        }
    }

  private:
    void Draw();

    double total_;
    double done_ = 0;
    unsigned sinceCheck_ = 0;
    bool enabled_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
};
