/*
 * Scales a form by a factor from 1 to 3, always working from the sizes and fonts recorded when the
 * zoom was constructed. Since SetFactor never reads back what it set earlier, rounding does not
 * build up and factor 1 restores the recorded layout. Both stepping and fitting end in SetFactor,
 * which lays out the canvas, then its controls, then the chart fonts.
 */
#include "window/FormZoom.h"

#include "widgets/PointChart.h"
#include "widgets/TextFit.h"

#include <QChart>
#include <QLegend>
#include <QValueAxis>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr std::array<double, 7> Ladder = {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};

} // namespace

// The tighter side decides, rounded down to thousandths: a 1000 x 700 design in a 1500 x 1000 room
// gives min(1.5, 1.4285...) = 1.428. A room smaller than the design still gives 1, and an empty
// design gives 1 before any division by zero.
double FittingFactor(QSize design, QSize room) {
    if (design.isEmpty()) {
        return Ladder.front();
    }
    const double fit =
        std::min(double(room.width()) / design.width(), double(room.height()) / design.height());
    return std::clamp(std::floor(fit * 1000) / 1000, Ladder.front(), Ladder.back());
}

// Records direct children only, leaving out child windows; controls added later are not scaled.
// The pointers are not owned, so the widgets must live as long as the zoom is used. For a fitted
// field the base font is kept, because its present font may already be shrunk to its text.
FormZoom::FormZoom(QWidget* canvas) : canvas_(canvas), canvasSize_(canvas->size()) {
    for (QObject* child : canvas->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == nullptr || widget->isWindow()) {
            continue;
        }
        const TextFit* fit = TextFit::Of(widget);
        designs_.push_back({widget, widget->geometry(), fit ? fit->BaseFont() : widget->font()});
        if (auto* chart = dynamic_cast<PointChart*>(widget)) {
            QChart* c = chart->chart();
            const auto* axis = qobject_cast<QValueAxis*>(c->axes(Qt::Horizontal).value(0));
            charts_.push_back({chart, c->titleFont(), axis ? axis->labelsFont() : QFont(),
                               axis ? axis->titleFont() : QFont(), c->legend()->font()});
        }
    }
}

QFont FormZoom::Scaled(const QFont& font, double factor) {
    QFont scaled = font;
    // Qt reports a pixel size of -1 for a font set in points, which then scales by its point size
    // instead. 14 pixels at 1.25 gives 17.5, rounded to 18.
    if (font.pixelSize() > 0) {
        scaled.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * factor))));
    } else {
        scaled.setPointSizeF(font.pointSizeF() * factor);
    }
    return scaled;
}

void FormZoom::ScaleChart(const ChartFonts& design) const {
    QChart* c = design.chart->chart();
    c->setTitleFont(Scaled(design.title, factor_));
    for (QAbstractAxis* axis : c->axes()) {
        axis->setLabelsFont(Scaled(design.axisLabels, factor_));
        axis->setTitleFont(Scaled(design.axisTitles, factor_));
    }
    c->legend()->setFont(Scaled(design.legend, factor_));
}

void FormZoom::SetFactor(double factor) {
    factor_ = std::clamp(factor, Ladder.front(), Ladder.back());
    const auto scale = [this](int v) { return int(std::lround(v * factor_)); };
    canvas_->setFixedSize(scale(canvasSize_.width()), scale(canvasSize_.height()));
    for (const Design& d : designs_) {
        const QRect r(scale(d.rect.x()), scale(d.rect.y()), scale(d.rect.width()),
                      scale(d.rect.height()));
        // Size limits left on the control would clamp the new geometry, so they are lifted first.
        d.widget->setMinimumSize(0, 0);
        d.widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        d.widget->setGeometry(r);
        // A fitted field takes the scaled font as its base and fits its text to it.
        if (TextFit* fit = TextFit::Of(d.widget)) {
            fit->SetBaseFont(Scaled(d.font, factor_));
        } else {
            d.widget->setFont(Scaled(d.font, factor_));
        }
    }
    for (const ChartFonts& chart : charts_) {
        ScaleChart(chart);
    }
}

void FormZoom::Step(int direction) {
    if (direction == 0) {
        SetFactor(1);
        return;
    }
    // The next rung beyond the present factor in the direction asked.
    double next = factor_;
    // Upwards the first larger rung ends the search; downwards the loop runs on, so the last
    // smaller rung wins. From a fitted 1.428, up gives 1.5 and down 1.25. The tolerance keeps a
    // factor already on a rung from matching itself, and at either end the factor stays.
    for (double rung : Ladder) {
        if (direction > 0 && rung > factor_ + 1e-9) {
            next = rung;
            break;
        }
        if (direction < 0 && rung < factor_ - 1e-9) {
            next = rung;
        }
    }
    SetFactor(next);
}
