#pragma once

#include "engine/SimulationState.h"

#include <gtest/gtest.h>

// Starts every test from the zeroed process-wide state, as the program does at start.
class FreshState : public ::testing::Test {
  protected:
    void SetUp() override { State = SimulationState{}; }
    void TearDown() override { State = SimulationState{}; }
};
