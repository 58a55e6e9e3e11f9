#pragma once

#include <string>

// The design table as JSON for the page: each field's and button's place, the headings,
// the view, memo and canvas, the charts with their titles and series, and the keyboard order.
std::string DesignJson();
