#pragma once

#include "control/Controls.h"
#include "control/Face.h"

class Handlers;

// Runs the handler of each event the face reports. A timer tick that comes while a handler,
// or a box or question it opened, is still open is dropped (the timer's next tick comes
// soon enough); nothing a handler throws ends the program.
class EventRouter {
  public:
    using HandlerMethod = void (Handlers::*)(ControlId);

    EventRouter(Handlers& handlers, const Controls& controls) : handlers_(handlers), c_(controls) {}

    // The handler of a control's event: a button's click, an input's change, a timer's tick
    // (the movie's is Run's, the sweep's Display P--T's); null for a control without one.
    static HandlerMethod HandlerOf(ControlId sender);

    // A click or a change, to the control's own handler or to `handler`.
    void RouteEvent(ControlId sender) { Dispatch(sender, HandlerOf(sender), false); }
    void RouteEvent(ControlId sender, HandlerMethod handler) { Dispatch(sender, handler, false); }
    // A timer tick, unless a handler or its box is open.
    void RouteTick(ControlId sender) { Dispatch(sender, HandlerOf(sender), true); }
    void RouteTick(ControlId sender, HandlerMethod handler) { Dispatch(sender, handler, true); }
    // True while a handler (or a box it opened) is running.
    bool InHandler() const { return depth_ > 0; }

    // Held by the face while a modal box or file question is open, inside a handler or not:
    // ticks wait.
    class Hold {
      public:
        explicit Hold(EventRouter& router) : router_(router) { ++router_.depth_; }
        ~Hold() { --router_.depth_; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

      private:
        EventRouter& router_;
    };

  private:
    void Dispatch(ControlId sender, HandlerMethod handler, bool isTick);

    Handlers& handlers_;
    const Controls& c_;
    int depth_ = 0;
};
