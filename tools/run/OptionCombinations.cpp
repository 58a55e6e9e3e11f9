#include "run/OptionCombinations.h"

#include "formats/OutputFile.h"
#include "formats/UsageError.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// A file written every K steps and its K: both or neither.
void CheckPeriodicFiles(const JobOptions& job) {
    const struct {
        const char* file;
        bool hasFile;
        const char* every;
        bool hasEvery;
        const char* what;
    } periodic[] = {
        {"--thermo", !job.thermo.empty(), "--thermo-every", job.thermoEvery > 0, "a line"},
        {"--dump", !job.dump.empty(), "--dump-every", job.dumpEvery > 0, "a frame"}};
    for (const auto& p : periodic) {
        if (p.hasFile && !p.hasEvery) {
            throw UsageError(std::string(p.file) + ": give " + p.every + " K as well (" + p.what +
                             " every K steps)");
        }
        if (!p.hasFile && p.hasEvery) {
            throw UsageError(std::string(p.every) + ": give " + p.file + " FILE as well");
        }
    }
}

// --discard goes with --summary and leaves at least one row of each group.
void CheckDiscard(const JobOptions& job) {
    if (job.discard > 0 && !job.summary) {
        throw UsageError("--discard: it leaves rows out of --summary; give --summary as well");
    }
    const bool run = job.command == Command::Run;
    const int groupRows = run ? job.runs : job.repeat;
    if (job.discard > 0 && job.discard >= groupRows) {
        throw UsageError("--discard: " + std::to_string(job.discard) + " leaves none of the " +
                         std::to_string(groupRows) +
                         (run ? " runs" : " systems of each velocity bound (--repeat)") +
                         " for --summary");
    }
}

// Options a run from a state file would ignore, and the LAMMPS script without its data.
void CheckIgnoredOptions(const JobOptions& job) {
    const bool fromState = job.command == Command::Run && !job.loadState.empty();
    if (fromState && job.given.maxVelocity) {
        throw UsageError("--max-velocity: a run from a state file keeps the file's velocities; "
                         "the option would have no effect");
    }
    if (fromState && job.seed) {
        throw UsageError("--seed: a run from a state file draws no random number; the option "
                         "would have no effect");
    }
    if (!job.saveLammpsInput.empty() && job.saveLammpsData.empty()) {
        throw UsageError("--save-lammps-input: give --save-lammps-data FILE as well (the "
                         "script reads that file)");
    }
}

// No two file options name one file (the state read included).
void CheckDistinctFiles(const JobOptions& job) {
    std::vector<std::pair<const char*, const std::string*>> files = OutputOptions(job);
    files.push_back({"--load-state", &job.loadState});
    for (std::size_t a = 0; a < files.size(); ++a) {
        for (std::size_t b = a + 1; b < files.size(); ++b) {
            if (!files[a].second->empty() && !files[b].second->empty() &&
                ResolvedPath(*files[a].second) == ResolvedPath(*files[b].second)) {
                throw UsageError(std::string(files[b].first) + ": '" +
                                 QuotedPath(*files[b].second) + "' is also the " + files[a].first +
                                 " file");
            }
        }
    }
}

// A target temperature where it acts: --temperature before a plan's runs (from the lattice or
// a state), --temperatures for a sweep; a run's --equilibrate only with its target.
void CheckTemperatures(const JobOptions& job) {
    if (job.command == Command::Sweep && job.temperature) {
        throw UsageError("--temperature: a sweep takes --temperatures LIST (one point each)");
    }
    if (job.command == Command::Run && job.equilibrateGiven && !job.temperature) {
        throw UsageError("--equilibrate: a run equilibrates only at a --temperature; give "
                         "--temperature T as well");
    }
}

} // namespace

void CheckCombinations(const JobOptions& job) {
    CheckTemperatures(job);
    CheckPeriodicFiles(job);
    CheckDiscard(job);
    CheckIgnoredOptions(job);
    CheckDistinctFiles(job);
}
