/*
 * Builds the text that the state file reader takes back: a title, the inputs as "# key value"
 * comments, the header, then a row per particle. The rows have six columns, so loading them keeps
 * these accelerations and needs no force pass.
 */
#include "formats/StateText.h"

#include "engine/SimulationState.h"
#include "measure/FullPrecision.h"

std::string StateFileText(const SimulationState& s, const std::string& program) {
    std::string text = "# ";
    text.append(program).append(" state file\n");
    text += "# density " + FullPrecision(s.Density) + "\n";
    text += "# radius " + FullPrecision(s.ParticleRadius) + "\n";
    text += "# time_step " + FullPrecision(s.TimeStep) + "\n";
    text += "# max_velocity " + FullPrecision(s.MaxVelocity) + "\n";
    text += "# time " + FullPrecision(s.Time) + "\n";
    // A view with a side of zero is left out, as the reader would ignore it.
    if (s.ViewWidth > 0 && s.ViewHeight > 0) {
        text += "# view " + std::to_string(s.ViewWidth) + "x" + std::to_string(s.ViewHeight) + "\n";
    }
    text += std::to_string(s.ParticleCount) + " " + std::to_string(s.BoxWidth) + " " +
            std::to_string(s.BoxHeight) + "\n";
    for (int k = 1; k <= s.ParticleCount; ++k) {
        text += FullPrecision(s.X[k]) + " " + FullPrecision(s.Y[k]) + " " + FullPrecision(s.VX[k]) +
                " " + FullPrecision(s.VY[k]) + " " + FullPrecision(s.AX[k]) + " " +
                FullPrecision(s.AY[k]) + "\n";
    }
    return text;
}
