/*
 * Finds the help text of a control by comparing its design name with the keys of a fixed table.
 * The table pairs views of string literals, so a lookup allocates nothing and the returned view
 * stays valid for the whole run. Nothing is written once the table is initialised, so lookups
 * share no changing state and may run in any order, also on several threads at once. Adding or
 * rewording a help text means editing the table alone. A name the table lacks gives an empty view
 * instead of an error.
 */
#include "texts/ExplanationTexts.h"

#include <utility>

namespace {

// Adjacent literals are joined without a separator, so the space that ends a piece is what keeps
// two words apart. Figures such as 250 and steps/20 are plain text and must be edited here when
// the behaviour they describe changes. The worked values follow from the formulas: for Edit11 a
// bound of 5 gives 25/12, about 2; for Edit15, Pflux = 0 and Pvirial = nT give nT/(2nT) − 1 =
// −0.5. In Edit10, v equal to v0 leaves the mean of v², twice the kinetic energy per particle,
// hence 2T.
const std::pair<std::string_view, std::string_view> Texts[] = {
    // Inputs
    {"Edit1", "How crowded the particles are: how many sit on each unit of area. "
              "Number density n in reduced units (particle size σ = 1). The box gets the view's "
              "proportions and an area of about N/n, its sides rounded down to whole numbers, so "
              "the density reached is a little higher. Below about 0.3 the system is a gas, around "
              "0.7 a liquid; above about 1 the starting grid presses the particles into each "
              "other's repulsive cores and the energy blows up."},
    {"Edit2", "How many particles there are: 2 to 250. "
              "A single particle does not fill one row of the starting grid and is refused with "
              "an error; fewer than about 20 give noisy averages."},
    {"Edit14", "How close two particles may come before they bounce off each other like billiard "
               "balls. "
               "This is the radius of a hard core around each particle's centre: when another "
               "particle's centre comes inside it while the two approach, they exchange their "
               "velocities. The bouncing pair gets no force in that step, so at 0.9 the total "
               "energy drains slowly (about a quarter over 10⁶ steps at density 0.3), and at a "
               "large time step it can grow instead; at 0.5 and below it hardly ever acts."},
    {"Edit13", "How far the clock moves on in each step of the simulation: smaller is more "
               "accurate but slower. "
               "The time step Δt of the velocity-Verlet integrator, in reduced time units. 0.001 "
               "to 0.005 conserves energy well; at 0.01 a dense fluid with the hard core gains "
               "energy run after run, and much above the energy runs away and runs end with "
               "\"System is not in equilibrium!\"."},
    {"Edit4", "How many steps one Run (or one movie frame) makes. "
              "A Run plots one energy point every steps/20 steps. Typing here empties the energy "
              "chart."},
    {"Edit11", "How fast the particles may start: the larger, the hotter the start. "
               "Each velocity component starts uniform between 0 and this bound, then the mean is "
               "subtracted so that the total momentum is zero. The starting temperature is about "
               "bound²/12 (5 gives about 2)."},
    {"Edit3", "How many steps each point of the pressure-temperature sweep settles and then "
              "measures. "
              "Each point builds a fresh start with a random velocity bound between 0 and Max. "
              "Velocity, runs this many steps to settle (equilibrate), then as many again to "
              "measure. Typing here empties that chart."},
    // Outputs
    {"Edit12", "How much simulated time has passed since Initial Configuration. "
               "The number of steps times Δt, added up over every Run and movie frame."},
    {"Edit5", "How hot the fluid is: the average energy of motion of a particle. "
              "Temperature T = ⟨K⟩/N, the mean kinetic energy per particle over the last run "
              "(mass 1, Boltzmann's constant 1; in two dimensions each particle carries T of "
              "kinetic energy on average)."},
    {"Edit6", "The energy of motion plus the energy of the forces between particles, per "
              "particle. "
              "(⟨K⟩ + ⟨U⟩)/N averaged over the last run; U is the Lennard-Jones energy "
              "4(1/r¹² − 1/r⁶) of the pairs closer than 2. With a small time step it stays near "
              "its starting value."},
    {"Edit7", "How hard the particles that cross the box edges push, counted from the momentum "
              "they carry across. "
              "(Fx/(2Lx) + Fy/(2Ly)) / (Δt·steps), Fx and Fy the momentum through the vertical and "
              "the horizontal edges; each flux is divided by the other side's length, so an ideal "
              "gas gives nT·(Lx/Ly + Ly/Lx)/2, about 1.2 nT in the default box. It is 0 when no "
              "particle crossed an edge, and noisy in short runs. The forces acting across the "
              "edges are left out, so it is not the fluid's pressure (at density 0.8 about a sixth "
              "of it); the Measurements window and the lab record's pressure column give that."},
    {"Edit8", "A pressure from the particles' positions and forces, as a textbook formula writes "
              "it. "
              "⟨K⟩/A + ⟨Σ(x·ax + y·ay)⟩/(2A), A = Lx·Ly the box area, x, y the positions in the "
              "box and ax, ay the accelerations. In a periodic box the sum averages to about 0, so "
              "it stays near nT at every density: not the fluid's pressure. That is the lab "
              "record's pressure column: the same formula with the pair separations, ⟨K⟩/A + "
              "⟨Σ r·F⟩/(2A) over the pairs, hard-core exchanges included."},
    {"Edit9", "How far the particles moved during the last run (the average of the squared "
              "distance). "
              "The average over particles of (x − x0)² + (y − y0)², x0, y0 the positions at its "
              "start. The positions are wrapped into the box, so a particle that crossed an edge "
              "counts as having jumped about a box length: read it as diffusion only when no "
              "particle crossed an edge."},
    {"Edit10", "How much the particles still move as they did at the start of the run. "
               "Velocity correlation Z: the average over particles of v·v0, the final velocity "
               "times the velocity at the start of the last run. It is 2T for a run too short to "
               "change anything and falls towards 0 as collisions randomise the velocities."},
    {"Edit15", "How far the two pressures above are from those of an ideal gas. "
               "(Pflux + Pvirial) / (2nT) − 1, n the typed density. Neither is the fluid's "
               "pressure, so this is not the compressibility factor minus 1 and stays within a few "
               "tenths of 0 at any density; the lab record's compressibility_factor, P/(nT) with "
               "the fluid's pressure, is. When no particle crossed an edge Pflux is 0, which pulls "
               "it towards −0.5."},
    {"Edit16", "The pull and push between particles, measured against their energy of motion. "
               "The virial per particle over 2T: ⟨x·ax + y·ay⟩/(2T), with the positions in the "
               "box. 0 when no forces act, and about 0 at every density in a periodic box, for the "
               "same reason as Pvirial."},
    // Buttons
    {"Button10",
     "Shows or hides the instructions. The first click also enables Initial Configuration "
     "and Clear."},
    {"Button1",
     "Places the particles in the box on a regular grid and gives them random speeds. "
     "Reads the inputs, builds the box and a staggered lattice with random velocities of "
     "zero total momentum, and draws it. Its total energy E0 is the reference of the "
     "equilibrium test."},
    {"Button2", "Whitens the particle view. When no movie or run is going, Initial "
                "Configuration becomes available again. Charts and outputs stay."},
    {"Button4",
     "Lets the particles move for \"# of Time Intervals\" steps and shows the averages. "
     "Plots the energies per particle of the velocity-Verlet steps. When the mean total "
     "energy E drifts from E0 by more than |E0|, or than the configuration's kinetic "
     "energy K0 where that is larger (E0 near 0), it stops with \"not in equilibrium\"."},
    {"Button7", "Lets the particles move on and on, redrawing them after every batch of steps. "
                "Runs one batch of \"# of Time Intervals\" steps per timer tick until Stop Movie; "
                "the energy points go on accumulating."},
    {"Button8", "Stops the movie; the system stays as it is, ready for Run or another movie."},
    {"Button3", "Closes the program at once; nothing is saved."},
    {"Button5", "Measures pressure against temperature for one new system after another, one point "
                "each. "
                "Every 10 ms a fresh system with a random velocity bound is equilibrated and "
                "measured, and the mean (Pflux + Pvirial)/2 is plotted against its temperature."},
    {"Button9", "Stops the sweep; its points stay on the chart."},
    {"Button6", "Deletes every point of the pressure-temperature chart."},
    // View and charts
    {"image1", "The particles in the box, where they are after the last step. "
               "Each picture hangs to the right of and below its particle; the box has the view's "
               "proportions and repeats itself beyond every edge. Right-click and tick \"Draw "
               "Particles to Scale\" to see each particle at its real size."},
    {"Chart2", "The energy of motion (red) and of the forces (green) per particle, as the run goes "
               "on. "
               "Each point is averaged over the steps since the previous one. The horizontal axis "
               "counts steps: for a Run the step number times the sampling interval (steps/20), "
               "for the movie the total number of movie steps; it is not the simulated time."},
    {"Chart1", "One point per sweep step: a pressure against the temperature of that step. "
               "The point is the mean (Pflux + Pvirial)/2; both stay near nT, so the points "
               "scatter about the line P = nT at any density. The fluid's pressure of each "
               "point is in the lab record's pressure column, and on this chart with the "
               "right-click menu's \"Show Pressure P\"."},
    {"Memo1", "How to use the program."},
};

} // namespace

