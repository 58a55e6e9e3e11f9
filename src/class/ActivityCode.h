#pragma once

#include <string>

// A short code for an activity, to type from a projector: six characters of an alphabet
// without look-alikes (no 0/O, 1/I/L), about 30 random bits.
std::string NewActivityCode();
