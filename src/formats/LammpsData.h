#pragma once

#include <string>

// The simulation state's particles as a LAMMPS data file (atom_style atomic): the 2D box
// with z from -0.5 to 0.5, one atom type of mass 1, Atoms and Velocities sections, every
// number in the fewest digits that read back exactly.
std::string LammpsDataText();
