#pragma once

#include "control/Face.h"

// Enables a timer; an enabled timer keeps running undisturbed (it is not restarted).
inline void EnableTimer(Ticker* timer, int milliseconds) {
    if (!timer->Active()) {
        timer->Start(milliseconds);
    }
}
