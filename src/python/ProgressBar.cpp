#include "python/ProgressBar.h"

#include <string>

namespace py = pybind11;

namespace {

// tqdm's widget bar where ipywidgets speaks the widget protocol of today's frontends and
// executors (version 7 on); else its text bar. ipywidgets 6 (Debian 12's) opens its widgets in
// a form nbconvert's executor cannot take, and without ipywidgets tqdm.auto warns.
const char* BarModule() {
    try {
        const std::string version =
            py::str(py::module_::import("ipywidgets").attr("__version__")).cast<std::string>();
        return std::stoi(version) >= 7 ? "tqdm.auto" : "tqdm.std";
    } catch (const std::exception&) {
        PyErr_Clear();
        return "tqdm.std";
    }
}

} // namespace

ProgressBar::ProgressBar(const py::object& wanted, long long total, long long particleSteps,
                         const char* what) {
    bool show = false;
    if (wanted.is_none()) {
        show = particleSteps >= 10000000 &&
               py::dict(py::module_::import("sys").attr("modules")).contains("ipykernel");
    } else {
        show = py::bool_(wanted);
    }
    if (!show || total <= 0) {
        return;
    }
    try {
        bar_ = py::module_::import(BarModule())
                   .attr("tqdm")(py::arg("total") = total, py::arg("unit") = "step",
                                 py::arg("desc") = what);
    } catch (const py::error_already_set&) {
        PyErr_Clear(); // no tqdm: no bar
    }
}

void ProgressBar::Update(long long done) {
    bar_.attr("update")(done - shown_);
    shown_ = done;
}

void ProgressBar::Close() {
    if (bar_) {
        bar_.attr("close")();
    }
}
