#pragma once

#include "control/Controls.h"
#include "engine/Real.h"

#include <array>
#include <string>

class QObject;

// The window's command handlers. Each takes the sender of its event; handlers that need
// another handler's effect call it directly, passing their sender on.
class Handlers {
  public:
    explicit Handlers(Controls& controls) : c_(controls) {}

    void FormCreate(QObject* Sender);
    void Button1Click(QObject* Sender);  // Initial Configuration
    void Button2Click(QObject* Sender);  // Clear
    void Button3Click(QObject* Sender);  // Exit
    void Button6Click(QObject* Sender);  // Clear Chart PT
    void Button10Click(QObject* Sender); // Instruction

    void Edit1Change(QObject* Sender);
    void Edit2Change(QObject* Sender);
    void Edit11Change(QObject* Sender);
    void Edit13Change(QObject* Sender);
    void Edit14Change(QObject* Sender);
    void Edit4Change(QObject* Sender);
    void Edit3Change(QObject* Sender);

  private:
    // Writes the nine result texts into the output fields, in their order.
    void WriteResults(const std::array<std::string, 9>& texts);

    Controls& c_;
};
