#pragma once

#include "control/Face.h"

#include <initializer_list>

// Enables or disables the buttons, in the order given.
inline void SetEnabled(std::initializer_list<PushButton*> buttons, bool enabled) {
    for (PushButton* button : buttons) {
        button->SetEnabled(enabled);
    }
}
