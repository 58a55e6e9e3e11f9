#pragma once

#include "control/Controls.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

class Handlers;
class PointChart;
class QMenu;
class QWidget;

// The context menus that take results out of the window: images and data of the charts,
// the particle view's image and state, the results and the lab record, copied to the
// clipboard or saved. Nothing is written unless the user asks; a file is written whole or
// not at all, and a failure is shown in an error box naming the file.
class ExportMenus {
  public:
    ExportMenus(Controls& controls, Handlers& handlers, PointChart* chart1, PointChart* chart2);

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
    void SaveState();
    void CopyResults() const;
    void CopyLabRecord() const;
    void SaveLabRecord();
    // The line of P = nT on the pressure-temperature chart, n the actual density of the
    // configuration that made the points.
    void ShowIdealGas(bool shown);
    // The line follows the points' density (after a sweep point, a clear, a new density).
    void UpdateIdealGasSlope();
    // The sweep points' mechanical pressure beside the points.
    void ShowMechanicalPressure(bool shown);
    // Load State…: asks for a state file and hands it to the handlers.
    void LoadState();

    // Two tab-separated lines: the captions of the seven inputs, the nine outputs and the
    // run's further figures (mechanical pressure, its error, actual density, P/(nT),
    // velocity bound, E and E0 per particle), and their values (the inputs as typed, the
    // rest at full precision; empty before a run).
    QString ResultsText() const;
    // An image of the widget in the format "PNG" (three times the screen's size) or "SVG".
    static QByteArray ImageBytes(QWidget* widget, const char* format);
    // The widget drawn at three times the screen's pixels.
    static QImage PrintImage(QWidget* widget);

  private:
    // Asks for a file name, then writes what `content` makes of it (given the name and the
    // chosen filter). Returns false when cancelled or failed (the error box shown).
    bool SaveAs(const QString& caption, const QString& suggested, const QString& filters,
                const std::function<std::string(QString& path, const QString& filter)>& content);
    void AddLabRecordItems(QMenu* menu);
    void AddMeasurementsItem(QMenu* menu);
    // The run's figures beyond the nine outputs, for Copy Results.
    void AddRunFigures(QStringList& captions, QStringList& values) const;

    Controls& c_;
    Handlers& handlers_;
    PointChart* chart1_;
    PointChart* chart2_;
    QString folder_; // where the last file was saved, offered next time
};
