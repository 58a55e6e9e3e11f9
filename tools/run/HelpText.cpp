/*
 * Holds the command's help as constant text and renders it two ways: raw for the terminal and
 * escaped for troff. The two tables and the two long prose blocks are shared, so an edit to them
 * reaches both HelpGlossary and ManualPage. HelpDescription is the part that stands before the
 * options, and ManualPage calls it itself, while the options' own help comes in as an argument.
 * Formulas, limits and measured figures are plain literals, so they have to be changed by hand
 * when the behaviour they describe changes. The calls keep no state and may come in any order.
 */
#include "run/HelpText.h"

#include <sstream>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<const char*, const char*>>;

// Each pair is a column's name, then its meaning, and the table's order is the order printed in
// both outputs. One entry may cover two columns, as "run, point" does, so the names serve for
// reading, not as lookup keys. The table is built at the first call and lives until the program
// ends, so the returned reference stays valid.
const Entries& Columns() {
    // The pieces of a meaning are joined by the compiler into one line, so a space between words
    // must stand inside one of the quotes. Two columns use different densities: with the 0.3 row
    // of PhysicsText, p_nt_minus_1 takes the input, (0.833 + 0.702)/(2 x 0.3 x 2.287) - 1 = 0.119,
    // where the actual 0.3053 would give 0.099; compressibility_factor takes the actual one. In
    // pressure_se, g widens the error for correlated steps: var 0.04, g 10 and n 1000 give
    // sqrt(0.0004) = 0.02, against 0.0063 for independent values.
    static const Entries columns = {
        {"run, point", "number of the run or the sweep point (from 1)"},
        {"velocity_bound",
         "sweep: the point's velocity bound (random in [0, max-velocity), or given)"},
        {"chart_temperature, chart_pressure",
         "sweep: the window's chart point: T and (pflux + pvirial)/2 (not the fluid's "
         "pressure: see pressure)"},
        {"total_time", "simulated time since the configuration: steps x dt, over all runs"},
        {"temperature", "T = <K>/N, mean kinetic energy per particle over the run"},
        {"temperature_target",
         "with --temperature or --temperatures only: the temperature the equilibration "
         "was coupled to, beside the one the run reached"},
        {"energy", "(<K> + <U>)/N, mean total energy per particle"},
        {"pflux", "(Fx/(2 Lx) + Fy/(2 Ly))/(dt S): momentum carried across the box edges by "
                  "particles alone (forces acting across an edge are not counted); 0 if none "
                  "crossed; noisy"},
        {"pvirial", "<K>/A + <sum(x ax + y ay)>/(2A), A = Lx Ly, with the positions in the box: "
                    "in a periodic box the sum averages to about 0, so pvirial stays near n T "
                    "at any density"},
        {"r2", "mean squared displacement from wrapped positions (as the window shows it)"},
        {"z", "mean over particles of v(end) . v(start)"},
        {"p_nt_minus_1", "(pflux + pvirial)/(2 n T) - 1, n the density input"},
        {"virial_2t", "<x ax + y ay>/(2T), per particle"},
        {"msd_unwrapped",
         "mean squared displacement over the run, positions followed across the edges"},
        {"initial_energy", "sweep: E0, total energy of the point's configuration (with "
                           "--temperatures: as its equilibration left it)"},
        {"pressure",
         "the fluid's pressure: K/A + (W/S + C/(S dt))/(2A), W the pair virial sum(r . F) over "
         "the pairs given a force (minimum-image separations), C the hard-core exchanges' "
         "impulse term sum(-(v_i - v_j) . r_ij); without exchanges LAMMPS's press averaged "
         "over the same steps"},
        {"pressure_se",
         "standard error of pressure from its per-step values: sqrt(var g / n) with g the "
         "larger of the run's own correlation time and the trajectory's since the last "
         "configuration or loaded state (for a mean over n steps), or the largest "
         "block-average estimate over block lengths with at least 16 blocks where larger. "
         "Empty (JSON null) below 5 of the trajectory's correlation times of steps (about 15 "
         "of the run's own where the trajectory's is not yet known), or where settling or the "
         "energy drifts"},
        {"pressure_se_status",
         "reliable: the block averages of the run or of the trajectory reach their plateau "
         "(blocks of at least 16 correlation times whose next length agrees within its own "
         "error, about 500 correlation times of steps); provisional: an error, but neither "
         "reaches it; too short: no error; settling: no error, the fluid is not yet "
         "stationary (the first run after the configuration, or the run's halves, or the run "
         "and the trajectory, differ by more than 4 errors); energy drifts: no error, the "
         "energy's trend (see energy_drift_rate) moved it by more than 1 % of the kinetic "
         "energy over the run (5 % for the first run from the lattice), and the state with "
         "it"},
        {"pressure_correlation_steps",
         "g = 1 + 2 sum rho(k), steps per independent value of the pressure, the one the error "
         "used (a lower bound where the run is too short); empty below 2 steps"},
        {"pressure_se_from",
         "whose correlations pressure_se used: run (its own) or trajectory (the whole "
         "trajectory's since the last configuration or loaded state); empty without an error"},
        {"compressibility_factor", "pressure/(n T), n = N/A the actual density: 1 for an ideal "
                                   "gas"},
        {"energy_change", "the total energy per particle at the run's last step minus at its "
                          "first: near 0 when energy is conserved"},
        {"energy_change_relative",
         "energy_change over the kinetic energy per particle max(K0, <K>)/N: the "
         "configuration's K0, or the run's mean where a cold start has warmed up"},
        {"energy_drift_rate",
         "the slope of the least-squares straight line through the run's per-step total "
         "energy, per particle and unit time"},
        {"energy_warning",
         "1 if |energy_change_relative| > 0.05: the energy moved by more than 5 % of the "
         "kinetic energy over the run (also said on the error stream; the exit code is not "
         "changed)"},
        {"equilibrium", "1 if |E - E0| <= max(|E0|, K0) (E = <K> + <U> of the run, K0 the "
                        "configuration's kinetic energy), else 0"},
    };
    return columns;
}

