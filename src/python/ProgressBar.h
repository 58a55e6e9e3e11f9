#pragma once

#include <pybind11/pybind11.h>

// The progress bar of a long piece of work in a notebook: tqdm's, when tqdm is there.
class ProgressBar {
  public:
    // `wanted`: True, False, or None for a bar in a notebook when the work is long.
    ProgressBar(const pybind11::object& wanted, long long total, long long particleSteps,
                const char* what);
    bool Shown() const { return bool(bar_); }
    void Update(long long done);
    void Close();

  private:
    pybind11::object bar_;
    long long shown_ = 0;
};
