/*
 * Sets up the window and answers its simpler controls: clearing, closing, the instructions and
 * edited inputs. Button2Click is the centre: the edits of the system's inputs call it, and so do
 * the run and sweep commands before they draw. The helpers below it show results and messages for
 * those commands.
 */
#include "control/ButtonStates.h"
#include "control/Handlers.h"
#include "control/InvalidInputMessages.h"
#include "engine/SimulationState.h"
#include "measure/Equilibrium.h"

#include <limits>
#include <stdexcept>

void Handlers::FormCreate(ControlId) {
    SetEnabled({c_.Button1, c_.Button2, c_.Button4, c_.Button5, c_.Button6, c_.Button7, c_.Button8,
                c_.Button9},
               false);
    c_.Memo1->Hide();
    c_.image1->FillWhite();
}

void Handlers::Button2Click(ControlId) {
    // FinishRun also clears, for each batch and frame. The buttons must then stay as the command
    // set them; otherwise only a new configuration is offered.
    if (!c_.Timer1->Active() && !busy_) {
        c_.Button1->SetEnabled(true);
        SetEnabled({c_.Button4, c_.Button7, c_.Button8, c_.Button5, c_.Button9}, false);
    }
    viewRect_ = {0, 0, c_.image1->SurfaceWidth(), c_.image1->SurfaceHeight()};
    // Only the picture goes. The system in state_ is untouched, which lets FinishRun clear first
    // and then draw from it.
    c_.image1->FillWhite();
}

void Handlers::Button3Click(ControlId) {
    c_.Form1->Close();
}

void Handlers::Button6Click(ControlId) {
    pressurePoints_.Clear(*c_.Series1);
    // the mechanical pressure of the same points goes with them
    mechanicalPoints_.Clear(*c_.MechanicalSeries);
    // With no points left there is no density for the ideal-gas line to use.
    pointsDensity_ = std::numeric_limits<double>::quiet_NaN();
    NotifyChanged();
}

void Handlers::Button10Click(ControlId) {
    if (c_.Memo1->Hidden()) {
        c_.Memo1->Show();
        // FormCreate leaves both disabled; hiding the memo again does not disable them.
        SetEnabled({c_.Button1, c_.Button2}, true);
    } else {
        c_.Memo1->Hide();
    }
}

void Handlers::Edit1Change(ControlId Sender) {
    Button2Click(Sender);
}
void Handlers::Edit2Change(ControlId Sender) {
    Button2Click(Sender);
}
void Handlers::Edit11Change(ControlId Sender) {
    Button2Click(Sender);
}
void Handlers::Edit13Change(ControlId Sender) {
    Button2Click(Sender);
}
void Handlers::Edit14Change(ControlId Sender) {
    Button2Click(Sender);
}

// A new run length leaves the configuration valid, so only the energy curves are emptied, not the
// view or the buttons.
void Handlers::Edit4Change(ControlId) {
    kineticTrace_.Clear(*c_.Series2);
    potentialTrace_.Clear(*c_.Series3);
}

// The chart is emptied so that its points all come from one step count.
void Handlers::Edit3Change(ControlId Sender) {
    Button6Click(Sender);
}

void Handlers::RefuseInput(TextField* field, const char* message, const std::string& detail) {
    const auto focus = [field] { field->FocusAndSelect(); };
    focus(); // the box hands the focus back to this field when it closes
    c_.Form1->ShowMessage(message, detail);
    focus();
}

void Handlers::ReportOutOfEquilibrium() {
    const SimulationState& s = state_;
    c_.Form1->ShowMessage(NotInEquilibriumMessage,
                          EquilibriumDetail(s.KineticSum, s.PotentialSum, s.InitialEnergy,
                                            s.InitialKinetic, c_.DecimalSeparator));
}

void Handlers::WriteResults(const std::array<std::string, 9>& texts, const std::string& note) {
    const auto fields = c_.Outputs();
    for (std::size_t k = 0; k < texts.size(); ++k) {
        // Recognised by the field itself, not by its place. The texts, however, are matched by
        // place, so Outputs() must list the fields in the order of the texts.
        const bool pressureField =
            fields[k] == c_.Edit7 || fields[k] == c_.Edit8 || fields[k] == c_.Edit15;
        fields[k]->ShowResult(texts[k], pressureField ? note : std::string());
    }
}

void Handlers::DrawToScale(bool toScale) {
    ParticleCanvas& view = *c_.image1;
    view.SetToScale(toScale);
    const SimulationState& s = state_;
    if (!view.HasDrawing() || s.ParticleCount <= 0) {
        return; // a blank view stays blank; the next drawing follows the setting
    }
    try {
        // The old picture is wiped first, or the particles in the former style would show beneath
        // the new ones.
        view.FillWhite();
        view.DrawParticles(s.X, s.Y, s.ParticleCount, s.BoxWidth, s.BoxHeight, s.ViewWidth,
                           s.ViewHeight);
    } catch (const std::runtime_error& fault) {
        c_.Form1->ShowError(fault.what(), std::string());
    }
}