// Each pair is the command, then what it shows; both outputs print them the other way round, the
// explanation first. The commands are typed text that nothing here parses, so a renamed option has
// to be changed in them too.
const Entries& Examples() {
    // The counts in the explanations follow from the options and must be kept in step with them.
    // The range 0.5:2.0:0.25 includes its end: 0.5, 0.75, 1.0, 1.25, 1.5, 1.75 and 2.0 are the 7
    // temperatures, and --repeat 3 makes 21 systems. Likewise 4 velocity bounds with --repeat 5
    // make 20. In the last one, 50 runs with --discard 10 leave 40 rows for the mean.
    static const Entries examples = {
        {"ljlab-run --seed 1 run --runs 3",
         "three clicks on \"Run\" with the window's defaults, reproducibly"},
        {"ljlab-run --seed 1 --density 0.3 --particles 100 sweep --velocity-bounds 1,2,4,8 "
         "--repeat 5 --summary --keep-going --digits 4 --metadata table.json > table.csv",
         "a handout table: 5 systems at each of 4 velocity bounds, with means and standard errors"},
        {"ljlab-run --seed 1 --particles 250 --density 0.5 --radius 0.001 sweep --temperatures "
         "0.5:2.0:0.25 --equilibrate 20000 --repeat 3 --summary",
         "an isochore: 7 temperatures at density 0.5, 3 systems each, equilibrated at them"},
        {"ljlab-run --seed 2 --density 0.7 --radius 0.001 run --runs 50 --steps 1000 --discard 10 "
         "--summary --dump movie.xyz --dump-every 100",
         "a liquid's averages with error bars, and its trajectory for OVITO, ASE or VMD"},
    };
    return examples;
}

