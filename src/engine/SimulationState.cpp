#include "engine/SimulationState.h"

#include <stdexcept>
#include <string>

SimulationState State;

void RequireCountWithinCapacity(int particleCount) {
    if (particleCount > MaxParticles) {
        throw std::out_of_range("particle count " + std::to_string(particleCount) +
                                " exceeds the capacity of " + std::to_string(MaxParticles));
    }
}
