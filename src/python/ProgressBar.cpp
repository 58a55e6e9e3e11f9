#include "python/ProgressBar.h"

namespace py = pybind11;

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
        bar_ = py::module_::import("tqdm.auto")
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