// The "kind" column is explained only here, as Columns() has no entry for it. The limit of about
// 15 correlation times also stands in the pressure_se entry, so the two have to change together.
// The text separates two cases: consecutive runs continue one trajectory and may be correlated,
// while a sweep's repeats are independent, so that 5 systems of spread s have the error s/sqrt(5).
// The text has no line break at its end, because both callers supply what follows.
const char* SummaryText =
    "With --summary, every row starts with a column \"kind\": \"run\" or \"point\" for the rows\n"
    "above, then \"mean\" and \"stderr\" for each group (all runs; or, in a sweep, the systems\n"
    "of one velocity bound), over its rows after the first --discard M. The standard error of\n"
    "consecutive runs is a run's own rule applied to its rows (see pressure_se): empty below\n"
    "about 15 correlation times of rows, since so few runs cannot show whether their means are\n"
    "correlated; the stderr row's pressure_se_status is the standing of the pressure's. A\n"
    "sweep's repeated systems start from configurations of their own, so their error is the\n"
    "plain standard error of independent values, from 2 systems on.";

// The tables are lined up by hand with spaces and need output that keeps the line breaks. Their
// figures can be checked against the formulas: at density 0.3, 0.960/(0.3053 x 2.287) = 1.37, and
// in the 96 x 51 box (96/51 + 51/96)/2 = 1.207. For the coupling at dt 0.002, dt/tau is 0.02, so a
// step at twice the target is scaled by sqrt(1 - 0.01) = 0.995. For the equilibrium test, E0 =
// -0.02, K0 = 1 and E = 0.03 differ by 0.05, which is over |E0| but within K0, so the run passes.
const char* PhysicsText =
    "Which pressure: pflux and pvirial are the window's two measures, kept as they are.\n"
    "pvirial uses the positions inside the box, whose sum averages to about 0 in a periodic\n"
    "box, so it stays near n T at every density; pflux counts only momentum carried by\n"
    "particles across the edges. The fluid's pressure is the pressure column. 250\n"
    "particles, radius 0.001, the other inputs as the window has them, one run of 150000\n"
    "steps after one more (--seed 1 --particles 250 --density n --radius 0.001 run --runs 2\n"
    "--steps 150000; the second row):\n"
    "  density  actual n  T      pflux   pvirial  pressure ± pressure_se  compressibility_factor\n"
    "  0.05     0.0511    1.968  0.122   0.101    0.1041 ± 0.0001         1.04\n"
    "  0.3      0.3053    2.287  0.833   0.702    0.960 ± 0.002           1.37\n"
    "  0.8      0.8681    1.251  1.344   1.081    7.877 ± 0.010           7.25\n"
    "pflux of an ideal gas is n T (Lx/Ly + Ly/Lx)/2, not n T: it divides the flux through\n"
    "the left and right edges by 2 Lx, not by their length Ly (1.207 n T in the 96 x 51\n"
    "box of the first line). The pressure's error holds at the run's energy: at density 0.8\n"
    "the pressure moves by about 3.5 per unit of energy per particle.\n"
    "\n"
    "Energy and the hard core: an exchange keeps the kinetic energy, but the pair gets no\n"
    "force in that step, so it leaves the repulsive wall without the push that would give\n"
    "back the potential energy it loses. With the default radius 0.9 (on the wall) the\n"
    "energy drains: 250 particles at density 0.3 fall from 1.65 to 1.26 per particle over\n"
    "10^6 steps, and still drain at dt = 0.0005; with --radius 0.5 the energy stays at\n"
    "1.68. See it in the energy column of --runs 10 --steps 100000. At a large time step the\n"
    "hard core feeds energy instead: --seed 1 --particles 250 --density 0.8 --time-step\n"
    "0.01 run --runs 5 --steps 10000 climbs from -0.652 to -0.241 per particle (radius\n"
    "0.001: -0.648 to -0.635); at --time-step 0.002 it drains, -0.663 to -0.737. The\n"
    "energy_warning column flags a run whose energy moved by more than 5 % of the kinetic\n"
    "energy.\n"
    "\n"
    "Sums: up to 250 particles the potential, kinetic and virial sums of a step are each one\n"
    "chain, in pair or particle order, as the window sums them. Above, each particle's own\n"
    "pairs are summed first, then the particles by groups of 1024, then the groups in order:\n"
    "a fixed order, the same for any --threads, with shorter chains that round less. The\n"
    "trajectory (positions, velocities, exchanges) does not depend on it.\n"
    "\n"
    "Equilibrium: a run is out of equilibrium when |E - E0| > max(|E0|, K0): the window's\n"
    "test |E - E0| > |E0| wherever |E0| >= K0, and the configuration's kinetic energy K0\n"
    "where E0 is near 0 (a dense system at an ordinary temperature), where |E0| alone would\n"
    "fail runs that conserve energy well.\n"
    "\n"
    "A temperature asked for (run --temperature T, sweep --temperatures LIST): the\n"
    "equilibration's steps are coupled to T by Berendsen's weak coupling (Berendsen et al.\n"
    "1984): after each step every velocity's departure from the centre of mass's is scaled\n"
    "by sqrt(1 + (dt/tau)(T/T_step - 1)), T_step = K/N of that step, tau = 0.1 (50 steps\n"
    "at dt 0.002), the scale kept within [0.8, 1.25]. A standard scheme, gentler than\n"
    "setting T every k steps: it takes a melting lattice's energy off smoothly. Its kinetic\n"
    "energy fluctuates less than the canonical one, which is why it serves the equilibration\n"
    "only. The centre of mass keeps the momentum the lattice gave it (0). Then E0 and K0 are\n"
    "those the equilibration left, and the measured runs are plain velocity-Verlet with the\n"
    "energy watch as ever: their temperature is the one the fluid holds at that energy.\n"
    "The dense or cold fluid keeps releasing potential energy for a while (the gas at\n"
    "n = 0.05, T = 0.5 warms over some 10^4 steps): run's --equilibrate is 50000 steps by\n"
    "default; a sweep's points settle --equilibrate steps, 500 unless given. 250 particles,\n"
    "radius 0.001, 50000 steps coupled, one run of 20000; the mean temperature reached over\n"
    "seeds 1 to 6 ± the spread (standard deviation) of the six:\n"
    "  density  T asked 0.5   T asked 1.0    T asked 2.0\n"
    "  0.05     0.500 ± 0.013  0.998 ± 0.011  2.004 ± 0.018\n"
    "  0.5      0.506 ± 0.014  0.997 ± 0.017  2.001 ± 0.025\n"
    "  0.8      0.503 ± 0.005  0.997 ± 0.022  2.004 ± 0.027\n"
    "After only 5000 coupled steps the gas at T = 0.5 reaches 0.550 (still warming), the\n"
    "others within 3.5 %. An equilibration whose last step is more than 10 % from its\n"
    "target is warned of on the error stream (too few steps, or a time step at which the\n"
    "fluid heats faster than the coupling cools it); the exit code is not changed.";

} // namespace

