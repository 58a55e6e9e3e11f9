#pragma once

#include <chrono>

class Face;

// Shows the wait cursor once a long computation on the event thread has run for longer
// than a moment, so that a big batch does not look like a hang, and from then on lets the
// window repaint a few times a second (the view stays whole, the charts show the points
// collected so far). User input stays queued until the computation ends; timer ticks are
// held back by the router while a handler runs. Poll it from the loop.
class WaitCursor {
  public:
    // Starts timing a computation; the cursor is restored when the scope ends.
    class Scope {
      public:
        Scope(WaitCursor& owner, Face& face);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        WaitCursor& owner_;
    };

    // Cheap enough to call every time step; looks at the clock every 64 calls.
    void Poll() {
        if (active_ && (++calls_ & 63) == 0) {
            Check();
        }
    }

    // How long a computation runs before the cursor changes (300 ms unless set).
    void SetMoment(std::chrono::milliseconds moment) { moment_ = moment; }
    // How often the window repaints after that (every 200 ms unless set).
    void SetPaintInterval(std::chrono::milliseconds interval) { paintInterval_ = interval; }

  private:
    void Check();

    std::chrono::milliseconds moment_{300};
    std::chrono::milliseconds paintInterval_{200};
    Face* face_ = nullptr; // the face of the computation under way
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastPaint_;
    unsigned calls_ = 0;
    bool active_ = false;
    bool shown_ = false;
};
