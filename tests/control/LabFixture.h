#pragma once

#include "TestFace.h"

#include "control/Controls.h"
#include "control/EventRouter.h"
#include "control/Exports.h"
#include "control/Handlers.h"
#include "engine/SimulationState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

// The lab with a test face and no toolkit: every field, button, series and timer of the
// design, the handlers and their router, fresh state and generator, and a folder of its own.
class LabTest : public ::testing::Test {
  protected:
    // The face's controls by their design names, as the test sees them.
    struct Design {
        std::map<std::string, FakeField> fields;   // by design name
        std::map<std::string, FakeButton> buttons; // by design name
        FakePanel Memo1;
        FakeCanvas image1;
        FakeSeries Series1, Series2, Series3, MechanicalSeries;
        FakeTimer Timer1, Timer2;
        FakeForm Form1;
        const FakeField* focus = nullptr;
    };
    // Pointers, so that tests read as they would of the window (c().Edit4->text ...).
    using View =
        ControlSet<FakeForm, FakeField, FakeButton, FakePanel, FakeCanvas, FakeSeries, FakeTimer>;
    using Box = FakeForm::Box;

    void SetUp() override;
    void TearDown() override {
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }

    View& c() { return view_; }
    // The handlers' view of the face's controls.
    const Controls& Handles() const { return controls_; }
    // Delivers one tick of a timer that is on.
    void Tick(ControlId timer) { router_.RouteTick(timer); }
    Handlers& Commands() { return handlers_; }
    Exports& Exporter() { return exports_; }
    FakeForm& form() { return d_.Form1; }
    const FakeField* Focus() const { return d_.focus; }
    // This test's own folder, and a path in it.
    const std::string& Folder() const { return folder_; }
    std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }

    void Click(FakeButton* button) {
        ASSERT_TRUE(button->enabled) << static_cast<int>(button->id);
        router_.RouteEvent(button->id);
    }
    // Replaces a field's text as a user would.
    void Type(FakeField* field, const std::string& text) { field->SetText(text); }
    // "Instruction" then "Initial Configuration" with whatever the fields hold.
    void Configure() {
        Click(c().Button10);
        Click(c().Button1);
    }
    // The enabled state of Button1 .. Button10, as a string of 0 and 1.
    std::string ButtonStates() const;
    // Movie frames (Timer1 ticks) until `done`, a box, the timer stopped or `limit` ticks.
    void TickMovie(const std::function<bool()>& done, int limit = 5000);
    // Sweep points (Timer2 ticks) until Series1 holds `points` (or as above).
    void TickSweep(int points, int limit = 5000);
    // One tick of each timer that is on, as the face would deliver it now (also while a
    // box is open: the router must drop it then).
    void TickOnce() {
        if (d_.Timer1.active) {
            router_.RouteTick(ControlId::Timer1);
        }
        if (d_.Timer2.active) {
            router_.RouteTick(ControlId::Timer2);
        }
    }
    bool ViewIsWhite() const { return !d_.image1.drawn; }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The decimal separator of the face's language setting.
    void SetDecimalSeparator(char separator) { controls_.DecimalSeparator = separator; }

    // The lab's one system, which the handlers work on.
    SimulationState State;
    Design d_;
    std::vector<Box>& boxes = d_.Form1.boxes;
    std::function<void()>& onBox = d_.Form1.onBox;

  private:
    void Wire();
    // Points every control of `set` at the design's.
    template <class Set> void PointAt(Set& set);

    View view_{};
    Controls controls_;
    Handlers handlers_{controls_, State};
    EventRouter router_{handlers_, controls_};
    Exports exports_{controls_, handlers_};
    std::string folder_;
};
