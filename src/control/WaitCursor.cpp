#include "control/WaitCursor.h"

#include "control/Face.h"

WaitCursor::Scope::Scope(WaitCursor& owner, Face& face) : owner_(owner) {
    owner_.face_ = &face;
    owner_.start_ = std::chrono::steady_clock::now();
    owner_.calls_ = 0;
    owner_.active_ = true;
    owner_.shown_ = false;
}

WaitCursor::Scope::~Scope() {
    if (owner_.shown_) {
        owner_.face_->ShowBusy(false);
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
        face_->ShowBusy(true);
    } else if (now - lastPaint_ < paintInterval_) {
        return;
    }
    lastPaint_ = now;
    // Paints and chart refreshes only: clicks and keys wait for the end of the computation,
    // and the router drops the ticks while this handler runs.
    face_->PaintNow();
}
