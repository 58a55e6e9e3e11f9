#pragma once

#include <chrono>

// Progress on standard error once the job has taken more than a second: on a terminal a
// line redrawn in place (percentage, elapsed time, time left) every second at least; with
// `lines`, the same as separate lines once a second where standard error is no terminal
// (batch logs). Never on standard output.
class Progress {
  public:
    Progress(double totalSteps, bool lines);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Counts one time step; looks at the clock every `stride_` steps, a stride that
    // adapts so that the clock is read about every 20 ms whatever a step costs.
    void Step() {
        ++done_;
        if (enabled_ && ++sinceCheck_ >= stride_) {
            Draw();
        }
    }

  private:
    void Draw();

    double total_;
    double done_ = 0;
    long sinceCheck_ = 0;
    long stride_ = 1;
    bool enabled_;
    bool terminal_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
    std::chrono::steady_clock::time_point lastCheck_;
};
