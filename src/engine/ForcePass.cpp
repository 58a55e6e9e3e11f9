#include "engine/ForcePass.h"

#include "engine/PairModel.h"

#include <cmath>
#include <utility>

void ComputeAccelerations(const ParticleArray& X, const ParticleArray& Y, ParticleArray& AX,
                          ParticleArray& AY, ParticleArray& VX, ParticleArray& VY,
                          int ParticleCount, int BoxWidth, int BoxHeight, Real ParticleRadius,
                          Real& PotentialSum) {
    RequireCountWithinCapacity(ParticleCount);
    const int N = ParticleCount;
    for (int k = 1; k <= N; ++k) {
        AX[k] = 0;
        AY[k] = 0;
    }
    for (int i = 1; i <= N - 1; ++i) {
        for (int j = i + 1; j <= N; ++j) {
            Real dx = X[i] - X[j];
            Real dy = Y[i] - Y[j];
            MinimumImage(dx, dy, BoxWidth, BoxHeight);
            const Real r = std::sqrt(dx * dx + dy * dy);
            if (r < ParticleRadius) {
                const Real s = (VX[i] - VX[j]) * dx + (VY[i] - VY[j]) * dy;
                if (s < 0) {
                    std::swap(VX[i], VX[j]);
                    std::swap(VY[i], VY[j]);
                    continue;
                }
            }
            if (r < CutOffDistance) {
                Real f = 0;
                Real u = 0;
                PairForce(r, f, u);
                AX[i] += f * dx;
                AY[i] += f * dy;
                AX[j] -= f * dx;
                AY[j] -= f * dy;
                PotentialSum += u;
            }
        }
    }
}
