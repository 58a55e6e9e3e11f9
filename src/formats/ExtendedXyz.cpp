/*
 * Builds a frame's text in memory and hands it to the output file in one write.
 */
#include "formats/ExtendedXyz.h"

#include "engine/SimulationState.h"
#include "measure/FullPrecision.h"

void XyzDump::Frame(const SimulationState& s, long long step) {
    std::string text = std::to_string(s.ParticleCount) + "\n";
    // Lattice holds three box vectors in a row: (width, 0, 0), (0, height, 0) and (0, 0, 1). Only
    // the two in-plane directions are periodic.
    text += "Lattice=\"" + std::to_string(s.BoxWidth) + " 0 0 0 " + std::to_string(s.BoxHeight) +
            " 0 0 0 1\" Properties=species:S:1:pos:R:3:momenta:R:3:masses:R:1 pbc=\"T T F\" Time=" +
            FullPrecision(s.Time) + " Step=" + std::to_string(step) + "\n";
    for (int k = 1; k <= s.ParticleCount; ++k) {
        // The zeros fill the z position and z momentum that the R:3 columns require.
        text += "Ar " + FullPrecision(s.X[k]) + " " + FullPrecision(s.Y[k]) + " 0 " +
                FullPrecision(s.VX[k]) + " " + FullPrecision(s.VY[k]) + " 0 1\n";
    }
    file_.Write(text);
}
