#pragma once

#include "control/Controls.h"
#include "control/EventRouter.h"
#include "control/Handlers.h"
#include "engine/SimulationState.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The lab's handlers behind a face that nobody looks at: fields hold text (with '.' as the
// decimal separator), buttons their state, series count their points, timers tick only when
// told, the view computes the particles' places as the page's does and draws nothing, and a
// box is noted and closed at once. A click reaches its handler only while the button is on,
// as in the window and the page.
class HeadlessFace : public Face {
  public:
    HeadlessFace();
    ~HeadlessFace() override;
    HeadlessFace(const HeadlessFace&) = delete;
    HeadlessFace& operator=(const HeadlessFace&) = delete;

    // A button's click, when it is on; whether it was.
    bool Click(ControlId button);
    // Replaces an input's text as typing does (its change event follows).
    void Type(ControlId field, const std::string& text);
    // One tick of a timer, when it is on; whether it was.
    bool Tick(ControlId timer);
    // The boxes shown since the last call ("text: detail").
    std::vector<std::string> TakeBoxes();

    const Controls& Handles() const { return controls_; }
    Handlers& Commands() { return *handlers_; }
    SimulationState& Simulation() { return state_; }

    void ShowMessage(const std::string& text, const std::string& detail) override;
    void ShowError(const std::string& text, const std::string& detail) override;
    std::string AskSaveFileName(const std::string&, const std::string&, const std::string&,
                                std::string&) override {
        return std::string(); // nothing is saved
    }
    std::string AskOpenFileName(const std::string&, const std::string&) override {
        return std::string();
    }
    std::string FirstSaveFolder() const override { return std::string(); }
    void Close() override {}
    void ShowBusy(bool) override {}
    void PaintNow() override {}

  private:
    struct Parts;
    TextField* FieldOf(ControlId id);
    PushButton* ButtonOf(ControlId id);

    SimulationState state_;
    std::unique_ptr<Parts> parts_;
    Controls controls_;
    std::unique_ptr<Handlers> handlers_;
    std::unique_ptr<EventRouter> router_;
    std::vector<std::string> boxes_;
};
