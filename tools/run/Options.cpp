#include "run/Options.h"

#include "engine/ParticleArray.h"
#include "measure/NumberParse.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace {

constexpr const char* Description =
    "ljlab-run: the ljlab simulation from the command line.\n"
    "\n"
    "  run    set up as \"Initial Configuration\" does, then K runs of S steps, as K clicks on\n"
    "         \"Run\"; one row per run.\n"
    "  sweep  the pressure-temperature sweep: P points, each a fresh system with a random\n"
    "         velocity bound, N equilibration steps and N measured steps; one row per point.\n"
    "\n"
    "Numbers are read as the window reads them (whole numbers: digits or $hex; decimals with\n"
    "\".\"), and every input must be positive. Output is CSV with '#' comment lines first, or\n"
    "JSON lines with --json; both start with the version, the inputs, the seed and what the\n"
    "configuration gave.\n"
    "\n"
    "State files (--save-state, --load-state): first line \"N Lx Ly\", then N lines\n"
    "\"x y vx vy ax ay\" (or \"x y vx vy\": zero accelerations), 17 significant digits.\n"
    "\n"
    "Exit codes: 0 done; 1 an output file could not be written; 2 bad input (options or a\n"
    "state file); 3 a run or sweep point out of equilibrium (after its row); 4 an arithmetic\n"
    "fault.";

std::int32_t WholeOption(const std::string& option, const std::string& text, int low, int high) {
    const std::optional<std::int32_t> value = ParseWholeNumber(text);
    if (!value) {
        throw UsageError(option + ": '" + text + "' is not a whole number");
    }
    if (*value < low || *value > high) {
        throw UsageError(option + ": '" + text + "' must be from " + std::to_string(low) + " to " +
                         std::to_string(high));
    }
    return *value;
}

double PositiveOption(const std::string& option, const std::string& text) {
    const std::optional<double> value = ParseDecimalNumber(text, '.');
    if (!value) {
        throw UsageError(option + ": '" + text + "' is not a decimal number");
    }
    if (*value <= 0) {
        throw UsageError(option + ": '" + text + "' must be positive");
    }
    return *value;
}

void ViewOption(const std::string& text, JobOptions& job) {
    const std::size_t x = text.find('x');
    const auto refuse = [&] {
        throw UsageError("--view: '" + text + "' is not WxH with whole numbers of at least 1");
    };
    if (x == std::string::npos) {
        refuse();
    }
    const std::optional<std::int32_t> w = ParseWholeNumber(text.substr(0, x));
    const std::optional<std::int32_t> h = ParseWholeNumber(text.substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1) {
        refuse();
    }
    job.viewWidth = *w;
    job.viewHeight = *h;
}

// Every number arrives as text and goes through the program's own parsers.
struct RawOptions {
    std::string particles, density, radius, timeStep, maxVelocity, view, seed;
    std::string runs, steps, points, equilibrate;
};

void Convert(const RawOptions& raw, JobOptions& job) {
    constexpr int Max = 2147483647;
    if (!raw.particles.empty()) {
        const std::optional<std::int32_t> n = ParseWholeNumber(raw.particles);
        if (n && *n > MaxParticles) {
            throw UsageError("--particles: '" + raw.particles + "' exceeds " +
                             std::to_string(MaxParticles) + " particles");
        }
        job.inputs.ParticleCount = WholeOption("--particles", raw.particles, 1, MaxParticles);
    }
    const std::pair<const std::string*, std::pair<const char*, double*>> decimals[] = {
        {&raw.density, {"--density", &job.inputs.Density}},
        {&raw.radius, {"--radius", &job.inputs.ParticleRadius}},
        {&raw.timeStep, {"--time-step", &job.inputs.TimeStep}},
        {&raw.maxVelocity, {"--max-velocity", &job.inputs.MaxVelocity}},
    };
    for (const auto& [text, target] : decimals) {
        if (!text->empty()) {
            *target.second = PositiveOption(target.first, *text);
        }
    }
    const std::pair<const std::string*, std::pair<const char*, int*>> wholes[] = {
        {&raw.runs, {"--runs", &job.runs}},
        {&raw.steps, {"--steps", &job.steps}},
        {&raw.points, {"--points", &job.points}},
        {&raw.equilibrate, {"--equilibrate", &job.equilibrate}},
    };
    for (const auto& [text, target] : wholes) {
        if (!text->empty()) {
            *target.second = WholeOption(target.first, *text, 1, Max);
        }
    }
    if (!raw.view.empty()) {
        ViewOption(raw.view, job);
    }
    if (!raw.seed.empty()) {
        job.seed = WholeOption("--seed", raw.seed, 0, Max);
    }
}

} // namespace

std::optional<JobOptions> ParseOptions(int argc, char** argv) {
    CLI::App app{Description, "ljlab-run"};
    app.set_version_flag("--version", std::string("ljlab-run ") + LJLAB_VERSION);
    app.require_subcommand(1, 1);
    RawOptions raw;
    JobOptions job;
    app.add_option("--particles", raw.particles, "number of particles, 1 to 250 (50)")
        ->type_name("N");
    app.add_option("--density", raw.density, "number density (0.05)")->type_name("X");
    app.add_option("--radius", raw.radius, "hard-core radius (0.9)")->type_name("X");
    app.add_option("--time-step", raw.timeStep, "time step dt (0.002)")->type_name("X");
    app.add_option("--max-velocity", raw.maxVelocity, "largest initial velocity component (5)")
        ->type_name("X");
    app.add_option("--view", raw.view, "particle view WxH in pixels, fixes the box (592x316)")
        ->type_name("WxH");
    app.add_option("--seed", raw.seed, "seed of the random generator (from the clock)")
        ->type_name("N");
    app.add_flag("--json", job.json, "JSON lines instead of CSV");
    app.add_option("--save-state", job.saveState, "write the final state to FILE")
        ->type_name("FILE");
    app.add_option("--save-lammps-data", job.saveLammpsData,
                   "write the final state as a LAMMPS data file (atom_style atomic)")
        ->type_name("FILE");

    CLI::App* run = app.add_subcommand("run", "K runs of S steps, as K clicks on \"Run\"");
    run->fallthrough();
    run->add_option("--runs", raw.runs, "number of runs K (1)")->type_name("K");
    run->add_option("--steps", raw.steps, "steps per run S (10)")->type_name("S");
    run->add_option("--load-state", job.loadState, "start from a state file, not the lattice")
        ->type_name("FILE");

    CLI::App* sweep = app.add_subcommand("sweep", "the pressure-temperature sweep");
    sweep->fallthrough();
    sweep->add_option("--points", raw.points, "number of points P (20)")->type_name("P");
    sweep
        ->add_option("--equilibrate", raw.equilibrate,
                     "equilibration and measured steps per point N (500)")
        ->type_name("N");

    // A misspelt command would otherwise only be told that a command is missing.
    for (int k = 1; k < argc; ++k) {
        const std::string word = argv[k];
        if (word.rfind("-", 0) == 0) {
            break;
        }
        if (word != "run" && word != "sweep") {
            throw UsageError("'" + word + "' is not a command: use run or sweep");
        }
        break;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help("", CLI::AppFormatMode::All);
        return std::nullopt;
    } catch (const CLI::CallForVersion& version) {
        std::cout << version.what() << "\n";
        return std::nullopt;
    } catch (const CLI::ParseError& error) {
        throw UsageError(error.what());
    }
    job.command = run->parsed() ? "run" : "sweep";
    Convert(raw, job);
    return job;
}
