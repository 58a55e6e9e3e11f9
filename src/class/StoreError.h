#pragma once

#include <stdexcept>

// A failure of the class's database, with the database's own words.
class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
