#pragma once

#include "engine/ParticleArray.h"

// Follows the simulation state's particles across the periodic edges, to give the mean
// squared displacement that the wrapped positions hide: the crossings are the wraps the
// engine lists for each step.
struct SimulationState;

class Unwrapper {
  public:
    // The positions now are the run's reference; no edge crossed yet (the wraps the engine
    // listed before are forgotten).
    void Start(SimulationState& s);
    // After each time step (without one since the last call, it finds no crossing).
    void Step(SimulationState& s);
    // Mean over the particles of the squared displacement since Start, unwrapped.
    double MeanSquaredDisplacement(const SimulationState& s) const;
    // Edges crossed since Start, by all particles, either way.
    long long EdgeCrossings() const { return edgeCrossings_; }

  private:
    ParticleArray startX_, startY_, crossX_, crossY_;
    long long edgeCrossings_ = 0;
};
