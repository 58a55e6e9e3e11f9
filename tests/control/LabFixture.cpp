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
    State = SimulationState{};
    SeedRandom(1);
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
    const auto change = [this](FakeField& field, ControlId id, EventRouter::HandlerMethod h) {
        field.changed = [this, id, h] { router_.RouteEvent(id, h); };
    };
    change(d.Edit1, ControlId::Edit1, &Handlers::Edit1Change);
    change(d.Edit2, ControlId::Edit2, &Handlers::Edit2Change);
    change(d.Edit11, ControlId::Edit11, &Handlers::Edit11Change);
    change(d.Edit13, ControlId::Edit13, &Handlers::Edit13Change);
    change(d.Edit14, ControlId::Edit14, &Handlers::Edit14Change);
    change(d.Edit4, ControlId::Edit4, &Handlers::Edit4Change);
    change(d.Edit3, ControlId::Edit3, &Handlers::Edit3Change);
    const std::tuple<FakeButton*, ControlId, EventRouter::HandlerMethod> buttons[] = {
        {&d.Button1, ControlId::Button1, &Handlers::Button1Click},
        {&d.Button2, ControlId::Button2, &Handlers::Button2Click},
        {&d.Button3, ControlId::Button3, &Handlers::Button3Click},
        {&d.Button4, ControlId::Button4, &Handlers::Button4Click},
        {&d.Button5, ControlId::Button5, &Handlers::Button5Click},
        {&d.Button6, ControlId::Button6, &Handlers::Button6Click},
        {&d.Button7, ControlId::Button7, &Handlers::Button7Click},
        {&d.Button8, ControlId::Button8, &Handlers::Button8Click},
        {&d.Button9, ControlId::Button9, &Handlers::Button9Click},
        {&d.Button10, ControlId::Button10, &Handlers::Button10Click}};
    for (const auto& [button, id, handler] : buttons) {
        button->id = id;
        button->handler = handler;
    }
    view_ = {&d.Edit1,   &d.Edit2,    &d.Edit3,   &d.Edit4,
             &d.Edit11,  &d.Edit13,   &d.Edit14,  &d.Edit12,
             &d.Edit5,   &d.Edit6,    &d.Edit7,   &d.Edit8,
             &d.Edit9,   &d.Edit10,   &d.Edit15,  &d.Edit16,
             &d.Button1, &d.Button2,  &d.Button3, &d.Button4,
             &d.Button5, &d.Button6,  &d.Button7, &d.Button8,
             &d.Button9, &d.Button10, &d.Memo1,   &d.image1,
             &d.Series1, &d.Series2,  &d.Series3, &d.MechanicalSeries,
             &d.Timer1,  &d.Timer2};
    controls_ = {&d.Form1,   &d.Edit1,   &d.Edit2,
                 &d.Edit3,   &d.Edit4,   &d.Edit11,
                 &d.Edit13,  &d.Edit14,  &d.Edit12,
                 &d.Edit5,   &d.Edit6,   &d.Edit7,
                 &d.Edit8,   &d.Edit9,   &d.Edit10,
                 &d.Edit15,  &d.Edit16,  &d.Button1,
                 &d.Button2, &d.Button3, &d.Button4,
                 &d.Button5, &d.Button6, &d.Button7,
                 &d.Button8, &d.Button9, &d.Button10,
                 &d.Memo1,   &d.image1,  &d.Series1,
                 &d.Series2, &d.Series3, &d.MechanicalSeries,
                 &d.Timer1,  &d.Timer2,  '.'};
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
        router_.RouteTick(ControlId::Timer1, &Handlers::Button4Click);
    }
}

void LabTest::TickSweep(int points, int limit) {
    for (int k = 0; k < limit && d_.Timer2.active && d_.Series1.Count() < points && boxes.empty();
         ++k) {
        router_.RouteTick(ControlId::Timer2, &Handlers::Button5Click);
    }
}
