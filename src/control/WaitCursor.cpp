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

void WaitCursor::ShowIfLong() {
    if (std::chrono::steady_clock::now() - start_ < moment_) {
        return;
    }
    shown_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Let the new cursor reach the screen; input stays queued, and timer ticks are held
    // back by the window while this handler runs.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
