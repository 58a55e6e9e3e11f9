#pragma once

#include "engine/Real.h"

// Velocity Verlet's two moves, written once for every path of the step (the window's, the
// large system's and the force passes that kick each particle as soon as its acceleration is
// complete): the drift of a position over a time step dt (dt2 = dt^2) and the half-kick of a
// velocity by half a step of its acceleration.
inline Real Drifted(Real x, Real v, Real a, Real dt, Real dt2) {
    return x + v * dt + 0.5 * a * dt2;
}
inline Real HalfKicked(Real v, Real a, Real dt) {
    return v + 0.5 * a * dt;
}

// A particle's kinetic energy and its virial term, as the step sums them.
inline Real KineticTerm(Real vx, Real vy) {
    return 0.5 * (vx * vx + vy * vy);
}
inline Real VirialTerm(Real x, Real y, Real ax, Real ay) {
    return x * ax + y * ay;
}

// The second half-kick of one particle whose acceleration is complete, its kinetic energy and
// virial term added to the given sums.
inline void SecondHalfKick(Real& vx, Real& vy, Real x, Real y, Real ax, Real ay, Real dt,
                           Real& kinetic, Real& virial) {
    // Through locals: a store to vy must not make the compiler read vx again.
    const Real kickedX = HalfKicked(vx, ax, dt), kickedY = HalfKicked(vy, ay, dt);
    vx = kickedX;
    vy = kickedY;
    kinetic += KineticTerm(kickedX, kickedY);
    virial += VirialTerm(x, y, ax, ay);
}

// The box a drift keeps its particles in and the time step it takes.
struct DriftStep {
    int BoxWidth;
    int BoxHeight;
    Real dt;
    Real dt2;
};

// Drifts n particles (element k at [k]), leaving the wrap into the box to the caller; tells
// whether any left the box. In vector registers.
bool DriftParticles(Real* x, Real* y, const Real* vx, const Real* vy, const Real* ax,
                    const Real* ay, int n, const DriftStep& step);

// The same, and with a neighbour list's positions at its build (bx, by, single precision):
// sets `far` when any particle is now limit2 or more (squared, folded to the nearest image)
// from its.
bool DriftParticlesNear(Real* x, Real* y, const Real* vx, const Real* vy, const Real* ax,
                        const Real* ay, const float* bx, const float* by, Real limit2, int n,
                        const DriftStep& step, bool& far);

// Half a time step of the accelerations added to n velocities, in vector registers.
void HalfKickParticles(Real* vx, Real* vy, const Real* ax, const Real* ay, int n, Real dt);
