#pragma once

#include "class/ClassStore.h"

#include <string>
#include <vector>

// The class's table: every row of every hand-in's lab record, after the student, the
// hand-in's id and time and its verdict; one header, the lab record's own after those four.
std::string ClassCsv(const std::vector<Handin>& handins);