// The text is broken into lines and indented by hand, and it ends without a line break. The
// terminal's caller therefore has to add its own, while in ManualPage the escaping step ends the
// last line. "See below" points at PhysicsText, which HelpGlossary prints after the options, so
// the wording relies on that order.
std::string HelpDescription() {
    // Several numbers follow from rules elsewhere. The exit codes 130 and 143 are 128 plus the
    // signal's number, 2 for SIGINT and 15 for SIGTERM, the same sum the signal handler uses when
    // a second signal ends the program. Seventeen significant digits are enough to read any double
    // back exactly. Above 2^53 a double can no longer hold every whole number, so a step count
    // derived from a time would not be exact there.
    return "ljlab-run: the ljlab simulation from the command line.\n"
           "\n"
           "  run    set up as \"Initial Configuration\" does, then K runs of S steps, as K "
           "clicks\n"
           "         on \"Run\"; one row per run.\n"
           "  sweep  the pressure-temperature sweep: P points, each a fresh system with a random\n"
           "         (or given) velocity bound, N equilibration steps and N measured steps; one\n"
           "         row per point. With --temperatures, one point per temperature, its\n"
           "         equilibration coupled to it (see below).\n"
           "\n"
           "Numbers are read as the window reads them (whole numbers: digits or $hex; decimals\n"
           "with \".\"), and every input must be positive. Output is CSV with '#' comment lines\n"
           "first: the command line as typed, every option in effect, the version, the inputs,\n"
           "the seed and what the configuration gave. With --metadata FILE that goes to FILE as\n"
           "one JSON object instead and the output is a plain table. --json writes the rows as\n"
           "JSON lines only (the description on standard error, or in --metadata). Options may\n"
           "stand before or after the command. Every output path is checked before the first\n"
           "step.\n"
           "\n"
           "Files beside the rows (each reads with pandas.read_csv and no options): --thermo\n"
           "FILE --thermo-every K, a line every K-th step (run or point, 0 in the equilibration\n"
           "before a run's --temperature runs; step, time, temperature, ke/pe/etotal per\n"
           "particle, the step's mechanical pressure); --rdf FILE,\n"
           "g(r) of each run or point (up to half the shorter box side, at most 5; pair\n"
           "distances every 10th step); --speeds FILE, the speed histogram of each run or point\n"
           "as a density with the 2D Maxwell-Boltzmann density at its temperature. --dump\n"
           "writes extended XYZ with masses 1 and momenta = velocities (ASE's get_velocities()\n"
           "gives them); steps continue those of a loaded state (its time over dt).\n"
           "\n"
           "Ctrl-C (SIGINT) or SIGTERM: the step under way is finished, then everything asked\n"
           "for is written for the state reached (state, LAMMPS files, the trajectory's whole\n"
           "frames, thermo, distributions; the header or metadata says \"interrupted at step k\n"
           "of S of run r\"); exit 130 (143 for SIGTERM). A second signal ends at once and\n"
           "leaves no temporary file.\n"
           "\n"
           "State files (--save-state, --load-state): '#' comment lines with the inputs they were\n"
           "made with (\"# density 0.8\", radius, time_step, max_velocity, view, time); then\n"
           "\"N Lx Ly\"; then N lines \"x y vx vy ax ay\" (or \"x y vx vy\"), each number in the\n"
           "fewest digits that read back exactly (at most 17 significant digits). A loaded\n"
           "state takes its inputs from its comments (an option may repeat the density, not\n"
           "contradict it; without one the density is N/(Lx Ly)); four columns get the\n"
           "accelerations of their positions; a position outside the box is brought into it\n"
           "by whole box lengths, and two particles at one point of the periodic box are\n"
           "refused (a state that could not load again is not saved). A loaded time whose step\n"
           "count exceeds 2^53 is refused.\n"
           "\n"
           "What a step may cost is checked before the first: a hard-core radius beyond the\n"
           "cut-off 2 under which a step would test more than 2e8 pairs is refused; a box so\n"
           "crowded that it would, or a velocity bound that crosses the box in one step, is\n"
           "warned of. Beyond 250 particles a particle that moved more than a box length in\n"
           "one step comes back into the box whole, its crossings counted in Pflux.\n"
           "\n"
           "Exit codes: 0 done; 1 the results or an output file could not be written; 2 bad\n"
           "input (options or a state file); 3 a run or sweep point out of equilibrium (after its\n"
           "row; the state reached is still saved); 4 an arithmetic fault; 130 and 143\n"
           "interrupted by SIGINT or SIGTERM (everything asked for written).";
}

