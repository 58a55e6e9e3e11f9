#include "control/EventRouter.h"

#include "control/Controls.h"
#include "control/Handlers.h"
#include "engine/SimulationState.h"

#include <exception>

void EventRouter::Dispatch(ControlId sender, HandlerMethod handler, bool isTick) {
    if (isTick && depth_ > 0) {
        return;
    }
    const Hold running(*this);
    try {
        (handlers_.*handler)(sender);
    } catch (const std::exception& fault) {
        // Last line of defence: nothing a handler meets may end the program, nor leave a
        // timer running into it again, nor leave the Run command marked as busy.
        c_.Timer1->Stop();
        c_.Timer2->Stop();
        State.Busy = false;
        c_.Form1->ShowError(fault.what(), std::string());
    }
}
