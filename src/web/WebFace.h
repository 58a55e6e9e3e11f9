#pragma once

#include "control/Controls.h"
#include "control/EventRouter.h"
#include "control/Exports.h"
#include "control/Handlers.h"
#include "engine/SimulationState.h"
#include "web/Journal.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The browser's face: every control is a plain value here (the page cannot be read from
// the worker the lab runs in), and every change is written to a journal that the page
// applies. The page reports clicks, typing, ticks and closed boxes back by control name.
class WebFace : public Face {
  public:
    // `flush` hands the journal to the page in the middle of a long command.
    WebFace(char decimalSeparator, std::function<void()> flush);
    ~WebFace() override;

    // The page's events, by the control's design name ("Button4", "Edit1", "Timer1").
    void Click(const std::string& name);
    void Type(const std::string& name, const std::string& text);
    void Tick(const std::string& name);
    void BoxClosed();
    // The Measurements panel's Equilibrate (Handlers::Equilibrate), ticks held meanwhile.
    void Equilibrate(const std::string& temperature, const std::string& steps);
    // The Measurements panel: sampling on while it is open, and what it shows (JSON).
    void SetSampling(bool on);
    std::string Measurements() const;
    // A chart's series shown or hidden from the page's menu ("MechanicalSeries").
    void ShowSeries(const std::string& name, bool shown);
    // The first journal: every control's text, state and caption.
    void Start();
    // The journal so far; after a change of what the Measurements panel or the ideal-gas line
    // show, it ends with a "changed" entry carrying the ideal gas's density and label.
    std::string TakeJournal();
    Journal& Log() { return journal_; }
    const Controls& Handles() const { return controls_; }
    Handlers& Commands() { return *handlers_; }
    // The page's one system, which the handlers work on.
    SimulationState& Simulation() { return state_; }
    const SimulationState& Simulation() const { return state_; }

    void ShowMessage(const std::string& text, const std::string& detail) override;
    void ShowError(const std::string& text, const std::string& detail) override;
    std::string AskSaveFileName(const std::string& caption, const std::string& suggested,
                                const std::string& filters, std::string& filter) override;
    std::string AskOpenFileName(const std::string& caption, const std::string& filters) override;
    std::string FirstSaveFolder() const override { return "/downloads"; }
    void Close() override;
    void ShowBusy(bool busy) override;
    void PaintNow() override { flush_(); }

  private:
    struct Parts;
    void ShowBox(bool isError, const std::string& text, const std::string& detail);

    Journal journal_;
    SimulationState state_;
    std::function<void()> flush_;
    std::unique_ptr<Parts> parts_;
    Controls controls_;
    std::unique_ptr<Handlers> handlers_;
    std::unique_ptr<EventRouter> router_;
    bool changed_ = false;
    std::vector<std::unique_ptr<EventRouter::Hold>> openBoxes_; // ticks wait while a box is open
};
