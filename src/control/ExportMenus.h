#pragma once

#include "control/Controls.h"

#include <QString>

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
    ExportMenus(Controls& controls, const Handlers& handlers, PointChart* chart1,
                PointChart* chart2);

    // Gives both charts, the particle view and every output field their context menu.
    void Install();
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
    // The line of P = nT on the pressure-temperature chart, n as typed in Density.
    void ShowIdealGas(bool shown);

    // Two tab-separated lines: the captions of the seven inputs and the nine outputs, and
    // their values (the inputs as typed, the outputs at full precision; empty before a run).
    QString ResultsText() const;
    // An image of the widget in the format "PNG" or "SVG".
    static QByteArray ImageBytes(QWidget* widget, const char* format);

  private:
    // Asks for a file name, then writes what `content` makes of it (given the name and the
    // chosen filter). Returns false when cancelled or failed (the error box shown).
    bool SaveAs(const QString& caption, const QString& suggested, const QString& filters,
                const std::function<std::string(QString& path, const QString& filter)>& content);
    void AddLabRecordItems(QMenu* menu);
    void UpdateIdealGasSlope();

    Controls& c_;
    const Handlers& handlers_;
    PointChart* chart1_;
    PointChart* chart2_;
    QString folder_; // where the last file was saved, offered next time
};
