#pragma once

#include "control/Controls.h"
#include "window/DesignControls.h"

#include <memory>
#include <vector>

class QLineEdit;

// The Qt window's side of the handlers' interfaces: thin adapters over the design's
// widgets, and the `Controls` that point at them (Form1 is the window itself).
class QtFace {
  public:
    QtFace(const DesignControls& design, Face& window);
    const Controls& Handles() const { return controls_; }
    Controls& Handles() { return controls_; }

  private:
    TextField* Field(QLineEdit* edit);

    Controls controls_;
    std::vector<std::unique_ptr<TextField>> fields_;
    std::vector<std::unique_ptr<PushButton>> buttons_;
    std::vector<std::unique_ptr<Series>> series_;
    std::vector<std::unique_ptr<Ticker>> timers_;
    std::unique_ptr<Panel> memo_;
    std::unique_ptr<ParticleCanvas> view_;
};
