#include "control/ButtonStates.h"
#include "control/Handlers.h"
#include "control/InvalidInputMessages.h"
#include "engine/ArithmeticFault.h"
#include "engine/BoxGeometry.h"
#include "engine/InitialConfiguration.h"
#include "engine/SimulationState.h"
#include "measure/NumberParse.h"
#include "ui/BallPicture.h"
#include "ui/DrawParticles.h"
#include "ui/ParticleView.h"
#include "ui/PointChart.h"

#include <QLineEdit>

#include <optional>

namespace {

struct ConfigurationInputs {
    int ParticleCount;
    Real Density, ParticleRadius, MaxVelocity, TimeStep;
};

std::optional<double> PositiveDecimal(const QLineEdit* field, char separator) {
    const std::optional<double> value = ParseDecimalNumber(field->text().toStdString(), separator);
    if (value && *value > 0) {
        return value;
    }
    return std::nullopt;
}

} // namespace

// Reads and checks all five inputs before anything is stored, so that a refused command
// leaves the state exactly as it was.
void Handlers::Button1Click(QObject*) {
    const std::optional<std::int32_t> count = ParseWholeNumber(c_.Edit2->text().toStdString());
    if (count && *count > MaxParticles) {
        c_.ShowMessage(TooManyParticlesMessage);
        return;
    }
    const std::optional<double> density = PositiveDecimal(c_.Edit1, c_.DecimalSeparator);
    const std::optional<double> radius = PositiveDecimal(c_.Edit14, c_.DecimalSeparator);
    const std::optional<double> vmax = PositiveDecimal(c_.Edit11, c_.DecimalSeparator);
    const std::optional<double> dt = PositiveDecimal(c_.Edit13, c_.DecimalSeparator);
    if (!count || *count <= 0 || !density || !radius || !vmax || !dt) {
        c_.ShowMessage(AllInputsPositiveMessage);
        return;
    }

    SimulationState& s = State;
    s.MovieStepTotal = 0;
    s.ParticleCount = *count;
    s.Density = *density;
    s.ParticleRadius = *radius;
    s.MaxVelocity = *vmax;
    s.TimeStep = *dt;
    s.TimeStepSquared = s.TimeStep * s.TimeStep;
    s.ViewWidth = c_.image1->width();
    s.ViewHeight = c_.image1->height();
    try {
        ComputeBoxGeometry(s.ParticleCount, s.Density, s.ViewWidth, s.ViewHeight, s.RowCount,
                           s.BoxWidth, s.BoxHeight);
        InitialConfiguration(s.X, s.Y, s.VX, s.VY, s.ParticleCount, s.BoxWidth, s.BoxHeight,
                             s.RowCount, s.MaxVelocity, s.InitialPotential, s.InitialKinetic,
                             s.InitialEnergy);
        DrawParticles(*c_.image1, s.X, s.Y, s.ParticleCount, s.BoxWidth, s.BoxHeight, s.ViewWidth,
                      s.ViewHeight);
    } catch (const ArithmeticFault& fault) {
        c_.ShowError(QString::fromUtf8(fault.what()));
        return;
    } catch (const PictureError& error) {
        c_.ShowError(QString::fromUtf8(error.what()));
        return;
    }
    c_.Series2->Clear();
    c_.Series3->Clear();
    SetEnabled({c_.Button4, c_.Button5, c_.Button6, c_.Button7, c_.Button8, c_.Button9}, true);
    c_.Button1->setEnabled(false);
}
