"""Two-dimensional Lennard-Jones fluids in a periodic box."""

import os
from typing import Any, Callable, Optional, Sequence, Union

import numpy as np
import numpy.typing as npt

__version__: str

Record = dict[str, Union[int, float, bool, str, None]]
PathLike = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]
Callback = Callable[["System", dict[str, Union[int, float]]], Any]

class ArithmeticFault(ArithmeticError):
    records: list[Record]
    step: int

class Interrupted(KeyboardInterrupt):
    records: list[Record]
    step: int

class NotInEquilibriumWarning(UserWarning): ...
class EnergyWarning(UserWarning): ...

class System:
    def __init__(
        self,
        particles: int = 50,
        density: float = 0.05,
        radius: float = 0.9,
        time_step: float = 0.002,
        max_velocity: float = 5.0,
        seed: Optional[int] = None,
        threads: int = 1,
    ) -> None: ...
    @staticmethod
    def load_state(path: PathLike, threads: int = 1) -> "System": ...
    def run(
        self,
        steps: int,
        runs: int = 1,
        *,
        temperature: Optional[float] = None,
        equilibrate: Optional[int] = None,
        every: int = 0,
        callback: Optional[Callback] = None,
        progress: Optional[bool] = None,
        samples: bool = False,
    ) -> list[Record]: ...
    def sweep(
        self,
        points: int = 20,
        equilibrate: int = 500,
        *,
        repeat: int = 1,
        velocity_bounds: Optional[Sequence[float]] = None,
        temperatures: Optional[Sequence[float]] = None,
        keep_going: bool = False,
        every: int = 0,
        callback: Optional[Callback] = None,
        progress: Optional[bool] = None,
        samples: bool = False,
    ) -> list[Record]: ...
    @property
    def positions(self) -> npt.NDArray[np.float64]: ...
    @property
    def velocities(self) -> npt.NDArray[np.float64]: ...
    @property
    def accelerations(self) -> npt.NDArray[np.float64]: ...
    @property
    def box(self) -> tuple[int, int]: ...
    @property
    def time(self) -> float: ...
    @property
    def step(self) -> int: ...
    @property
    def particles(self) -> int: ...
    @property
    def density(self) -> float: ...
    @property
    def actual_density(self) -> float: ...
    @property
    def radius(self) -> float: ...
    @property
    def time_step(self) -> float: ...
    @property
    def max_velocity(self) -> float: ...
    @property
    def seed(self) -> Optional[int]: ...
    @property
    def initial_energy(self) -> float: ...
    threads: int
    def speeds(self) -> dict[str, npt.NDArray[np.float64]]: ...
    def pair_distribution(self) -> dict[str, npt.NDArray[np.float64]]: ...
    def save_state(self, path: PathLike) -> None: ...
    def write_lammps(
        self, data: PathLike, script: Optional[PathLike] = None, steps: int = 1000
    ) -> None: ...
    def to_ase(self) -> Any: ...

def to_ase(system: System) -> Any: ...
