#pragma once

#include <string_view>

// What a control means, for the student who hovers over it or reads it with a screen
// reader: one or two sentences with the formula in reduced units and the caveat that
// matters. Looked up by the control's design name ("Edit7", "Button4", "Chart1", ...);
// empty for a name without one. Every face shows the same texts.
std::string_view ExplanationText(std::string_view designName);
