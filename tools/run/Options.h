#pragma once

#include "design/DesignTable.h"
#include "engine/System.h"
#include "formats/UsageError.h"
#include "lab/PlanDefaults.h"
#include "lab/SystemSetUp.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The tool's two commands.
enum class Command { Run, Sweep };
// "run" or "sweep", as typed.
const char* CommandName(Command command);

struct JobOptions {
    Command command = Command::Run;
    SystemInputs inputs = DesignInputs();
    int viewWidth = ViewBox.w;
    int viewHeight = ViewBox.h;
    GivenInputs given; // which inputs the command line gave
    std::optional<std::int32_t> seed;
    int runs = PlanDefaults::Runs;
    int steps = PlanDefaults::Steps;
    int points = PlanDefaults::Points;
    int equilibrate = PlanDefaults::Equilibrate;
    int repeat = PlanDefaults::Repeat;  // systems per velocity bound in a sweep
    std::vector<double> velocityBounds; // given bounds, one point each, instead of random ones
    bool keepGoing = false;
    std::optional<double> temperature; // run: the equilibration's target
    std::vector<double> temperatures;  // sweep: one point each, equilibrated at it
    bool equilibrateGiven = false;
    bool summary = false;
    int discard = 0;
    int digits = 0; // significant digits of the numbers printed; 0: full precision
    bool json = false;
    std::string metadata;
    std::string saveState;
    std::string loadState;
    std::string saveLammpsData;
    std::string saveLammpsInput;
    std::string dump;
    int dumpEvery = 0;
    int threads = 1;           // threads a large system may use (results never depend on it)
    bool threadsGiven = false; // else the machine's cores
    std::string thermo;        // instantaneous values every thermoEvery steps
    int thermoEvery = 0;
    std::string rdf;         // g(r) of each run or point
    std::string speeds;      // the speed distribution of each run or point
    bool progress = false;   // progress lines on standard error also when it is no terminal
    std::string commandLine; // as typed, quoted where the shell would need it
};

// Every output file option with its path (empty when not given).
std::vector<std::pair<const char*, const std::string*>> OutputOptions(const JobOptions& job);

// The parsed command line, or nothing when help, the version or the manual page was asked
// for (and printed). Throws UsageError for anything the tool refuses.
std::optional<JobOptions> ParseOptions(int argc, char** argv);
