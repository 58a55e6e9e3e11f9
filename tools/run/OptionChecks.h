#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

// The checks of ljlab-run's option values, as CLI11 validators. Each refuses a text in the
// tool's words (CLI11 puts the option's name and ": " before them), an empty text first.
CLI::Validator NonEmpty();
CLI::Validator WholeNumber(int low, int high);
CLI::Validator ParticleCount(); // a whole number from 1 to MaxToolParticles
CLI::Validator PositiveDecimal();
CLI::Validator ViewSize();         // WxH, whole numbers of at least 1
CLI::Validator VelocityBounds();   // comma-separated positive decimals
CLI::Validator TemperatureLists(); // a list or a range (TemperatureList.h)

// The words of a comma-separated list (an empty word between two commas included).
std::vector<std::string> CommaSeparated(const std::string& text);
