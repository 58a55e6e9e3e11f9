/*
 * Turns the command line into a JobOptions. ParseOptions moves the command to the front, lets
 * CLI11 fill the texts of RawOptions and the flags and paths of the job, then converts the texts
 * and checks how the options combine. The order matters: the validators must have passed before
 * Convert, which reads numbers without testing them, and the command must be known before defaults
 * are chosen. Refusals leave as UsageError, while an empty result means that help, the version or
 * the manual page was printed.
 */
#include "run/Options.h"

#include "formats/OutputFile.h"
#include "measure/NumberParse.h"
#include "run/HelpText.h"
#include "run/OptionChecks.h"
#include "run/OptionCombinations.h"
#include "run/TemperatureList.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <thread>

namespace {

// The largest 32-bit signed integer, so a count accepted up to here also fits the int it is stored
// in.
constexpr int MaxWhole = 2147483647;
// The same bound stands in the default that ParseOptions computes and in the help of --threads;
// the three have to change together.
constexpr int MaxThreads = 256;

// A message with every over-long word (an echoed argument) cut.
std::string CutLongWords(const std::string& message) {
    std::string result, word;
    // The added space closes the last word, and pop_back then drops the one space too many. It
    // also ensures that the result holds at least one character at that point, even for an empty
    // message.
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

// Every number arrives as text, is checked by the option's validator and read by the
// program's own parsers.
struct RawOptions {
    // An empty text means that the option was not given. The validators refuse empty values, so
    // the two cases cannot be confused.
    std::string particles, density, radius, timeStep, maxVelocity, view, seed;
    std::string runs, steps, points, equilibrate, repeat, bounds, discard, digits, dumpEvery;
    std::string threads, thermoEvery, temperature, temperatures;
};

// A text its validator passed.
int Whole(const std::string& text) {
    // Dereferences without a test: calling this with a text that the parser refuses is undefined
    // behaviour, so only texts from a completed Parse may come here.
    return *ParseWholeNumber(text);
}
double Decimal(const std::string& text) {
    return *ParseDecimalNumber(text, '.');
}

// The decimal and whole-number options given, into the job.
void ConvertNumbers(const RawOptions& raw, JobOptions& job) {
    // Pairs each text with the field it fills. A new decimal option needs its line here, or its
    // text is parsed and never reaches the job.
    const std::pair<const std::string*, double*> decimals[] = {
        {&raw.density, &job.inputs.Density},
        {&raw.radius, &job.inputs.ParticleRadius},
        {&raw.timeStep, &job.inputs.TimeStep},
        {&raw.maxVelocity, &job.inputs.MaxVelocity},
    };
    for (const auto& [text, target] : decimals) {
        // An option left out keeps the value the job was made with, which is how the defaults
        // survive.
        if (!text->empty()) {
            *target = Decimal(*text);
        }
    }
    const std::pair<const std::string*, int*> wholes[] = {
        {&raw.particles, &job.inputs.ParticleCount},
        {&raw.runs, &job.runs},
        {&raw.steps, &job.steps},
        {&raw.points, &job.points},
        {&raw.equilibrate, &job.equilibrate},
        {&raw.repeat, &job.repeat},
        {&raw.dumpEvery, &job.dumpEvery},
        {&raw.thermoEvery, &job.thermoEvery},
        {&raw.discard, &job.discard},
        {&raw.digits, &job.digits},
        {&raw.threads, &job.threads},
    };
    for (const auto& [text, target] : wholes) {
        if (!text->empty()) {
            *target = Whole(*text);
        }
    }
}

// The target temperatures, into the job; a sweep's list gives its points.
void ConvertTemperatures(const RawOptions& raw, JobOptions& job) {
    // Kept apart from the number, because CheckTemperatures refuses a run's --equilibrate without
    // --temperature, and the number alone cannot tell a typed value from the default.
    job.equilibrateGiven = !raw.equilibrate.empty();
    // The two commands have different default lengths: a run without --equilibrate gets this one,
    // a sweep keeps what the job already holds. It needs job.command to be set.
    if (job.command == Command::Run && !job.equilibrateGiven) {
        job.equilibrate = PlanDefaults::TargetEquilibrate;
    }
    if (!raw.temperature.empty()) {
        job.temperature = Decimal(raw.temperature);
    }
    if (raw.temperatures.empty()) {
        return;
    }
    job.temperatures = TemperatureList(raw.temperatures);
    // Each temperature is a point of its own, so a point count or bounds beside the list would
    // contradict it. The raw texts are tested because job.points holds a number even when --points
    // was not given.
    for (const auto& [given, name] : {std::pair{!raw.points.empty(), "--points"},
                                      std::pair{!raw.bounds.empty(), "--velocity-bounds"}}) {
        if (given) {
            throw UsageError(std::string(name) +
                             ": give either it or --temperatures (one point each), not both");
        }
    }
    // The list decides the count: 0.5,0.75,1.0 makes three points.
    job.points = static_cast<int>(job.temperatures.size());
}

// The texts the validators passed, into the job's options.
void Convert(const RawOptions& raw, JobOptions& job) {
    ConvertNumbers(raw, job);
    if (!raw.view.empty()) {
        // ViewSize has made sure that there is an 'x' with a whole number on each side: "640x480"
        // gives width 640 and height 480.
        const std::size_t x = raw.view.find('x');
        job.viewWidth = Whole(raw.view.substr(0, x));
        job.viewHeight = Whole(raw.view.substr(x + 1));
    }
    // job.threads already holds the machine's core count by default, so only the text shows
    // whether the user chose it; the report names the source when not.
    job.threadsGiven = !raw.threads.empty();
    if (!raw.seed.empty()) {
        job.seed = Whole(raw.seed);
    }
    // The empty case is split off because CommaSeparated returns one empty word for an empty text,
    // and Decimal must not be given that.
    for (const std::string& bound :
         raw.bounds.empty() ? std::vector<std::string>() : CommaSeparated(raw.bounds)) {
        job.velocityBounds.push_back(Decimal(bound));
    }
    if (!job.velocityBounds.empty()) {
        if (!raw.points.empty()) {
            throw UsageError("--points: give either --points or --velocity-bounds, not both");
        }
        // As with temperatures, the bounds set the count: "1,2,4" makes three points, which is why
        // --points beside them is refused above.
        job.points = static_cast<int>(job.velocityBounds.size());
    }
    ConvertTemperatures(raw, job);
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
        // Single quotes keep everything literal except a single quote itself, which closes the
        // quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'. The closing
        // quote is added below, so an empty word shows as ''.
        std::string quoted = "'";
        for (const char c : word) {
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        }
        line += (k == 0 ? "" : " ") + (plain ? word : quoted + "'");
    }
    return line;
}

// Every name of an option that takes no value (a flag), in the tool and its commands.
std::vector<std::string> FlagNames(const CLI::App& app) {
    std::vector<std::string> names;
    // The filter that accepts everything lists all declared subcommands. Without a filter CLI11
    // returns only those parsed, and at this point nothing has been.
    std::vector<const CLI::App*> apps = app.get_subcommands([](const CLI::App*) { return true; });
    apps.insert(apps.begin(), &app);
    for (const CLI::App* on : apps) {
        for (const CLI::Option* option : on->get_options()) {
            if (option->get_items_expected_max() == 0) {
                for (const std::string& name : option->get_lnames()) {
                    names.push_back("--" + name);
                }
                for (const std::string& name : option->get_snames()) {
                    names.push_back("-" + name);
                }
            }
        }
    }
    return names;
}

// The words with the command (run or sweep) moved to the front, so that the options
// common to both may stand before or after it. A word that is an option's value stays.
std::vector<std::string> CommandFirst(int argc, char** argv,
                                      const std::vector<std::string>& flags) {
    std::vector<std::string> words(argv + 1, argv + argc);
    for (std::size_t k = 0; k < words.size(); ++k) {
        const std::string& word = words[k];
        // The rotation moves only the command and keeps the other words in order: "--density 0.5
        // run --runs 3" becomes "run --density 0.5 --runs 3".
        if (word == "run" || word == "sweep") {
            std::rotate(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(k),
                        words.begin() + static_cast<std::ptrdiff_t>(k) + 1);
            break;
        }
        // A long option with neither '=' nor a place among the flags is assumed to own the next
        // word, unknown options included. So in "--dump run sweep" the word run is a file name and
        // sweep is the command, while --json skips nothing.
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

// The parser of the command line, with the options it fills in.
struct Parser {
    CLI::App app{HelpDescription(), "ljlab-run"};
    // Both point to subcommands that app owns; AddCommands sets them, and they stay valid as long
    // as app does.
    CLI::App* run = nullptr;
    CLI::App* sweep = nullptr;
    std::vector<CLI::Option*> checked; // every option that takes a value, with its validator
    bool manpage = false;

    Parser(RawOptions& raw, JobOptions& job);
    // The value checks on or off.
    void CheckValues(bool on) {
        // Index 0 exists for each option in the list, because Text attaches a validator before it
        // adds the option.
        for (CLI::Option* option : checked) {
            option->get_validator(0)->active(on);
        }
    }

  private:
    CLI::Option* Text(CLI::App* on, const char* name, std::string& into, const std::string& help,
                      const char* type, const CLI::Validator& check = NonEmpty()) {
        // CLI11 keeps a reference to `into` and writes to it during each parse, so the RawOptions
        // and JobOptions given to the constructor must stay in place until Parse has returned.
        CLI::Option* option = on->add_option(name, into, help)->type_name(type)->check(check);
        checked.push_back(option);
        return option;
    }
    void AddSystemOptions(RawOptions& raw);
    void AddOutputOptions(RawOptions& raw, JobOptions& job);
    void AddCommands(RawOptions& raw, JobOptions& job);
};

Parser::Parser(RawOptions& raw, JobOptions& job) {
    app.footer(HelpGlossary());
    app.set_version_flag("--version", std::string("ljlab-run ") + LJLAB_VERSION);
    // Exactly one command is required. ParseOptions relies on it when it takes a line on which run
    // was not parsed for a sweep.
    app.require_subcommand(1, 1);
    AddSystemOptions(raw);
    AddOutputOptions(raw, job);
    AddCommands(raw, job);
}

void Parser::AddSystemOptions(RawOptions& raw) {
    // The defaults, as the window's fields first show them.
    const auto first = [](ControlId id) { return " (" + std::string(DesignText(id)) + ")"; };
    Text(&app, "--particles", raw.particles,
         "number of particles, 1 to 1000000" + first(ControlId::Edit2) +
             "; the window takes up to 250",
         "N", ParticleCount());
    Text(&app, "--density", raw.density, "number density" + first(ControlId::Edit1), "X",
         PositiveDecimal());
    Text(&app, "--radius", raw.radius, "hard-core radius" + first(ControlId::Edit14), "X",
         PositiveDecimal());
    Text(&app, "--time-step", raw.timeStep, "time step dt" + first(ControlId::Edit13), "X",
         PositiveDecimal());
    Text(&app, "--max-velocity", raw.maxVelocity,
         "largest initial velocity component" + first(ControlId::Edit11), "X", PositiveDecimal());
    Text(&app, "--view", raw.view,
         "particle view WxH in pixels, fixes the box (" + std::to_string(ViewBox.w) + "x" +
             std::to_string(ViewBox.h) + ")",
         "WxH", ViewSize());
    Text(&app, "--seed", raw.seed, "seed of the random generator (from the clock)", "N",
         WholeNumber(0, MaxWhole));
    // Declared for the whole tool, so a sweep accepts it while parsing; CheckTemperatures then
    // refuses it with a pointer to --temperatures.
    Text(&app, "--temperature", raw.temperature,
         "run: equilibrate at temperature T before the first run, --equilibrate steps of "
         "Berendsen's weak coupling (tau = 0.1), then the runs without it; a sweep takes "
         "--temperatures",
         "T", PositiveDecimal());
    Text(&app, "--threads", raw.threads,
         "threads for systems of 8192 particles or more, 1 to 256 (the cores there are); "
         "the results are the same bits for any number; threads waiting between the passes "
         "of a step spin (OMP_WAIT_POLICY=active) unless OMP_WAIT_POLICY is set",
         "T", WholeNumber(1, MaxThreads));
}

void Parser::AddOutputOptions(RawOptions& raw, JobOptions& job) {
    app.add_flag("--json", job.json, "JSON lines instead of CSV");
    Text(&app, "--digits", raw.digits,
         "significant digits of every number printed, 1 to 17; 4 gives the window's texts "
         "(full precision)",
         "D", WholeNumber(1, 17));
    // Paths need no conversion and go straight into the job, where an empty path means that the
    // file was not asked for. The default NonEmpty check keeps a typed empty path from being taken
    // for that.
    Text(&app, "--metadata", job.metadata,
         "write the version, command, inputs, seed and configuration as one JSON object to "
         "FILE, and leave them out of the output",
         "FILE");
    Text(&app, "--save-state", job.saveState, "write the final state to FILE", "FILE");
    Text(&app, "--save-lammps-data", job.saveLammpsData,
         "write the final state as a LAMMPS data file (atom_style atomic)", "FILE");
    Text(&app, "--save-lammps-input", job.saveLammpsInput,
         "write a LAMMPS input script that continues the --save-lammps-data file", "FILE");
    Text(&app, "--dump", job.dump,
         "write positions and velocities every --dump-every steps as extended XYZ", "FILE");
    // The range starts at 1 because CheckPeriodicFiles reads a period of 0 as not given.
    Text(&app, "--dump-every", raw.dumpEvery, "steps between two frames of --dump", "K",
         WholeNumber(1, MaxWhole));
    Text(&app, "--thermo", job.thermo,
         "write LAMMPS-style thermo lines as CSV to FILE: step, time, temperature, energies per "
         "particle and the pressure of every --thermo-every-th step",
         "FILE");
    Text(&app, "--thermo-every", raw.thermoEvery, "steps between two lines of --thermo", "K",
         WholeNumber(1, MaxWhole));
    Text(&app, "--rdf", job.rdf,
         "write the pair distribution g(r) of each run or point as CSV to FILE (up to half the "
         "shorter box side, at most 5)",
         "FILE");
    Text(&app, "--speeds", job.speeds,
         "write the speed distribution of each run or point as CSV to FILE, with the 2D "
         "Maxwell-Boltzmann density at its temperature",
         "FILE");
    app.add_flag("--progress", job.progress,
                 "progress lines on standard error also when it is not a terminal");
    // ManualPageAsked acts on the word itself before any parsing. Declaring the flag lets
    // FlagNames know that it takes no value, and the empty group hides it from the help.
    app.add_flag("--manpage", manpage, "print the manual page (troff) and exit")->group("");
}

void Parser::AddCommands(RawOptions& raw, JobOptions& job) {
    // A default as the help shows it: " (10)".
    const auto standing = [](int value) { return " (" + std::to_string(value) + ")"; };
    const CLI::Validator steps = WholeNumber(1, MaxWhole);
    run =
        app.add_subcommand(CommandName(Command::Run), "K runs of S steps, as K clicks on \"Run\"");
    // Lets the subcommand pass options it does not know up to the tool. Since CommandFirst puts
    // the command in front, options such as --density follow it and would be refused without this.
    run->fallthrough();
    Text(run, "--runs", raw.runs, "number of runs K" + standing(PlanDefaults::Runs), "K", steps);
    Text(run, "--steps", raw.steps, "steps per run S" + standing(PlanDefaults::Steps), "S", steps);
    Text(run, "--load-state", job.loadState, "start from a state file, not the lattice", "FILE");
    Text(run, "--equilibrate", raw.equilibrate,
         "steps coupled to --temperature before the first run N" +
             standing(PlanDefaults::TargetEquilibrate),
         "N", steps);

    sweep = app.add_subcommand(CommandName(Command::Sweep), "the pressure-temperature sweep");
    sweep->fallthrough();
    Text(sweep, "--points", raw.points, "number of points P" + standing(PlanDefaults::Points), "P",
         steps);
    // Shares its text with the run's --equilibrate. Only one command is parsed per line, so the
    // two never meet; they differ in meaning and in default.
    Text(sweep, "--equilibrate", raw.equilibrate,
         "equilibration and measured steps per point N" + standing(PlanDefaults::Equilibrate), "N",
         steps);
    Text(sweep, "--velocity-bounds", raw.bounds,
         "comma-separated velocity bounds, one point each, in order, instead of random ones",
         "LIST", VelocityBounds());
    Text(sweep, "--temperatures", raw.temperatures,
         "target temperatures, one point each, in order: a list 0.5,0.75,1.0 or a range "
         "START:END:STEP (its end included), at most 1000; each point's lattice at the typed "
         "--max-velocity, its equilibration coupled to the temperature, its measured steps not",
         "LIST", TemperatureLists());
    Text(sweep, "--repeat", raw.repeat,
         "systems per velocity bound R" + standing(PlanDefaults::Repeat), "R", steps);
    sweep->add_flag("--keep-going", job.keepGoing,
                    "go on past a point out of equilibrium (its row says 0), exit 3 at the end");
    for (CLI::App* on : {run, sweep}) {
        on->add_flag("--summary", job.summary,
                     "after the rows, the mean and standard error of every column (see below)");
        Text(on, "--discard", raw.discard, "leave the first M rows of each group out of --summary",
             "M", WholeNumber(0, MaxWhole));
    }
}

// What the words ask before the parser reads them: an empty `--option=`, the manual page
// (printed, true), a misspelt command.
bool ManualPageAsked(const std::vector<char*>& words, CLI::App& app) {
    for (std::size_t k = 1; k < words.size(); ++k) {
        const std::string word = words[k];
        const std::size_t equals = word.find('=');
        // The '=' must be the last character: in "--dump=" it is at index 6 of 7 characters. A
        // later '=' inside a value does not count, because find stops at the first.
        if (word.rfind("--", 0) == 0 && equals != std::string::npos && equals + 1 == word.size()) {
            throw UsageError(word.substr(0, equals) +
                             ": the value is empty; give one, or leave the option out");
        }
        if (word == "--manpage") {
            // Cleared so that the help text passed to ManualPage carries neither the description
            // nor the glossary.
            app.description("");
            app.footer("");
            std::cout << ManualPage(app.help("", CLI::AppFormatMode::All));
            return true;
        }
    }
    // A misspelt command would otherwise only be told that a command is missing.
    if (words.size() > 1) {
        // CommandFirst has put a recognised command here, so a word without a dash in this place
        // that is neither of the two is a mistake.
        const std::string word = words[1];
        if (word.rfind('-', 0) != 0 && word != "run" && word != "sweep") {
            throw UsageError("'" + Quoted(word) + "' is not a command: use run or sweep");
        }
    }
    return false;
}

// Parses the words: first for what the line holds (the command, unexpected words, help and
// the version, which CLI11 would look at after the values), then with every value checked.
// False when help or the version was printed.
bool Parse(Parser& parser, std::vector<char*>& words) {
    const int count = static_cast<int>(words.size());
    try {
        // With the checks off, any text passes as a value, so this pass fails only on the form of
        // the line. A line with a bad density and no command is told of the missing command first.
        parser.CheckValues(false);
        parser.app.parse(count, words.data());
    } catch (const CLI::CallForHelp&) {
        std::cout << parser.app.help("", CLI::AppFormatMode::All);
        return false;
    } catch (const CLI::CallForVersion& version) {
        std::cout << version.what() << "\n";
        return false;
    } catch (const CLI::ParseError& error) {
        // CLI11's help and version signals are ParseErrors too, so their handlers must stay ahead
        // of this one, or asking for help would end as a usage error.
        throw UsageError(CutLongWords(error.what()));
    }
    try {
        parser.CheckValues(true);
        // CLI11 clears the results of the first pass before it parses again. The same words have
        // already passed as a line, which leaves only the values to be refused.
        parser.app.parse(count, words.data());
    } catch (const CLI::ValidationError& error) {
        throw UsageError(error.what()); // the value's own words, cut as the checks cut them
    }
    return true;
}

} // namespace

const char* CommandName(Command command) {
    // CommandFirst and ManualPageAsked spell these two words themselves, so a renamed command has
    // to be changed there as well.
    return command == Command::Run ? "run" : "sweep";
}

std::vector<std::pair<const char*, const std::string*>> OutputOptions(const JobOptions& job) {
    // The pointers lead into `job`, which must outlive the list. Path checks, the report and the
    // test for files named twice all walk it, so a new output option belongs here. Names need
    // their two leading dashes, which the report skips by position.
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
    RawOptions raw;
    JobOptions job;
    // hardware_concurrency may return 0 when the count is unknown, which becomes 1 thread; 512
    // cores become 256.
    job.threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 256u));
    Parser parser(raw, job);
    job.commandLine = CommandLine(argc, argv);
    std::vector<std::string> words = CommandFirst(argc, argv, FlagNames(parser.app));
    std::vector<char*> reordered = {argv[0]};
    for (std::string& word : words) {
        // These pointers lead into the strings of `words`, which must not be changed or destroyed
        // before parsing ends.
        reordered.push_back(word.data());
    }
    if (ManualPageAsked(reordered, parser.app) || !Parse(parser, reordered)) {
        return std::nullopt;
    }
    // Has to come before Convert, which picks the default equilibration by command.
    job.command = parser.run->parsed() ? Command::Run : Command::Sweep;
    // Filled by position, so the order must match the members of `given`. It records what was
    // typed, since the numbers alone cannot be told from defaults; a loaded state keeps its own
    // inputs unless an option gives them.
    job.given = {!raw.particles.empty(), !raw.density.empty(),     !raw.radius.empty(),
                 !raw.timeStep.empty(),  !raw.maxVelocity.empty(), !raw.view.empty()};
    Convert(raw, job);
    // Runs last because it compares final values, such as --discard with a number of runs that may
    // be the default.
    CheckCombinations(job);
    return job;
}
