/*
 * Completes a pass whose particles were worked on in several parts. Run first settles the waiting
 * pairs one by one and adds up the impulse terms of all exchanges; if no pair waited, it ends
 * there. Otherwise threads share out the groups, each redoing its held particles and then the
 * flagged sums of its groups. Those threads only read the sorted exchange list, which is never
 * emptied, so one object serves one pass.
 */
#include "engine/AfterParts.h"

#include "engine/Integrator.h"
#include "engine/SumOrder.h"
#include "engine/Threads.h"

#include <algorithm>

namespace listed {

void AfterParts::Exchanges(PressureTerms& terms) {
    for (int t = 0; t < parts_; ++t) {
        const std::vector<Exchange>& done = s_.exchanged[static_cast<std::size_t>(t)];
        exchanged_.insert(exchanged_.end(), done.begin(), done.end());
    }
    const int* partners = p_.partners;
    for (int t = 0; t < parts_; ++t) {
        // These run in sequence because an exchange alters velocities that a later waiting pair
        // with the same particle may test.
        for (const int place : s_.waiting[static_cast<std::size_t>(t)]) {
            const int i = p_.list.Owner(place), j = partners[place];
            Real dx = p_.x[i] - p_.x[j], dy = p_.y[i] - p_.y[j];
            MinimumImage(dx, dy, p_.width, p_.height);
            Real s = 0;
            if (ExchangeIfApproaching(p_.vx, p_.vy, i, j, dx, dy, s)) {
                ++terms.exchanges;
                exchanged_.push_back({place, -s});
                // The pair's energy and virial count in the row of its owner i, so only i's group
                // is flagged. Particles count from 1: i = SumGroup still falls in group 0, i =
                // SumGroup + 1 in group 1.
                s_.groupFlags[static_cast<std::size_t>((i - 1) / SumGroup)] |= PairSumsAgain;
            }
        }
    }
    // Every exchange's impulse term in pair order, as one part sums them.
    std::sort(exchanged_.begin(), exchanged_.end());
    // The sorting also serves Exchanged, whose binary search fails on an unsorted list.
    for (const Exchange& e : exchanged_) {
        terms.collision += e.second;
        const int i = p_.list.Owner(e.first), j = partners[e.first];
        Real dx = p_.x[i] - p_.x[j], dy = p_.y[i] - p_.y[j];
        MinimumImage(dx, dy, p_.width, p_.height);
        terms.exchangedPotential += PairPotentialAt(dx, dy);
    }
}

// Particle k's acceleration again: its pairs (i, k) in ascending i subtracted, then its own
// pairs added, the exchanged ones left out; then its kick.
void AfterParts::Particle(int k, std::vector<int>& places) {
    // u and w are by-products here; PairSums adds them up per group.
    Real fx = 0, fy = 0, u = 0, w = 0;
    Real ax = 0, ay = 0;
    p_.list.IncomingPlaces(k, places);
    for (const int place : places) {
        if (!Exchanged(place)) {
            PairProducts(p_.x, p_.y, p_.list.Owner(place), k, p_.width, p_.height, fx, fy, u, w);
            ax -= fx;
            ay -= fy;
        }
    }
    for (int place = p_.list.First(k); place < p_.list.First(k + 1); ++place) {
        if (!Exchanged(place)) {
            PairProducts(p_.x, p_.y, k, p_.partners[place], p_.width, p_.height, fx, fy, u, w);
            ax += fx;
            ay += fy;
        }
    }
    p_.ax[k] = ax;
    p_.ay[k] = ay;
    if (p_.kick.apply) {
        p_.vx[k] = HalfKicked(p_.vx[k], ax, p_.kick.dt);
        p_.vy[k] = HalfKicked(p_.vy[k], ay, p_.kick.dt);
    }
}

void AfterParts::PairSums(int g) {
    Real groupU = 0, groupW = 0, fx = 0, fy = 0, u = 0, w = 0;
    const int last = std::min(p_.N, GroupFirst(g + 1) - 1);
    for (int i = GroupFirst(g); i <= last; ++i) {
        // Each row is summed on its own before it joins the group: adding the terms straight to
        // the group would round differently.
        Real rowU = 0, rowW = 0;
        for (int place = p_.list.First(i); place < p_.list.First(i + 1); ++place) {
            if (!Exchanged(place)) {
                PairProducts(p_.x, p_.y, i, p_.partners[place], p_.width, p_.height, fx, fy, u, w);
                rowU += u;
                rowW += w;
            }
        }
        groupU += rowU;
        groupW += rowW;
    }
    // Each group has four neighbouring slots, so group 2 starts at 8, and threads on different
    // groups write different slots.
    s_.groupSums[4 * static_cast<std::size_t>(g) + SumU] = groupU;
    s_.groupSums[4 * static_cast<std::size_t>(g) + SumW] = groupW;
}

// Reads velocities and accelerations, so the group's held particles must be finished first.
void AfterParts::TermSums(int g) {
    Real kinetic = 0, virial = 0;
    const int last = std::min(p_.N, GroupFirst(g + 1) - 1);
    for (int k = GroupFirst(g); k <= last; ++k) {
        kinetic += KineticTerm(p_.vx[k], p_.vy[k]);
        virial += VirialTerm(p_.x[k], p_.y[k], p_.ax[k], p_.ay[k]);
    }
    s_.groupSums[4 * static_cast<std::size_t>(g) + SumK] = kinetic;
    s_.groupSums[4 * static_cast<std::size_t>(g) + SumV] = virial;
}

void AfterParts::Run(PressureTerms& terms) {
    Exchanges(terms);
    // Only a waiting pair holds particles.
    std::size_t waiting = 0;
    for (int t = 0; t < parts_; ++t) {
        waiting += s_.waiting[static_cast<std::size_t>(t)].size();
    }
    s_.waited += static_cast<long long>(waiting);
    if (waiting == 0) {
        return;
    }
    const int groups = SumGroups(p_.N);
    ForParts(0, groups, parts_, [&](int, int g0, int g1) {
        std::vector<int> places;
        const int last = std::min(p_.N, GroupFirst(g1) - 1);
        // All held particles of this share come before its sums. A group is never split between
        // threads, so TermSums finds its particles complete.
        for (int k = GroupFirst(g0); k <= last; ++k) {
            if ((p_.marks[k] & Held) != 0) {
                Particle(k, places);
                p_.marks[k] &= static_cast<unsigned char>(~Held);
            }
        }
        for (int g = g0; g < g1; ++g) {
            if ((s_.groupFlags[static_cast<std::size_t>(g)] & PairSumsAgain) != 0) {
                PairSums(g);
            }
            if ((s_.groupFlags[static_cast<std::size_t>(g)] & TermSumsAgain) != 0) {
                TermSums(g);
            }
        }
    });
}

} // namespace listed
