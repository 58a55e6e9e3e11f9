#include "run/HelpText.h"

#include <sstream>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<const char*, const char*>>;

const Entries& Columns() {
    static const Entries columns = {
        {"run, point", "number of the run or the sweep point (from 1)"},
        {"velocity_bound",
         "sweep: the point's velocity bound (random in [0, max-velocity), or given)"},
        {"chart_temperature, chart_pressure",
         "sweep: the window's chart point: T and (pflux + pvirial)/2"},
        {"total_time", "simulated time since the configuration: steps x dt, over all runs"},
        {"temperature", "T = <K>/N, mean kinetic energy per particle over the run"},
        {"energy", "(<K> + <U>)/N, mean total energy per particle"},
        {"pflux", "(Fx/(2 Lx) + Fy/(2 Ly))/(dt S): momentum carried across the box edges; 0 if "
                  "none crossed"},
        {"pvirial", "<K>/A + <sum(x ax + y ay)>/(2A), A = Lx Ly"},
        {"r2", "mean squared displacement from wrapped positions (as the window shows it)"},
        {"z", "mean over particles of v(end) . v(start)"},
        {"p_nt_minus_1", "(pflux + pvirial)/(2 n T) - 1, n the density input"},
        {"virial_2t", "<x ax + y ay>/(2T), per particle"},
        {"msd_unwrapped",
         "mean squared displacement over the run, positions followed across the edges"},
        {"initial_energy", "sweep: E0, total energy of the point's configuration"},
        {"equilibrium", "1 if |E - E0| <= |E0| (E = <K> + <U> of the run), else 0"},
    };
    return columns;
}

const Entries& Examples() {
    static const Entries examples = {
        {"ljlab-run --seed 1 run --runs 3",
         "three clicks on \"Run\" with the window's defaults, reproducibly"},
        {"ljlab-run --seed 1 --density 0.3 --particles 100 sweep --velocity-bounds 1,2,4,8 "
         "--repeat 5 --summary --keep-going --digits 4 --metadata table.json > table.csv",
         "a handout table: 5 systems at each of 4 velocity bounds, with means and standard errors"},
        {"ljlab-run --seed 2 --density 0.7 run --runs 50 --steps 1000 --discard 10 --summary "
         "--dump movie.xyz --dump-every 100",
         "a liquid's averages with error bars, and its trajectory for OVITO, ASE or VMD"},
    };
    return examples;
}

const char* SummaryText =
    "With --summary, every row starts with a column \"kind\": \"run\" or \"point\" for the rows\n"
    "above, then \"mean\" and \"stderr\" for each group (all runs; or, in a sweep, the systems\n"
    "of one velocity bound), over its rows after the first --discard M. The standard error is\n"
    "the largest of those from block averages of 1, 2, 4, ... rows (at least 4 blocks), so\n"
    "that correlated runs are not over-trusted; with fewer than 2 rows it is empty.";

} // namespace

std::string HelpDescription() {
    return "ljlab-run: the ljlab simulation from the command line.\n"
           "\n"
           "  run    set up as \"Initial Configuration\" does, then K runs of S steps, as K "
           "clicks\n"
           "         on \"Run\"; one row per run.\n"
           "  sweep  the pressure-temperature sweep: P points, each a fresh system with a random\n"
           "         (or given) velocity bound, N equilibration steps and N measured steps; one\n"
           "         row per point.\n"
           "\n"
           "Numbers are read as the window reads them (whole numbers: digits or $hex; decimals\n"
           "with \".\"), and every input must be positive. Output is CSV with '#' comment lines\n"
           "first, or JSON lines with --json; both start with the version, the inputs, the seed\n"
           "and what the configuration gave (with --metadata FILE that goes to FILE as one JSON\n"
           "object instead, and the output is plain CSV or JSON lines).\n"
           "\n"
           "State files (--save-state, --load-state): '#' comment lines with the inputs they were\n"
           "made with (\"# density 0.8\", radius, time_step, max_velocity, view, time); then\n"
           "\"N Lx Ly\"; then N lines \"x y vx vy ax ay\" (or \"x y vx vy\"), each number in the\n"
           "fewest digits that read back exactly (at most 17 significant digits). A loaded\n"
           "state takes its inputs from its comments unless an option gives them.\n"
           "\n"
           "Exit codes: 0 done; 1 the results or an output file could not be written; 2 bad\n"
           "input (options or a state file); 3 a run or sweep point out of equilibrium (after its\n"
           "row; the state reached is still saved); 4 an arithmetic fault.";
}

std::string HelpGlossary() {
    std::ostringstream text;
    text << "Columns:\n";
    for (const auto& [name, meaning] : Columns()) {
        text << "  " << name << ": " << meaning << "\n";
    }
    text << "\n" << SummaryText << "\n\nExamples:\n";
    for (const auto& [command, meaning] : Examples()) {
        text << "  # " << meaning << "\n  " << command << "\n";
    }
    return text.str();
}

namespace {

// Text for troff: backslashes and leading dots or quotes made harmless.
std::string Troff(const std::string& text) {
    std::ostringstream out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::string escaped;
        for (const char c : line) {
            escaped += c == '\\' ? std::string("\\e")
                                 : (c == '-' ? std::string("\\-") : std::string(1, c));
        }
        if (!escaped.empty() && (escaped[0] == '.' || escaped[0] == '\'')) {
            escaped = "\\&" + escaped;
        }
        out << escaped << "\n";
    }
    return out.str();
}

} // namespace

std::string ManualPage(const std::string& optionsHelp) {
    std::ostringstream page;
    page
        << ".TH LJLAB-RUN 1 \"\" \"ljlab " LJLAB_VERSION "\" \"User Commands\"\n"
        << ".SH NAME\nljlab-run \\- the ljlab molecular-dynamics simulation from the command line\n"
        << ".SH SYNOPSIS\n.B ljlab-run\n[\\fIOPTIONS\\fR] \\fBrun\\fR|\\fBsweep\\fR "
           "[\\fIOPTIONS\\fR]\n"
        << ".SH DESCRIPTION\n.nf\n"
        << Troff(HelpDescription()) << ".fi\n"
        << ".SH OPTIONS\n.nf\n"
        << Troff(optionsHelp) << ".fi\n"
        << ".SH COLUMNS\n";
    for (const auto& [name, meaning] : Columns()) {
        page << ".TP\n.B " << Troff(name) << Troff(meaning);
    }
    page << ".SH SUMMARY ROWS\n" << Troff(SummaryText) << ".SH EXAMPLES\n";
    for (const auto& [command, meaning] : Examples()) {
        page << Troff(meaning) << ".PP\n.nf\n.RS\n" << Troff(command) << ".RE\n.fi\n.PP\n";
    }
    return page.str();
}
