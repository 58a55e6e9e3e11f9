/*
 * Builds the message boxes' texts from a shared lead and a reason, joined at compile time. The
 * pointers below the namespace refer to constants that live as long as the program, so a caller
 * may keep them.
 */
#pragma once

#include "engine/ParticleArray.h"
#include "measure/Equilibrium.h" // NotInEquilibriumMessage, beside its test
#include "texts/RefusalTexts.h"

// The message boxes of a refused input: the lead and the reason of texts/.
namespace InvalidInputText {
// The leading :: is needed: without it the name would mean the constant being declared here, not
// the reason text.
inline constexpr auto AllInputsPositive = JoinedText(InvalidInputLead, ::AllInputsPositive);
// Raising the capacity stops the build here until the "250!" below is changed too.
static_assert(MaxParticles == 250, "the window's text names its capacity");
inline constexpr auto TooManyParticles = JoinedText(InvalidInputLead, TooManyParticlesLead, "250!");
inline constexpr auto RunStepsPositive = JoinedText(InvalidInputLead, ::RunStepsPositive);
inline constexpr auto SweepStepsPositive = JoinedText(InvalidInputLead, ::SweepStepsPositive);
} // namespace InvalidInputText

inline constexpr const char* AllInputsPositiveMessage = InvalidInputText::AllInputsPositive.data();
inline constexpr const char* TooManyParticlesMessage = InvalidInputText::TooManyParticles.data();
inline constexpr const char* RunStepsPositiveMessage = InvalidInputText::RunStepsPositive.data();
inline constexpr const char* SweepStepsPositiveMessage =
    InvalidInputText::SweepStepsPositive.data();
