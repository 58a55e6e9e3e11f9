// Any text through ljlab-run's state-file loader: refused with its own error, or loaded
// into a state that keeps every promise of the format.
#include "engine/ArithmeticFault.h"
#include "engine/SimulationState.h"
#include "formats/StateFile.h"
#include "formats/UsageError.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    SimulationState s;
    try {
        LoadStateText(s, text, "fuzz");
    } catch (const UsageError&) {
        return 0;
    } catch (const ArithmeticFault&) {
        return 0;
    }
    if (s.ParticleCount < 1 || s.ParticleCount > MaxToolParticles || s.BoxWidth < 1 ||
        s.BoxHeight < 1 || !std::isfinite(s.InitialEnergy)) {
        std::abort();
    }
    for (int k = 1; k <= s.ParticleCount; ++k) {
        if (!(s.X[k] >= 0 && s.X[k] <= s.BoxWidth && s.Y[k] >= 0 && s.Y[k] <= s.BoxHeight)) {
            std::abort();
        }
    }
    if (!UnloadableStateProblem(s).empty()) {
        std::abort(); // what was loaded saves and loads again
    }
    return 0;
}
