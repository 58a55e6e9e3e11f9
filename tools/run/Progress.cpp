#include "run/Progress.h"

#include <cstdio>
#include <string>
#include <unistd.h>

Progress::Progress(double totalSteps)
    : total_(totalSteps), enabled_(isatty(STDERR_FILENO) == 1),
      start_(std::chrono::steady_clock::now()), lastDraw_(start_) {}

Progress::~Progress() {
    if (shown_) {
        std::fprintf(stderr, "\r%60s\r", "");
    }
}

void Progress::Draw() {
    using namespace std::chrono;
    const auto now = steady_clock::now();
    if (now - start_ < seconds(1) || now - lastDraw_ < milliseconds(100)) {
        return;
    }
    lastDraw_ = now;
    shown_ = true;
    const double fraction = total_ > 0 ? done_ / total_ : 0;
    const int filled = static_cast<int>(fraction * 40);
    const std::string bar = std::string(filled, '#') + std::string(40 - filled, '.');
    std::fprintf(stderr, "\r[%s] %3d%%", bar.c_str(), static_cast<int>(fraction * 100));
    std::fflush(stderr);
}
