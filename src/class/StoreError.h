#pragma once

#include <stdexcept>

// A failure of the class's database, with the database's own words, and what kind of failure
// it is, so that the API can say "full" or "cannot write" rather than a bare 500.
class StoreError : public std::runtime_error {
  public:
    enum class Kind {
        Other,
        Full,        // no room left on the disk (or in the database's allowance)
        ReadOnly,    // the database or its folder cannot be written
        Unavailable, // the disk failed to read or write, or the database cannot be reached
    };
    explicit StoreError(const std::string& what, Kind kind = Kind::Other)
        : std::runtime_error(what), kind_(kind) {}
    Kind kind() const { return kind_; }

  private:
    Kind kind_;
};
