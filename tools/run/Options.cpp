#include "run/Options.h"

#include "engine/ParticleArray.h"
#include "formats/OutputFile.h"
#include "measure/NumberParse.h"
#include "run/HelpText.h"
#include "texts/InputProblem.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <thread>

namespace {

constexpr int MaxWhole = 2147483647;
constexpr int MaxThreads = 256;

// A message with every over-long word (an echoed argument) cut.
std::string CutLongWords(const std::string& message) {
    std::string result, word;
    for (const char c : message + " ") {
        if (c == ' ') {
            result += Quoted(word) + " ";
            word.clear();
        } else {
            word += c;
        }
    }
    result.pop_back();
    return result;
}

std::int32_t WholeOption(const std::string& option, const std::string& text, int low, int high) {
    const std::string range = "from " + std::to_string(low) + " to " + std::to_string(high);
    const std::optional<std::int32_t> value = ParseWholeNumber(text);
    if (!value) {
        const bool digits = !text.empty() &&
                            text.find_first_not_of(" +-0123456789") == std::string::npos &&
                            text.find_first_of("0123456789") != std::string::npos;
        throw UsageError(option + ": '" + Quoted(text) + "' " +
                         (digits ? "is out of range: give a number " + range
                                 : std::string("is not a whole number")));
    }
    if (*value < low || *value > high) {
        throw UsageError(option + ": '" + Quoted(text) + "' is out of range: give a number " +
                         range);
    }
    return *value;
}

double PositiveOption(const std::string& option, const std::string& text) {
    const std::optional<double> value = ParseDecimalNumber(text, '.');
    if (!value) {
        const std::string problem = DecimalInputProblem(option, text, '.');
        const bool range = problem.find("too large or too small") != std::string::npos;
        throw UsageError(option + ": '" + Quoted(text) + "' " +
                         (range ? "is out of range: too large or too small for a number"
                                : "is not a decimal number"));
    }
    if (*value <= 0) {
        throw UsageError(option + ": '" + Quoted(text) + "' must be positive");
    }
    return *value;
}

void ViewOption(const std::string& text, JobOptions& job) {
    const std::size_t x = text.find('x');
    const auto refuse = [&] {
        throw UsageError("--view: '" + Quoted(text) +
                         "' is not WxH with whole numbers of at least 1");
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

std::vector<double> BoundsOption(const std::string& text) {
    std::vector<double> bounds;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        bounds.push_back(PositiveOption("--velocity-bounds", text.substr(start, comma - start)));
        if (comma == std::string::npos) {
            return bounds;
        }
        start = comma + 1;
    }
}

// Every number arrives as text and goes through the program's own parsers.
struct RawOptions {
    std::string particles, density, radius, timeStep, maxVelocity, view, seed;
    std::string runs, steps, points, equilibrate, repeat, bounds, discard, digits, dumpEvery;
    std::string threads, thermoEvery;
};

void Convert(const RawOptions& raw, JobOptions& job) {
    if (!raw.particles.empty()) {
        const std::optional<std::int32_t> n = ParseWholeNumber(raw.particles);
        if (n && *n > MaxToolParticles) {
            throw UsageError("--particles: '" + Quoted(raw.particles) + "' exceeds " +
                             std::to_string(MaxToolParticles) + " particles");
        }
        job.inputs.ParticleCount = WholeOption("--particles", raw.particles, 1, MaxToolParticles);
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
        {&raw.repeat, {"--repeat", &job.repeat}},
        {&raw.dumpEvery, {"--dump-every", &job.dumpEvery}},
        {&raw.thermoEvery, {"--thermo-every", &job.thermoEvery}},
    };
    for (const auto& [text, target] : wholes) {
        if (!text->empty()) {
            *target.second = WholeOption(target.first, *text, 1, MaxWhole);
        }
    }
    if (!raw.discard.empty()) {
        job.discard = WholeOption("--discard", raw.discard, 0, MaxWhole);
    }
    if (!raw.digits.empty()) {
        job.digits = WholeOption("--digits", raw.digits, 1, 17);
    }
    if (!raw.view.empty()) {
        ViewOption(raw.view, job);
    }
    if (!raw.threads.empty()) {
        job.threads = WholeOption("--threads", raw.threads, 1, MaxThreads);
        job.threadsGiven = true;
    }
    if (!raw.seed.empty()) {
        job.seed = WholeOption("--seed", raw.seed, 0, MaxWhole);
    }
    if (!raw.bounds.empty()) {
        job.velocityBounds = BoundsOption(raw.bounds);
        if (!raw.points.empty()) {
            throw UsageError("--points: give either --points or --velocity-bounds, not both");
        }
        job.points = static_cast<int>(job.velocityBounds.size());
    }
}

// Options that only make sense together, or apart.
void CheckCombinations(const JobOptions& job) {
    // A file written every K steps and its K: both or neither.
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
    if (job.discard > 0 && !job.summary) {
        throw UsageError("--discard: it leaves rows out of --summary; give --summary as well");
    }
    const int groupRows = job.command == "run" ? job.runs : job.repeat;
    if (job.discard > 0 && job.discard >= groupRows) {
        throw UsageError(
            "--discard: " + std::to_string(job.discard) + " leaves none of the " +
            std::to_string(groupRows) +
            (job.command == "run" ? " runs" : " systems of each velocity bound (--repeat)") +
            " for --summary");
    }
    if (job.command == "run" && !job.loadState.empty() && job.given.maxVelocity) {
        throw UsageError("--max-velocity: a run from a state file keeps the file's velocities; "
                         "the option would have no effect");
    }
    if (job.command == "run" && !job.loadState.empty() && job.seed) {
        throw UsageError("--seed: a run from a state file draws no random number; the option "
                         "would have no effect");
    }
    if (!job.saveLammpsInput.empty() && job.saveLammpsData.empty()) {
        throw UsageError("--save-lammps-input: give --save-lammps-data FILE as well (the "
                         "script reads that file)");
    }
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

// The command line as typed, each word quoted where a shell would need it.
std::string CommandLine(int argc, char** argv) {
    std::string line;
    for (int k = 0; k < argc; ++k) {
        const std::string word = argv[k];
        const bool plain =
            !word.empty() &&
            word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                   "0123456789-_=./,:+@%") == std::string::npos;
        std::string quoted = "'";
        for (const char c : word) {
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        }
        line += (k == 0 ? "" : " ") + (plain ? word : quoted + "'");
    }
    return line;
}

// The words with the command (run or sweep) moved to the front, so that the options
// common to both may stand before or after it. A word that is an option's value stays.
std::vector<std::string> CommandFirst(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    static const std::vector<std::string> flags = {"--json",    "--summary", "--keep-going",
                                                   "--manpage", "--help",    "-h",
                                                   "--version", "--progress"};
    for (std::size_t k = 0; k < words.size(); ++k) {
        const std::string& word = words[k];
        if (word == "run" || word == "sweep") {
            std::rotate(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(k),
                        words.begin() + static_cast<std::ptrdiff_t>(k) + 1);
            break;
        }
        const bool takesValue = word.rfind("--", 0) == 0 && word.find('=') == std::string::npos &&
                                std::find(flags.begin(), flags.end(), word) == flags.end();
        if (takesValue) {
            ++k; // its value
        } else if (word.rfind('-', 0) != 0) {
            break; // not a command: the check below names it
        }
    }
    return words;
}

} // namespace

std::vector<std::pair<const char*, const std::string*>> OutputOptions(const JobOptions& job) {
    return {{"--save-state", &job.saveState},
            {"--save-lammps-data", &job.saveLammpsData},
            {"--save-lammps-input", &job.saveLammpsInput},
            {"--metadata", &job.metadata},
            {"--dump", &job.dump},
            {"--thermo", &job.thermo},
            {"--rdf", &job.rdf},
            {"--speeds", &job.speeds}};
}

std::optional<JobOptions> ParseOptions(int argc, char** argv) {
    CLI::App app{HelpDescription(), "ljlab-run"};
    app.footer(HelpGlossary());
    app.set_version_flag("--version", std::string("ljlab-run ") + LJLAB_VERSION);
    app.require_subcommand(1, 1);
    RawOptions raw;
    JobOptions job;
    job.threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 256u));
    // Every option that takes a text: an empty text is refused, as the window refuses one.
    std::vector<std::pair<CLI::Option*, const std::string*>> texts;
    const auto text = [&](CLI::App* on, const char* name, std::string& into,
                          const std::string& help, const char* type) {
        CLI::Option* option = on->add_option(name, into, help)->type_name(type);
        texts.push_back({option, &into});
        return option;
    };
    // The defaults, as the window's fields first show them.
    const auto first = [](ControlId id) { return " (" + std::string(DesignText(id)) + ")"; };
    text(&app, "--particles", raw.particles,
         "number of particles, 1 to 1000000" + first(ControlId::Edit2) +
             "; the window takes up to 250",
         "N");
    text(&app, "--density", raw.density, "number density" + first(ControlId::Edit1), "X");
    text(&app, "--radius", raw.radius, "hard-core radius" + first(ControlId::Edit14), "X");
    text(&app, "--time-step", raw.timeStep, "time step dt" + first(ControlId::Edit13), "X");
    text(&app, "--max-velocity", raw.maxVelocity,
         "largest initial velocity component" + first(ControlId::Edit11), "X");
    text(&app, "--view", raw.view,
         "particle view WxH in pixels, fixes the box (" + std::to_string(ViewBox.w) + "x" +
             std::to_string(ViewBox.h) + ")",
         "WxH");
    text(&app, "--seed", raw.seed, "seed of the random generator (from the clock)", "N");
    text(&app, "--threads", raw.threads,
         "threads for systems of 8192 particles or more, 1 to 256 (the cores there are); "
         "the results are the same bits for any number; threads waiting between the passes "
         "of a step spin (OMP_WAIT_POLICY=active) unless OMP_WAIT_POLICY is set",
         "T");
    app.add_flag("--json", job.json, "JSON lines instead of CSV");
    text(&app, "--digits", raw.digits,
         "significant digits of every number printed, 1 to 17; 4 gives the window's texts "
         "(full precision)",
         "D");
    text(&app, "--metadata", job.metadata,
         "write the version, command, inputs, seed and configuration as one JSON object to "
         "FILE, and leave them out of the output",
         "FILE");
    text(&app, "--save-state", job.saveState, "write the final state to FILE", "FILE");
    text(&app, "--save-lammps-data", job.saveLammpsData,
         "write the final state as a LAMMPS data file (atom_style atomic)", "FILE");
    text(&app, "--save-lammps-input", job.saveLammpsInput,
         "write a LAMMPS input script that continues the --save-lammps-data file", "FILE");
    text(&app, "--dump", job.dump,
         "write positions and velocities every --dump-every steps as extended XYZ", "FILE");
    text(&app, "--dump-every", raw.dumpEvery, "steps between two frames of --dump", "K");
    text(&app, "--thermo", job.thermo,
         "write LAMMPS-style thermo lines as CSV to FILE: step, time, temperature, energies per "
         "particle and the pressure of every --thermo-every-th step",
         "FILE");
    text(&app, "--thermo-every", raw.thermoEvery, "steps between two lines of --thermo", "K");
    text(&app, "--rdf", job.rdf,
         "write the pair distribution g(r) of each run or point as CSV to FILE (up to half the "
         "shorter box side, at most 5)",
         "FILE");
    text(&app, "--speeds", job.speeds,
         "write the speed distribution of each run or point as CSV to FILE, with the 2D "
         "Maxwell-Boltzmann density at its temperature",
         "FILE");
    app.add_flag("--progress", job.progress,
                 "progress lines on standard error also when it is not a terminal");
    bool manpage = false;
    app.add_flag("--manpage", manpage, "print the manual page (troff) and exit")->group("");

    CLI::App* run = app.add_subcommand("run", "K runs of S steps, as K clicks on \"Run\"");
    run->fallthrough();
    text(run, "--runs", raw.runs, "number of runs K (1)", "K");
    text(run, "--steps", raw.steps, "steps per run S (10)", "S");
    text(run, "--load-state", job.loadState, "start from a state file, not the lattice", "FILE");

    CLI::App* sweep = app.add_subcommand("sweep", "the pressure-temperature sweep");
    sweep->fallthrough();
    text(sweep, "--points", raw.points, "number of points P (20)", "P");
    text(sweep, "--equilibrate", raw.equilibrate,
         "equilibration and measured steps per point N (500)", "N");
    text(sweep, "--velocity-bounds", raw.bounds,
         "comma-separated velocity bounds, one point each, in order, instead of random ones",
         "LIST");
    text(sweep, "--repeat", raw.repeat, "systems per velocity bound R (1)", "R");
    sweep->add_flag("--keep-going", job.keepGoing,
                    "go on past a point out of equilibrium (its row says 0), exit 3 at the end");
    for (CLI::App* on : {run, sweep}) {
        on->add_flag("--summary", job.summary,
                     "after the rows, the mean and standard error of every column (see below)");
        text(on, "--discard", raw.discard, "leave the first M rows of each group out of --summary",
             "M");
    }

    job.commandLine = CommandLine(argc, argv);
    std::vector<std::string> words = CommandFirst(argc, argv);
    std::vector<char*> reordered = {argv[0]};
    for (std::string& word : words) {
        reordered.push_back(word.data());
    }
    argc = static_cast<int>(reordered.size());
    argv = reordered.data();
    for (int k = 1; k < argc; ++k) {
        const std::string word = argv[k];
        const std::size_t equals = word.find('=');
        if (word.rfind("--", 0) == 0 && equals != std::string::npos && equals + 1 == word.size()) {
            throw UsageError(word.substr(0, equals) +
                             ": the value is empty; give one, or leave the option out");
        }
        if (word == "--manpage") {
            app.description("");
            app.footer("");
            std::cout << ManualPage(app.help("", CLI::AppFormatMode::All));
            return std::nullopt;
        }
    }
    // A misspelt command would otherwise only be told that a command is missing.
    for (int k = 1; k < argc; ++k) {
        const std::string word = argv[k];
        if (word.rfind('-', 0) == 0) {
            break;
        }
        if (word != "run" && word != "sweep") {
            throw UsageError("'" + Quoted(word) + "' is not a command: use run or sweep");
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
        throw UsageError(CutLongWords(error.what()));
    }
    for (const auto& [option, value] : texts) {
        if (option->count() > 0 && value->empty()) {
            throw UsageError(option->get_name() + ": the value is empty; give one, or leave the "
                                                  "option out");
        }
    }
    job.command = run->parsed() ? "run" : "sweep";
    job.given = {!raw.particles.empty(), !raw.density.empty(),     !raw.radius.empty(),
                 !raw.timeStep.empty(),  !raw.maxVelocity.empty(), !raw.view.empty()};
    Convert(raw, job);
    CheckCombinations(job);
    return job;
}