// Joins the tables and prose blocks unescaped, in the order the manual page also uses. The
// plus-minus signs stay as they stand in the source, so the terminal must read the source's
// encoding.
std::string HelpGlossary() {
    std::ostringstream text;
    text << "Columns:\n";
    for (const auto& [name, meaning] : Columns()) {
        // A meaning goes out as one long line with no wrapping here; a line break inside an entry
        // would lose the two-space indent.
        text << "  " << name << ": " << meaning << "\n";
    }
    text << "\n" << SummaryText << "\n\n" << PhysicsText << "\n\nExamples:\n";
    for (const auto& [command, meaning] : Examples()) {
        // The explanation becomes a shell comment above its command, so both lines can be pasted
        // into a shell together.
        text << "  # " << meaning << "\n  " << command << "\n";
    }
    return text.str();
}

namespace {

// Text for troff: backslashes and leading dots or quotes made harmless.
std::string Troff(const std::string& text) {
    std::ostringstream out;
    std::istringstream in(text);
    // getline drops the line break and the loop writes one after every line, so the result ends
    // with exactly one break whether or not the text did. ManualPage relies on this to start its
    // next macro on a new line. Empty text gives empty output.
    for (std::string line; std::getline(in, line);) {
        std::string escaped;
        for (const char c : line) {
            // Working byte by byte is sound for UTF-8, since no byte of a longer character equals
            // a backslash or a minus. A bare "-" may be typeset as a hyphen, which a shell would
            // not accept when pasted, so --runs becomes \-\-runs. A backslash becomes \e, which
            // prints one.
            escaped += c == '\\' ? std::string("\\e")
                                 : (c == '-' ? std::string("\\-") : std::string(1, c));
        }
        // The plus-minus sign as troff's own character, not as UTF-8 bytes.
        for (std::size_t at; (at = escaped.find("±")) != std::string::npos;) {
            // This must come after the character loop, which would otherwise escape the backslash
            // and the minus of \(+- itself. The sign takes more than one byte, so its length is
            // measured and not taken as 1. The search restarts at the front each time and ends
            // because the replacement holds no such sign.
            escaped.replace(at, std::string("±").size(), "\\(+-");
        }
        // troff takes a line that begins with a dot or an apostrophe as a request and would
        // swallow it as text. The zero-width \& in front makes it ordinary: ".5" becomes "\&.5".
        // Elsewhere in a line both characters are harmless and stay.
        if (!escaped.empty() && (escaped[0] == '.' || escaped[0] == '\'')) {
            escaped.insert(0, "\\&");
        }
        out << escaped << "\n";
    }
    return out.str();
}

} // namespace

