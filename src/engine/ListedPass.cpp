// The listed pass and its threads, in one picture.
//
// The particles 1..N are cut into `parts` runs of whole sum groups (1024 particles each),
// one per thread, longer where a thread went faster since the last cut (PartCuts); a part owns its
// rows (particles) and walks their pairs (i, j), i < j, in list order, each pair's force added to
// both particles at once. A pair whose j lies in a later part would add to another thread's
// particle, so it is taken out beforehand:
//   1. MarkFromEarlierParts (once per list build): marks every particle with a pair from an
//      earlier part, and lists those pairs by the part they come from and the one they reach.
//   2. PartRun::Run, one per thread: first the products of the earlier parts' pairs that
//      reach its particles, which start their sums (TakeCrossings), so that every
//      particle's sum keeps the pair loop's order whatever the thread count; then its own
//      pairs. A pair inside the hard core that touches a marked (or held) particle is not
//      decided here: its particles are held and the exchange waits. A row whose pairs are
//      done gets its second half-kick at once.
//   3. AfterParts (one thread): the waiting exchanges in pair order, then each held
//      particle's acceleration made again from its pairs, then the groups' sums that
//      changed. The per-group sums are added in group order at the end.
// No thread writes what another reads in the same phase; the phases meet at the joins of
// ForParts. On one part steps 1 and 3 do nothing, nor does the start of step 2.

#include "engine/ListedPass.h"

#include "engine/AfterParts.h"
#include "engine/ArithmeticFault.h"
#include "engine/CrossingPairs.h"
#include "engine/PartRun.h"
#include "engine/SumOrder.h"
#include "engine/Threads.h"

#include <algorithm>
#include <array>
#include <chrono>

using namespace listed;

void ListedForcePass(const ListedPassSystem& system, Real& PotentialSum, PressureTerms& terms,
                     const KickRequest& kick, int parts) {
    const NeighbourList& list = system.list;
    const int N = system.N;
    ListedPassScratch& s = system.scratch.listed;
    const int groups = SumGroups(N);
    s.groupSums.resize(4 * static_cast<std::size_t>(groups));
    s.groupFlags.resize(static_cast<std::size_t>(groups));
    if (parts > 1 && (s.build != list.Builds() || s.parts != parts)) {
        s.cuts.Recut(groups, parts);
        MarkFromEarlierParts(list, N, parts, s);
        s.build = list.Builds();
        s.parts = parts;
    }
    s.waiting.resize(static_cast<std::size_t>(parts));
    s.exchanged.resize(static_cast<std::size_t>(parts));
    const std::size_t sumsSize = 2 * (static_cast<std::size_t>(N) + 1);
    const bool sumsZeroed = s.sumsZero && s.sums.size() == sumsSize;
    s.sumsZero = false;
    s.sums.resize(sumsSize);
    const Pass pass{.list = list,
                    .partners = list.Partners(),
                    .x = system.X.Base(),
                    .y = system.Y.Base(),
                    .ax = system.AX.Base(),
                    .ay = system.AY.Base(),
                    .acc = s.sums.data(),
                    .sumsZeroed = sumsZeroed,
                    .vx = system.VX.Base(),
                    .vy = system.VY.Base(),
                    .N = N,
                    .width = system.BoxWidth,
                    .height = system.BoxHeight,
                    .radius = system.ParticleRadius,
                    .grouped = SumsByGroups(N),
                    .kick = kick,
                    .marks = parts > 1 ? s.marks.data() : nullptr,
                    .crossing = parts > 1 ? &s.crossing : nullptr,
                    .reaching = parts > 1 ? &s.reaching : nullptr,
                    .parts = parts,
                    .groupSums = s.groupSums.data(),
                    .groupFlags = s.groupFlags.data()};
    std::array<PressureTerms, MaxParts> partTerms;
    std::array<char, MaxParts> completed;
    Real chain = PotentialSum;
    // One part takes every group (the parts' cuts stay for the next pass on several).
    const int whole[2] = {0, groups};
    ForCuts(parts > 1 ? s.cuts.cuts.data() : whole, parts, [&](int t, int g0, int g1) {
        const std::size_t k = static_cast<std::size_t>(t);
        const auto start = std::chrono::steady_clock::now();
        s.waiting[k].clear();
        s.exchanged[k].clear();
        PartRun run(pass, t, GroupFirst(g0), std::min(N + 1, GroupFirst(g1)), chain, &s.waiting[k],
                    &s.exchanged[k]);
        completed[k] = run.Run();
        partTerms[k] = run.Terms();
        if (parts == 1) {
            chain = run.Potential();
        } else {
            s.cuts.seconds[k] +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    });
    for (int t = 0; t < parts; ++t) {
        terms.exchanges += partTerms[static_cast<std::size_t>(t)].exchanges;
    }
    if (parts == 1) {
        terms.collision = partTerms[0].collision;
        terms.exchangedPotential = partTerms[0].exchangedPotential;
    }
    if (std::find(completed.begin(), completed.begin() + parts, 0) != completed.begin() + parts) {
        if (!pass.grouped) {
            PotentialSum = chain;
        }
        ThrowDivisionByZero();
    }
    s.sumsZero = true; // every part read and cleared its particles' sums
    if (parts > 1) {
        AfterParts(pass, s, parts).Run(terms);
    }
    // The groups' sums in order.
    Real potential = PotentialSum, kinetic = kick.apply ? *kick.kinetic : 0,
         virial = kick.apply ? *kick.virial : 0;
    for (int g = 0; g < groups; ++g) {
        const Real* sums = s.groupSums.data() + 4 * static_cast<std::size_t>(g);
        potential += sums[SumU];
        terms.pairVirial += sums[SumW];
        kinetic += sums[SumK];
        virial += sums[SumV];
    }
    PotentialSum = pass.grouped ? potential : chain;
    if (kick.apply) {
        *kick.kinetic = kinetic;
        *kick.virial = virial;
    }
}
