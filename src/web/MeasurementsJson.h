#pragma once

#include "measure/MeasurementTable.h"
#include "measure/RunSamples.h"

#include <string>

// What the Measurements panel shows, as JSON for the page: the table's rows, the speed
// distribution (steps and the Maxwell-Boltzmann curve) and g(r) with the cut-off and
// hard-core marks, each chart with its explanation and its data table (the desktop's CSV).
std::string MeasurementsJson(const MeasuredRun& run, const RunSamples& samples, char separator);
