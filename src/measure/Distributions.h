#pragma once

#include "engine/ParticleArray.h"

#include <string>
#include <vector>

// A histogram of non-negative values in equal bins over [0, high). Every value counts in
// `total`, those at or beyond `high` in `beyond` only, so that a density stays a density.
// Weights instead of counts let the movie's older frames fade.
struct Histogram {
    double high = 0;
    std::vector<double> counts;
    double beyond = 0;
    double total = 0;   // weight of every value added
    double samples = 0; // weight of the snapshots the values came from

    void Reset(double upper, int bins);
    double BinWidth() const {
        return counts.empty() ? 0 : high / static_cast<double>(counts.size());
    }
    void Add(double value, double weight = 1);
    // Multiplies every weight by `factor` (0 to 1).
    void Fade(double factor);
};

// Adds the speeds |v| of particles 1..N as one snapshot.
void AddSpeeds(Histogram& h, const ParticleArray& VX, const ParticleArray& VY, int N);

// Adds the minimum-image distances of every pair of particles 1..N in a periodic box of
// Lx x Ly as one snapshot (the histogram should end at half the shorter side at most). A
// large system whose box holds at least three ranges a side is sorted into cells first,
// which gives the same counts in linear time.
void AddPairDistances(Histogram& h, const ParticleArray& X, const ParticleArray& Y, int N,
                      double Lx, double Ly);

// The probability density of each bin: its weight over the total weight and the bin width.
std::vector<double> DensityPerBin(const Histogram& h);

// The pair distribution g(r) of each bin: its pairs over those an ideal gas of N particles
// in the area would put in the bin's ring, N(N-1)/2 * ring area / area per snapshot.
std::vector<double> PairDistribution(const Histogram& h, int N, double area);

// The histograms as CSV lines (numbers exact, '.' as separator), each line beginning with
// `lead` (e.g. "3," for a run column) when given: the header names the columns.
inline constexpr const char* SpeedTableHeader =
    "speed_low,speed_high,density,maxwell_boltzmann_at_centre";
inline constexpr const char* PairTableHeader = "r_low,r_high,g";
std::string SpeedTableRows(const Histogram& speeds, double T, const std::string& lead = {});
std::string PairTableRows(const Histogram& distances, int N, double area,
                          const std::string& lead = {});

// The two-dimensional Maxwell-Boltzmann speed density at temperature T (k_B = m = 1):
// f(v) = (v/T) exp(-v^2 / 2T).
double MaxwellBoltzmann2D(double v, double T);
