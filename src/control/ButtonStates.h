#pragma once

#include <QPushButton>

#include <initializer_list>

// Enables or disables the buttons, in the order given.
inline void SetEnabled(std::initializer_list<QPushButton*> buttons, bool enabled) {
    for (QPushButton* button : buttons) {
        button->setEnabled(enabled);
    }
}
