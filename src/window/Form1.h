#pragma once

#include "control/Controls.h"
#include "control/EventRouter.h"
#include "control/Exports.h"
#include "control/Handlers.h"
#include "window/DesignControls.h"
#include "window/ExportMenus.h"
#include "window/FormZoom.h"
#include "window/QtFace.h"

#include <QScrollArea>
#include <QTimer>

#include <functional>
#include <memory>

class MeasurementsWindow;
class PointChart;

// The main window: owns every control, both charts and both timers, and routes each event
// to its handler. Timer ticks are held back while any handler, or a box it opened, is open.
// It is the handlers' face: their boxes, file questions and busy cursor.
class TForm1 : public QScrollArea, public Face {
  public:
    // The window works on `state`, the program's one system.
    explicit TForm1(SimulationState& state);

    // The Qt controls; the handlers see them through `Handles()`.
    DesignControls& Ctl() { return design_; }
    const Controls& Handles() const { return controls_; }
    Handlers& Commands() { return handlers_; }
    PointChart* Chart1() const { return chart1_; }
    PointChart* Chart2() const { return chart2_; }
    QWidget* Canvas() const { return canvas_; }
    ExportMenus& Exports() { return *exports_; }
    // The Measurements window (Ctrl+M, "Show Measurements…"), created the first time.
    void ShowMeasurements();
    // Null until first shown.
    MeasurementsWindow* Measurements() const { return measurements_; }
    // The view zoom (Ctrl++, Ctrl+-, Ctrl+0 and the menus' View).
    FormZoom& Zoom() { return *zoom_; }
    // View's "Fit to the screen": the largest zoom at which the whole form fits the screen's
    // free area, the window sized and moved to show it.
    void FitToScreen();
    // The same for the free area `free` (of the window's screen, in its coordinates).
    void ZoomToFit(const QRect& free);

    // Replaces the modal message and error boxes (tests answer them this way).
    using BoxHook = std::function<void(bool isError, const QString& text, const QString& detail)>;
    void SetBoxHook(BoxHook hook) { boxHook_ = std::move(hook); }
    // Replaces the save question (tests answer it this way).
    using SaveHook =
        std::function<std::string(const std::string& caption, const std::string& suggested,
                                  const std::string& filters, std::string& filter)>;
    void SetSaveHook(SaveHook hook) { saveHook_ = std::move(hook); }

    // True while a handler (or a box it opened) is running.
    bool InHandler() const { return router_.InHandler(); }

    using HandlerMethod = EventRouter::HandlerMethod;
    // Runs the handler of a click or a change.
    void RouteEvent(ControlId sender, HandlerMethod handler) {
        router_.RouteEvent(sender, handler);
    }
    // Runs the handler of a timer tick, unless another handler or its box is open.
    void RouteTick(ControlId sender, HandlerMethod handler) { router_.RouteTick(sender, handler); }

    // The face's side of the handlers.
    void ShowMessage(const std::string& text, const std::string& detail) override;
    void ShowError(const std::string& text, const std::string& detail) override;
    std::string AskSaveFileName(const std::string& caption, const std::string& suggested,
                                const std::string& filters, std::string& filter) override;
    std::string AskOpenFileName(const std::string& caption, const std::string& filters) override;
    std::string FirstSaveFolder() const override;
    void Close() override { close(); }
    void ShowBusy(bool busy) override;
    void PaintNow() override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void CreateControls();
    void CreateZoom();
    // Shrinks and moves the window into the screen's available area, or into `free`.
    void FitOnScreen();
    void FitInto(const QRect& free);
    // After a command changed results or points: the ideal-gas line and the Measurements
    // window follow.
    void MeasurementsChanged();
    void CreateCharts();
    // View > Language: kept for the next start.
    void ChooseLanguage(const QString& code);
    void ConnectEvents();
    void ShowBox(bool isError, const QString& text, const QString& detail = QString());

    QWidget* canvas_;
    DesignControls design_;
    Controls controls_; // the adapters of `face_`, filled once the controls exist
    Handlers handlers_;
    EventRouter router_;
    std::unique_ptr<QtFace> face_;
    std::unique_ptr<::Exports> exportContent_;
    PointChart* chart1_ = nullptr;
    PointChart* chart2_ = nullptr;
    std::unique_ptr<ExportMenus> exports_;
    std::unique_ptr<FormZoom> zoom_;
    MeasurementsWindow* measurements_ = nullptr; // a child window: deleted with this one
    QTimer timer1_;
    QTimer timer2_;
    BoxHook boxHook_;
    SaveHook saveHook_;
    bool fitted_ = false; // moved into the screen at the first show
};
