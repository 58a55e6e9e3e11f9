#pragma once

#include "engine/SimulationState.h"

#include <gtest/gtest.h>

// Every test gets a system of its own, zero at start, as the program's is.
class FreshState : public ::testing::Test {
  protected:
    SimulationState State;
};
