/*
 * Chooses the handler for a control and runs it so that a std::exception ends in an error box
 * instead of leaving the event loop. Clicks, changes and timer ticks all pass through Dispatch,
 * which uses depth_, raised and lowered by Hold, to tell whether a handler or box is already open.
 */
#include "control/EventRouter.h"

#include "control/Controls.h"
#include "control/Handlers.h"
#include "engine/SimulationState.h"

#include <exception>

EventRouter::HandlerMethod EventRouter::HandlerOf(ControlId sender) {
    switch (sender) {
    case ControlId::Button1:
        return &Handlers::Button1Click;
    case ControlId::Button2:
        return &Handlers::Button2Click;
    case ControlId::Button3:
        return &Handlers::Button3Click;
    case ControlId::Button4:
        return &Handlers::Button4Click;
    case ControlId::Button5:
        return &Handlers::Button5Click;
    case ControlId::Button6:
        return &Handlers::Button6Click;
    case ControlId::Button7:
        return &Handlers::Button7Click;
    case ControlId::Button8:
        return &Handlers::Button8Click;
    case ControlId::Button9:
        return &Handlers::Button9Click;
    case ControlId::Button10:
        return &Handlers::Button10Click;
    case ControlId::Edit1:
        return &Handlers::Edit1Change;
    case ControlId::Edit2:
        return &Handlers::Edit2Change;
    case ControlId::Edit3:
        return &Handlers::Edit3Change;
    case ControlId::Edit4:
        return &Handlers::Edit4Change;
    case ControlId::Edit11:
        return &Handlers::Edit11Change;
    case ControlId::Edit13:
        return &Handlers::Edit13Change;
    case ControlId::Edit14:
        return &Handlers::Edit14Change;
    // The timers share the buttons' handlers; the sender passed on by Dispatch lets a handler tell
    // a tick from a click.
    case ControlId::Timer1:
        return &Handlers::Button4Click;
    case ControlId::Timer2:
        return &Handlers::Button5Click;
    case ControlId::Form1:
    case ControlId::Menu:
        break;
    }
    return nullptr;
}

void EventRouter::Dispatch(ControlId sender, HandlerMethod handler, bool isTick) {
    // Only ticks are dropped while something is open: with depth_ at 1 a tick returns here, but a
    // click still runs, nested at depth 2.
    if (handler == nullptr || (isTick && depth_ > 0)) {
        return;
    }
    // Declared outside the try, so depth_ stays raised while the catch block shows its box, and it
    // drops again on every way out.
    const Hold running(*this);
    try {
        (handlers_.*handler)(sender);
    } catch (const std::exception& fault) {
        // Last line of defence: nothing a handler meets may end the program, nor leave a
        // timer running into it again, nor leave the Run command marked as busy.
        c_.Timer1->Stop();
        c_.Timer2->Stop();
        handlers_.SetBusy(false);
        c_.Form1->ShowError(fault.what(), std::string());
    }
}
