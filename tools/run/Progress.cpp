/*
 * Draws a progress line on standard error, with the time left estimated from the average pace so
 * far. Step counts steps and calls Draw once per stride; Draw first retunes that stride from the
 * time since its last call, then decides whether a new line is due. The destructor blanks the line
 * a terminal still shows.
 */
#include "run/Progress.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// "1:05" or "1:02:05".
std::string Clock(double seconds) {
    const long s = std::lround(seconds);
    char text[32];
    if (s >= 3600) {
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    } else {
        std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    }
    return text;
}

} // namespace

Progress::Progress(double totalSteps, bool lines)
    : total_(totalSteps), enabled_(isatty(STDERR_FILENO) == 1 || lines),
      terminal_(isatty(STDERR_FILENO) == 1), start_(std::chrono::steady_clock::now()),
      lastDraw_(start_), lastCheck_(start_) {}

Progress::~Progress() {
    if (shown_ && terminal_) {
        std::fprintf(stderr, "\r%70s\r", "");
    }
}

void Progress::Draw() {
    using namespace std::chrono;
    const auto now = steady_clock::now();
    // Read the clock about every 20 ms: twice the stride when it came sooner, half later.
    const auto sinceCheck = now - lastCheck_;
    lastCheck_ = now;
    sinceCheck_ = 0;
    // Done before the early return below, so calls that print nothing retune the stride too.
    // Halving stops at 1, since a stride of 0 could never be doubled up again.
    if (sinceCheck < milliseconds(10)) {
        stride_ *= 2;
    } else if (sinceCheck > milliseconds(40) && stride_ > 1) {
        stride_ /= 2;
    }
    const auto every = terminal_ ? milliseconds(200) : milliseconds(1000);
    if (now - start_ < seconds(1) || now - lastDraw_ < every) {
        return;
    }
    lastDraw_ = now;
    shown_ = true;
    const double fraction = total_ > 0 ? done_ / total_ : 0;
    const double elapsed = duration<double>(now - start_).count();
    // A quarter done after 10 s gives 10 * 0.75 / 0.25 = 30, shown as "0:30".
    const std::string left =
        fraction > 0 ? Clock(elapsed * (1 - fraction) / fraction) : std::string("?");
    const int filled = static_cast<int>(fraction * 30);
    const std::string bar = std::string(filled, '#') + std::string(30 - filled, '.');
    // The two blanks after a terminal line cover what a longer one left behind, as when "1:00:00"
    // becomes "59:59".
    std::fprintf(stderr, "%s[%s] %3d%%  elapsed %s  left %s%s", terminal_ ? "\r" : "", bar.c_str(),
                 static_cast<int>(fraction * 100), Clock(elapsed).c_str(), left.c_str(),
                 terminal_ ? "  " : "\n");
    std::fflush(stderr);
}