// Hand-written macros and plain text are kept apart: only the text goes through Troff, as escaping
// a macro line would print it instead of running it. optionsHelp must therefore arrive as plain
// text, not already escaped. Text laid out by hand stands between .nf and .fi, which keep its line
// breaks, while the summary and the meanings are left for troff to fill.
std::string ManualPage(const std::string& optionsHelp) {
    std::ostringstream page;
    // LJLAB_VERSION has to be a string literal, since it is joined to its neighbours by standing
    // next to them. The empty argument in .TH is the date. No line break is written before .fi,
    // because Troff has already ended the line.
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
        // .TP takes the next line as the tag and the text after it as the indented body. The break
        // that ends Troff(name) is what separates the two; without it the meaning would run into
        // the bold name.
        page << ".TP\n.B " << Troff(name) << Troff(meaning);
    }
    // PhysicsText needs .nf for its tables, and .fi must follow before the examples, or their
    // explanations would not be filled.
    page << ".SH SUMMARY ROWS\n"
         << Troff(SummaryText) << ".SH PRESSURE, ENERGY AND EQUILIBRIUM\n.nf\n"
         << Troff(PhysicsText) << ".fi\n.SH EXAMPLES\n";
    for (const auto& [command, meaning] : Examples()) {
        // The explanation is filled as a paragraph, while the command is indented by .RS and kept
        // on its own line by .nf. Both are undone inside the loop, so each example starts from the
        // same state.
        page << Troff(meaning) << ".PP\n.nf\n.RS\n" << Troff(command) << ".RE\n.fi\n.PP\n";
    }
    return page.str();
}
