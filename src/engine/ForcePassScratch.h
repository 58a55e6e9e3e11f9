#pragma once

#include "engine/GatherScratch.h"
#include "engine/ListedPassScratch.h"

// What the force passes over a neighbour list keep between steps, beside the list: the
// listed pass's buffers and the gathering pass's. Each part notes the list build it was made
// for (NeighbourList::Builds), so it must follow one list: replace both or neither.
struct ForcePassScratch {
    ListedPassScratch listed;
    GatherScratch gathered;
};
