#include "control/ButtonStates.h"
#include "control/Handlers.h"
#include "control/InvalidInputMessages.h"
#include "engine/SimulationState.h"
#include "measure/Equilibrium.h"
#include "widgets/DrawParticles.h"
#include "widgets/Explanations.h"
#include "widgets/ParticleView.h"
#include "widgets/PointChart.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include <limits>
#include <stdexcept>

void Handlers::FormCreate(QObject*) {
    SetEnabled({c_.Button1, c_.Button2, c_.Button4, c_.Button5, c_.Button6, c_.Button7, c_.Button8,
                c_.Button9},
               false);
    c_.Memo1->hide();
    c_.image1->FillWhite();
}

void Handlers::Button2Click(QObject*) {
    if (!c_.Timer1->isActive() && !State.Busy) {
        c_.Button1->setEnabled(true);
        SetEnabled({c_.Button4, c_.Button7, c_.Button8, c_.Button5, c_.Button9}, false);
    }
    State.ViewRect = {0, 0, c_.image1->SurfaceWidth(), c_.image1->SurfaceHeight()};
    c_.image1->FillWhite();
}

void Handlers::Button3Click(QObject*) {
    c_.Form1->close();
}

void Handlers::Button6Click(QObject*) {
    c_.Series1->Clear();
    c_.MechanicalSeries->Clear(); // the mechanical pressure of the same points goes with them
    pointsDensity_ = std::numeric_limits<double>::quiet_NaN();
    NotifyChanged();
}

void Handlers::Button10Click(QObject*) {
    if (c_.Memo1->isHidden()) {
        c_.Memo1->show();
        SetEnabled({c_.Button1, c_.Button2}, true);
    } else {
        c_.Memo1->hide();
    }
}

void Handlers::Edit1Change(QObject* Sender) {
    Button2Click(Sender);
}
void Handlers::Edit2Change(QObject* Sender) {
    Button2Click(Sender);
}
void Handlers::Edit11Change(QObject* Sender) {
    Button2Click(Sender);
}
void Handlers::Edit13Change(QObject* Sender) {
    Button2Click(Sender);
}
void Handlers::Edit14Change(QObject* Sender) {
    Button2Click(Sender);
}

void Handlers::Edit4Change(QObject*) {
    c_.Series2->Clear();
    c_.Series3->Clear();
}

void Handlers::Edit3Change(QObject* Sender) {
    Button6Click(Sender);
}

void Handlers::RefuseInput(QLineEdit* field, const char* message, const std::string& detail) {
    const auto focus = [field] {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    };
    focus(); // the box hands the focus back to this field when it closes
    c_.ShowDetailedMessage(QString::fromLatin1(message), QString::fromStdString(detail));
    focus();
}

void Handlers::ReportOutOfEquilibrium() {
    const SimulationState& s = State;
    c_.ShowDetailedMessage(
        QString::fromLatin1(NotInEquilibriumMessage),
        QString::fromStdString(EquilibriumDetail(s.KineticSum, s.PotentialSum, s.InitialEnergy,
                                                 s.InitialKinetic, c_.DecimalSeparator)));
}

void Handlers::WriteResults(const std::array<std::string, 9>& texts, const std::string& note) {
    QLineEdit* const fields[] = {c_.Edit12, c_.Edit5,  c_.Edit6,  c_.Edit7, c_.Edit8,
                                 c_.Edit9,  c_.Edit10, c_.Edit15, c_.Edit16};
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const bool pressureField =
            fields[k] == c_.Edit7 || fields[k] == c_.Edit8 || fields[k] == c_.Edit15;
        ShowOutputText(fields[k], QString::fromStdString(texts[k]),
                       pressureField ? QString::fromStdString(note) : QString());
    }
}

void Handlers::DrawToScale(bool toScale) {
    ParticleView& view = *c_.image1;
    view.SetToScale(toScale);
    const SimulationState& s = State;
    if (!view.HasDrawing() || s.ParticleCount <= 0) {
        return; // a blank view stays blank; the next drawing follows the setting
    }
    try {
        view.FillWhite();
        DrawParticles(view, s.X, s.Y, s.ParticleCount, s.BoxWidth, s.BoxHeight, s.ViewWidth,
                      s.ViewHeight);
    } catch (const std::runtime_error& fault) {
        c_.ShowError(QString::fromUtf8(fault.what()));
    }
}
