"""Two-dimensional Lennard-Jones fluids in a periodic box (see help(ljlab.System))."""

from ._ljlab import (
    ArithmeticFault,
    EnergyWarning,
    Interrupted,
    NotInEquilibriumWarning,
    System,
    __doc__,
    __version__,
)

__all__ = [
    "ArithmeticFault",
    "EnergyWarning",
    "Interrupted",
    "NotInEquilibriumWarning",
    "System",
    "to_ase",
]


def to_ase(system):
    """The system as an ase.Atoms, with the extended-XYZ conventions of ljlab-run's --dump.

    Argon atoms (the species name only: the units stay Lennard-Jones ones) of mass 1 at
    z = 0, velocities as momenta, a cell of Lx x Ly x 1, periodic in x and y but not z.
    """
    import ase
    import numpy as np

    n = system.particles
    positions = np.zeros((n, 3))
    positions[:, :2] = system.positions
    momenta = np.zeros((n, 3))
    momenta[:, :2] = system.velocities
    lx, ly = system.box
    return ase.Atoms(
        "Ar%d" % n if n > 1 else "Ar",
        positions=positions,
        momenta=momenta,
        masses=np.ones(n),
        cell=[lx, ly, 1],
        pbc=[True, True, False],
    )


System.to_ase = to_ase
System.to_ase.__doc__ = to_ase.__doc__
