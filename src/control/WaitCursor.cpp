#include "control/WaitCursor.h"

#include <QApplication>

WaitCursor::Scope::Scope(WaitCursor& owner) : owner_(owner) {
    owner_.start_ = std::chrono::steady_clock::now();
    owner_.calls_ = 0;
    owner_.active_ = true;
    owner_.shown_ = false;
}

WaitCursor::Scope::~Scope() {
    if (owner_.shown_) {
        QApplication::restoreOverrideCursor();
    }
    owner_.active_ = false;
    owner_.shown_ = false;
}

void WaitCursor::Check() {
    const auto now = std::chrono::steady_clock::now();
    if (!shown_) {
        if (now - start_ < moment_) {
            return;
        }
        shown_ = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (now - lastPaint_ < paintInterval_) {
        return;
    }
    lastPaint_ = now;
    // Paints, chart refreshes and timer ticks only: clicks and keys wait for the end of
    // the computation, and the window drops the ticks while this handler runs.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
