#pragma once

// Every physical quantity of the simulation, in reduced units.
using Real = double;
