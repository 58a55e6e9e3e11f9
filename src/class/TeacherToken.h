#pragma once

#include <string>

// The teacher's token: 256 random bits as 64 hexadecimal digits. The database keeps only its
// SHA-256; a presented token is compared with that in constant time.
std::string NewTeacherToken();
std::string TokenHash(const std::string& token);
bool TokenMatches(const std::string& presented, const std::string& storedHash);
