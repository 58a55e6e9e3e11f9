#pragma once

#include <string>

enum class Coding { Identity, Gzip, Brotli };

// The coding a request's Accept-Encoding header allows that we prefer: brotli, then gzip
// (a higher q first; q=0 refuses one; "*" stands for any), else the file as it is.
Coding PreferredCoding(const std::string& acceptEncoding);