// Whole names are compared, letter case included: "Edit1" does not match the key "Edit10", and
// "Image1" finds nothing because the key is "image1". `designName` is read during the call and not
// kept, so it may view a temporary string, and the result does not depend on how long that string
// lives. It must not be built from a null pointer, which string_view does not allow. A control
// that is renamed in the design needs the same change to its key, or its help text silently
// becomes empty.
std::string_view ExplanationText(std::string_view designName) {
    // The entries are grouped by kind and not sorted (Edit14 stands before Edit13), so a binary
    // search would miss keys; the scan starts at the front and needs no order. "Edit4" is found at
    // the fifth comparison, while "Memo1" or an unknown name takes the whole table. Binding by
    // reference avoids copying the two views of each entry.
    for (const auto& [name, text] : Texts) {
        // The comparison looks at length and characters, not at addresses, so a name put together
        // at run time matches its literal key. The keys are all different; if one were entered
        // twice, the earlier entry would win and the later text would never be returned.
        if (name == designName) {
            // Copies a pointer and a length; the characters stay in the literal. The view's size
            // counts bytes, and signs such as σ, ² or ⟨ take more than one byte in UTF-8, so
            // cutting a text at a byte count could split a character.
            return text;
        }
    }
    // Reached for an unlisted name and also for an empty one, as no key is empty. The view has
    // size 0 and a null data(), so test it with empty() and do not hand data() to code that
    // expects a C string. Since every entry has a text, an empty result can only mean that the
    // name was not found.
    return {};
}
