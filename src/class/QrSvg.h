#pragma once

#include <string>

// The QR code of `text` as an SVG picture: black modules on white, a quiet zone of 4 modules,
// one path with crisp edges, and a viewBox of one unit per module so a page can scale it.
std::string QrSvg(const std::string& text);
