#include "measure/Results.h"

#include "engine/SimulationState.h"
#include "measure/NumberFormat.h"

ResultTexts ShowResults(int ParticleCount, int StepCount, Real& VirialSum, Real BoxWidth,
                        Real BoxHeight, Real Time, Real& KineticSum, Real& PotentialSum,
                        const Real& FluxX, const Real& FluxY, Real& SumDisplacementSq,
                        Real& SumVelocityCorrelation, Real& PressureFlux, Real& PressureVirial,
                        Real& EnergyPerParticle, Real& Temperature, char decimalSeparator) {
    const Real N = ParticleCount;
    const Real S = StepCount;
    const Real Lx = BoxWidth;
    const Real Ly = BoxHeight;
    KineticSum = KineticSum / S;
    PotentialSum = PotentialSum / S;
    EnergyPerParticle = (KineticSum + PotentialSum) / N;
    Temperature = KineticSum / N;
    PressureFlux = (FluxX / (2 * Lx) + FluxY / (2 * Ly)) / (State.TimeStep * S);
    PressureVirial = KineticSum / (Lx * Ly) + 0.5 * VirialSum / (Lx * Ly * S);
    SumDisplacementSq = SumDisplacementSq / N;
    SumVelocityCorrelation = SumVelocityCorrelation / N;
    VirialSum = VirialSum / (S * N);
    const Real compressibilityRatio =
        (PressureFlux + PressureVirial) / (2 * State.Density * Temperature) - 1;
    const Real virialRatio = VirialSum / (2 * Temperature);

    const char sep = decimalSeparator;
    return {FormatGeneral4(Time, sep),
            FormatGeneral4(Temperature, sep),
            FormatGeneral4(EnergyPerParticle, sep),
            FormatGeneral4(PressureFlux, sep),
            FormatGeneral4(PressureVirial, sep),
            FormatGeneral4(SumDisplacementSq, sep),
            FormatGeneral4(SumVelocityCorrelation, sep),
            FormatGeneral4(compressibilityRatio, sep),
            FormatGeneral4(virialRatio, sep)};
}
