#pragma once

#include <QLineEdit>

// An output field: an ordinary edit field that, however it gets the focus (a click, or the
// focus moving on from a button that was just disabled), shows the start of its text and
// selects nothing.
class OutputField : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

  protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        deselect();
        setCursorPosition(0);
    }
};
