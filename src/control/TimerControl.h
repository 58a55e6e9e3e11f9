#pragma once

#include <QTimer>

// Enables a timer; an enabled timer keeps running undisturbed (it is not restarted).
inline void EnableTimer(QTimer* timer) {
    if (!timer->isActive()) {
        timer->start();
    }
}
