#pragma once

#include "formats/LabRecord.h"

#include <string>
#include <vector>

// How the movie of a record's row can be replayed from the record alone: the record keeps
// only its last frame, so the movie's steps are those from the row before it (from its
// Total Time, or from 0 after a configuration, and the steps of any equilibrations between)
// to the movie's Total Time, at its Time
// Interval; the last frame took its # of Time Intervals. `problem` says why a movie cannot
// be replayed (the other fields mean nothing then).
struct MoviePlan {
    double steps = 0;    // the movie's steps, all frames
    long long frame = 0; // the last frame's
    std::string problem;
};
MoviePlan PlanMovie(const std::vector<LabRow>& rows, std::size_t k);
