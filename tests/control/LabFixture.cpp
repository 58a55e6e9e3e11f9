/*
 * Builds the lab around fake controls and delivers timer ticks by hand, so tests need neither a
 * window nor real waiting. SetUp seeds the generator, makes the test's folder and wires the
 * controls; FormCreate comes last, because the handlers work through the pointers Wire sets.
 */
#include "LabFixture.h"

#include "design/DesignTable.h"

#include <cstdlib>

namespace {

void Field(FakeField& field, std::string caption, std::string text, const FakeField** focus) {
    field.caption = std::move(caption);
    field.text = std::move(text);
    field.focus = focus;
}

} // namespace

void LabTest::SetUp() {
    State.Random.Seed(1);
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    // mkdtemp replaces the XXXXXX in place, so folder_ is taken from `pattern` after the call.
    std::string pattern = (base / "ljlab-control-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    d_.Form1.documents = folder_ + "/Documents";
    std::filesystem::create_directory(d_.Form1.documents);
    d_.Form1.router = &router_;
    Wire();
    handlers_.FormCreate(ControlId::Form1);
}

void LabTest::Wire() {
    Design& d = d_;
    const FakeField** focus = &d.focus;
    for (const FieldDesign& f : DesignFields) {
        // A std::map does not move its elements when it grows, so the pointers PointAt hands out
        // stay valid.
        FakeField& field = d.fields[f.name];
        Field(field, f.caption, f.text, focus);
        // Input fields route an event when they change; output fields raise none.
        if (!f.Output()) {
            field.changed = [this, id = f.id] { router_.RouteEvent(id); };
        }
    }
    for (const ButtonDesign& b : DesignButtons) {
        d.buttons[b.name].id = b.id;
    }
    PointAt(view_);
    PointAt(controls_);
}

// Used for both view_ and controls_, so tests and handlers touch the same fakes.
template <class Set> void LabTest::PointAt(Set& set) {
    Design& d = d_;
    set.Form1 = &d.Form1;
    for (auto& [name, field] : d.fields) {
        set.FieldNamed(name) = &field;
    }
    for (auto& [name, button] : d.buttons) {
        set.ButtonNamed(name) = &button;
    }
    set.Memo1 = &d.Memo1;
    set.image1 = &d.image1;
    set.Series1 = &d.Series1;
    set.Series2 = &d.Series2;
    set.Series3 = &d.Series3;
    set.MechanicalSeries = &d.MechanicalSeries;
    set.Timer1 = &d.Timer1;
    set.Timer2 = &d.Timer2;
}

// Button1 is the leftmost digit: "0111111111" means it alone is disabled.
std::string LabTest::ButtonStates() const {
    std::string s;
    for (int k = 1; k <= 10; ++k) {
        s += d_.buttons.at("Button" + std::to_string(k)).enabled ? '1' : '0';
    }
    return s;
}

void LabTest::TickMovie(const std::function<bool()>& done, int limit) {
    // Conditions are checked before each tick, so none is sent if done() already holds.
    for (int k = 0; k < limit && d_.Timer1.active && !done() && boxes.empty(); ++k) {
        router_.RouteTick(ControlId::Timer1);
    }
}

void LabTest::TickSweep(int points, int limit) {
    for (int k = 0; k < limit && d_.Timer2.active && d_.Series1.Count() < points && boxes.empty();
         ++k) {
        router_.RouteTick(ControlId::Timer2);
    }
}
