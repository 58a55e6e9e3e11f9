#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

#include <vector>

class QWidget;
class PointChart;

// The largest factor in [1, 3] at which a canvas of `design` fits `room` (both in pixels),
// in thousandths, so that the scaled canvas never overshoots `room` by a rounding.
double FittingFactor(QSize design, QSize room);

// View zoom for projectors and fine screens: every control of the form at its design
// rectangle and font times a factor, from 100 % (the design, unchanged) to 300 %. The
// particle view keeps its design pixels for the simulation and shows them enlarged.
class FormZoom {
  public:
    // Remembers the design of the canvas and of each control on it (call once built).
    explicit FormZoom(QWidget* canvas);

    // Sets the factor, clamped to [1, 3], and lays the form out at it.
    void SetFactor(double factor);
    double Factor() const { return factor_; }
    // One step up (+1) or down (-1) the ladder 100, 125, 150, 175, 200, 250, 300 %;
    // 0 is back to 100 %.
    void Step(int direction);
    // The largest factor at which the whole canvas fits `room` (at least 100 %).
    void FitTo(QSize room) { SetFactor(FittingFactor(canvasSize_, room)); }

  private:
    struct Design {
        QWidget* widget;
        QRect rect;
        QFont font;
    };
    struct ChartFonts {
        PointChart* chart;
        QFont title, axisLabels, axisTitles, legend;
    };
    static QFont Scaled(const QFont& font, double factor);
    void ScaleChart(const ChartFonts& design) const;

    QWidget* canvas_;
    QSize canvasSize_;
    std::vector<Design> designs_;
    std::vector<ChartFonts> charts_;
    double factor_ = 1;
};
