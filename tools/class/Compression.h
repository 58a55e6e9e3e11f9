#pragma once

#include <string>
#include <string_view>

// Whole-buffer compression of the site's files, done once per file: gzip (zlib, level 9) and
// brotli (libbrotlienc).
std::string Gzip(std::string_view data);
std::string Brotli(std::string_view data);
