#include "LabFixture.h"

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
    Field(d.Edit1, "Density", "0.05", focus);
    Field(d.Edit2, "# of Particles", "50", focus);
    Field(d.Edit14, "Radius of Particles", "0.9", focus);
    Field(d.Edit13, "Time Interval", "0.002", focus);
    Field(d.Edit4, "# of Time Intervals", "10", focus);
    Field(d.Edit11, "Max. Velocity", "5", focus);
    Field(d.Edit3, "TimeToEquilibrium", "500", focus);
    const std::pair<FakeField*, const char*> outputs[] = {
        {&d.Edit12, "Total Time"}, {&d.Edit5, "Temperature"}, {&d.Edit6, "Energy"},
        {&d.Edit7, "Pflux"},       {&d.Edit8, "Pvirial"},     {&d.Edit9, "R2(t-tm)"},
        {&d.Edit10, "Z"},          {&d.Edit15, "P/nT-1"},     {&d.Edit16, "Virial/2T"}};
    for (const auto& [field, caption] : outputs) {
        Field(*field, caption, " ", focus);
    }
    const std::pair<FakeField*, ControlId> inputs[] = {
        {&d.Edit1, ControlId::Edit1},   {&d.Edit2, ControlId::Edit2},
        {&d.Edit11, ControlId::Edit11}, {&d.Edit13, ControlId::Edit13},
        {&d.Edit14, ControlId::Edit14}, {&d.Edit4, ControlId::Edit4},
        {&d.Edit3, ControlId::Edit3}};
    for (const auto& [field, id] : inputs) {
        field->changed = [this, id = id] { router_.RouteEvent(id); };
    }
    const std::pair<FakeButton*, ControlId> buttons[] = {
        {&d.Button1, ControlId::Button1}, {&d.Button2, ControlId::Button2},
        {&d.Button3, ControlId::Button3}, {&d.Button4, ControlId::Button4},
        {&d.Button5, ControlId::Button5}, {&d.Button6, ControlId::Button6},
        {&d.Button7, ControlId::Button7}, {&d.Button8, ControlId::Button8},
        {&d.Button9, ControlId::Button9}, {&d.Button10, ControlId::Button10}};
    for (const auto& [button, id] : buttons) {
        button->id = id;
    }
    PointAt(view_);
    PointAt(controls_);
}

template <class Set> void LabTest::PointAt(Set& set) {
    Design& d = d_;
    set.Form1 = &d.Form1;
    set.Edit1 = &d.Edit1;
    set.Edit2 = &d.Edit2;
    set.Edit3 = &d.Edit3;
    set.Edit4 = &d.Edit4;
    set.Edit11 = &d.Edit11;
    set.Edit13 = &d.Edit13;
    set.Edit14 = &d.Edit14;
    set.Edit12 = &d.Edit12;
    set.Edit5 = &d.Edit5;
    set.Edit6 = &d.Edit6;
    set.Edit7 = &d.Edit7;
    set.Edit8 = &d.Edit8;
    set.Edit9 = &d.Edit9;
    set.Edit10 = &d.Edit10;
    set.Edit15 = &d.Edit15;
    set.Edit16 = &d.Edit16;
    set.Button1 = &d.Button1;
    set.Button2 = &d.Button2;
    set.Button3 = &d.Button3;
    set.Button4 = &d.Button4;
    set.Button5 = &d.Button5;
    set.Button6 = &d.Button6;
    set.Button7 = &d.Button7;
    set.Button8 = &d.Button8;
    set.Button9 = &d.Button9;
    set.Button10 = &d.Button10;
    set.Memo1 = &d.Memo1;
    set.image1 = &d.image1;
    set.Series1 = &d.Series1;
    set.Series2 = &d.Series2;
    set.Series3 = &d.Series3;
    set.MechanicalSeries = &d.MechanicalSeries;
    set.Timer1 = &d.Timer1;
    set.Timer2 = &d.Timer2;
}

std::string LabTest::ButtonStates() const {
    std::string s;
    for (const FakeButton* b : {&d_.Button1, &d_.Button2, &d_.Button3, &d_.Button4, &d_.Button5,
                                &d_.Button6, &d_.Button7, &d_.Button8, &d_.Button9, &d_.Button10}) {
        s += b->enabled ? '1' : '0';
    }
    return s;
}

void LabTest::TickMovie(const std::function<bool()>& done, int limit) {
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
