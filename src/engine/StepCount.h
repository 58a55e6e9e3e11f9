#pragma once

// total + steps for the movie's step counter, with a sum beyond the 32-bit range reported
// as an arithmetic fault instead of wrapping around.
int AddSteps(int total, int steps);
