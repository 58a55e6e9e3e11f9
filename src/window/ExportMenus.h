#pragma once

#include "control/Exports.h"
#include "window/DesignControls.h"

#include <QImage>
#include <QString>

#include <functional>
#include <string>

class Handlers;
class PointChart;
class QMenu;
class QWidget;

// The context menus that take results out of the window: images and data of the charts,
// the particle view's image and state, the results and the lab record, copied to the
// clipboard or saved. What is written comes from control/Exports; here are the menus, the
// clipboard and the pictures.
class ExportMenus {
  public:
    // What the menus offer beside the exports (either may be empty).
    struct Actions {
        std::function<void()> showMeasurements;
        std::function<void(int)> zoom;                // +1 larger, -1 smaller, 0 the design's size
        std::function<void()> fitToScreen;            // the largest zoom that shows the whole form
        std::function<void(const QString&)> language; // the window's language from now on
    };
    ExportMenus(DesignControls& design, Exports& exports, Handlers& handlers, PointChart* chart1,
                PointChart* chart2, Actions actions);

    // Gives both charts, the particle view and every output field their context menu.
    void Install();
    // Gives another window's widget (a chart of the Measurements window) the same menu.
    void InstallOn(QWidget* widget);
    // The menu a right-click on `widget` opens; the caller deletes it.
    QMenu* MenuFor(QWidget* widget);

    void CopyImage(QWidget* widget) const;
    void SaveImage(QWidget* widget);
    void CopyData(const PointChart* chart) const;
    void SaveData(const PointChart* chart);
    void SaveState() { exports_.SaveState(); }
    void CopyResults() const;
    void CopyLabRecord() const;
    void SaveLabRecord() { exports_.SaveLabRecord(); }
    // The line of P = nT on the pressure-temperature chart, n the actual density of the
    // configuration that made the points.
    void ShowIdealGas(bool shown);
    // The line follows the points' density (after a sweep point, a clear, a new density).
    void UpdateIdealGasSlope();
    // The sweep points' mechanical pressure beside the points.
    void ShowMechanicalPressure(bool shown);
    // Load State…: asks for a state file and hands it to the handlers.
    void LoadState() { exports_.LoadState(); }

    QString ResultsText() const { return QString::fromStdString(exports_.ResultsText()); }

  private:
    void AddLabRecordItems(QMenu* menu);
    void AddMeasurementsItem(QMenu* menu);
    void AddLanguageItems(QMenu* view);

    DesignControls& d_;
    Exports& exports_;
    Handlers& handlers_;
    PointChart* chart1_;
    PointChart* chart2_;
    Actions actions_;
};
