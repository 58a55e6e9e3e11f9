#pragma once

#include "measure/Distributions.h"
#include "measure/MeasurementTable.h"

#include <string>
#include <utility>
#include <vector>

// What the Measurements charts draw, the same in every face: the speed histogram as steps,
// the Maxwell-Boltzmann curve at the run's temperature, g(r) at the bins' centres, and
// the explanation of each chart with this run's figures.
using CurvePoints = std::vector<std::pair<double, double>>;

// The temperature the curve is drawn at: the run's, or the fresh configuration's kinetic
// energy per particle.
double CurveTemperature(const MeasuredRun& run);
// Two points per bin (its left and right edge at its density), so that a line draws steps.
CurvePoints SpeedSteps(const Histogram& speeds);
// f(v) at 121 speeds from 0 to the histogram's end, at the run's temperature (or the fresh
// configuration's kinetic energy per particle); empty without a temperature.
CurvePoints MaxwellCurve(const MeasuredRun& run, const Histogram& speeds);
// g(r) at each bin's centre.
CurvePoints PairLine(const MeasuredRun& run, const Histogram& distances);
// A vertical mark at r from 0 to the top of g(r) (at least 1); empty when r lies outside.
CurvePoints PairMark(const CurvePoints& pairs, const Histogram& distances, double r);

std::string SpeedChartNote(const Histogram& speeds, char separator);
std::string PairChartNote(const Histogram& distances, char separator);
