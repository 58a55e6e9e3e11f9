#pragma once

#include "engine/ParticleArray.h"

// Follows the simulation state's particles across the periodic edges, to give the mean
// squared displacement that the wrapped positions hide. Where the engine lists the particles
// its step moved back into the box, those are the crossings; elsewhere a particle that moved
// by more than half a box side in one step is taken to have crossed the edge.
class Unwrapper {
  public:
    // The positions now are the run's reference; no edge crossed yet.
    void Start();
    // After each time step.
    void Step();
    // Mean over the particles of the squared displacement since Start, unwrapped.
    double MeanSquaredDisplacement() const;
    // Edges crossed since Start, by all particles, either way.
    long long EdgeCrossings() const { return edgeCrossings_; }

  private:
    ParticleArray lastX_, lastY_, startX_, startY_, crossX_, crossY_;
    long long edgeCrossings_ = 0;
    bool lastKept_ = true; // lastX_ and lastY_ hold the positions after the last step
};
