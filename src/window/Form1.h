#pragma once

#include "control/Controls.h"
#include "window/ExportMenus.h"
#include "control/Handlers.h"
#include "window/FormZoom.h"

#include <QScrollArea>
#include <QTimer>

#include <functional>
#include <memory>

class MeasurementsWindow;
class PointChart;

// The main window: owns every control, both charts and both timers, and routes each event
// to its handler. Timer ticks are held back while any handler, or a box it opened, is open.
class TForm1 : public QScrollArea {
  public:
    TForm1();

    Controls& Ctl() { return controls_; }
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

    // Replaces the modal message and error boxes (tests answer them this way).
    using BoxHook = std::function<void(bool isError, const QString& text, const QString& detail)>;
    void SetBoxHook(BoxHook hook) { boxHook_ = std::move(hook); }

    // True while a handler (or a box it opened) is running.
    bool InHandler() const { return handlerDepth_ > 0; }

    using HandlerMethod = void (Handlers::*)(QObject*);
    // Runs the handler of a click or a change.
    void RouteEvent(QObject* sender, HandlerMethod handler) { Dispatch(sender, handler, false); }
    // Runs the handler of a timer tick, unless another handler or its box is open; such a
    // tick is dropped (the timer's next tick comes soon enough).
    void RouteTick(QObject* sender, HandlerMethod handler) { Dispatch(sender, handler, true); }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void CreateControls();
    void CreateZoom();
    // Shrinks and moves the window into the screen's available area.
    void FitOnScreen();
    // After a command changed results or points: the ideal-gas line and the Measurements
    // window follow.
    void MeasurementsChanged();
    QString AskOpenFileName(const QString& caption, const QString& filters);
    void CreateCharts();
    void ConnectEvents();
    void ShowBox(bool isError, const QString& text, const QString& detail = QString());
    QString AskSaveFileName(const QString& caption, const QString& suggested,
                            const QString& filters, QString& filter);
    // Runs a handler for an event; a tick is dropped while another handler is open.
    void Dispatch(QObject* sender, HandlerMethod handler, bool isTick);

    QWidget* canvas_;
    Controls controls_;
    Handlers handlers_;
    PointChart* chart1_ = nullptr;
    PointChart* chart2_ = nullptr;
    std::unique_ptr<ExportMenus> exports_;
    std::unique_ptr<FormZoom> zoom_;
    MeasurementsWindow* measurements_ = nullptr; // a child window: deleted with this one
    QTimer timer1_;
    QTimer timer2_;
    BoxHook boxHook_;
    int handlerDepth_ = 0;
    bool fitted_ = false; // moved into the screen at the first show
};
