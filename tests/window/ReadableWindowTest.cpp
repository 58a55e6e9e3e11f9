// What a student sees: output fields that show their sign, round and readable chart axes,
// explanations a screen reader finds, the focus on the field that was refused, the numbers
// behind the equilibrium message, and a window that keeps painting through a long batch.
#include "WindowFixture.h"

#include "control/InvalidInputMessages.h"
#include "plot/AxisTicks.h"
#include "window/FormDesign.h"

#include <QAccessible>
#include <QCategoryAxis>
#include <QChart>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QScreen>

#include <cmath>
#include <set>

namespace {

class ReadableWindow : public WindowTest {
  protected:
    void RunSteps(const char* steps) {
        Type(c().Edit4, steps);
        Click(c().Button4);
        form_->Chart1()->RefreshNow();
        form_->Chart2()->RefreshNow();
    }
};

// The start of the text is in view: the cursor (at 0) is at the field's left edge.
bool ShowsItsStart(QLineEdit* field) {
    field->grab(); // lays the text out as a paint would
    return field->cursorPosition() == 0 &&
           field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < 8;
}

TEST_F(ReadableWindow, ANegativeValueWiderThanItsFieldShowsItsSign) {
    Type(c().Edit1, "0.7");
    Type(c().Edit11, "1E-9");
    Configure();
    State.InitialEnergy = -1e300; // keep the equilibrium test quiet
    RunSteps("10");
    for (QLineEdit* field : {c().Edit15, c().Edit16}) {
        const QString text = field->text();
        ASSERT_TRUE(text.startsWith('-')) << text.toStdString();
        // Wider than the field at the design font (the field fits it in a smaller one).
        EXPECT_GT(QFontMetrics(DesignFont()).horizontalAdvance(text), field->width() - 6);
        EXPECT_TRUE(ShowsItsStart(field)) << text.toStdString();
        EXPECT_TRUE(field->toolTip().contains(text)) << field->toolTip().toStdString();
    }
}

// Round ticks: a step of 1, 2 or 5 times a power of ten, ends on ticks, the data inside,
// zero not crossed unless the data cross it, distinct labels that do not overlap.
void ExpectReadable(const PointChart& chart, bool horizontal, double dataLow, double dataHigh) {
    const AxisTicks& t = horizontal ? chart.TicksX() : chart.TicksY();
    ASSERT_GE(t.values.size(), 2u);
    const double mantissa = t.step / std::pow(10.0, std::floor(std::log10(t.step)));
    EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 ||
                std::fabs(mantissa - 5) < 1e-9)
        << t.step;
    EXPECT_NEAR(std::remainder(t.low, t.step), 0, t.step * 1e-9);
    EXPECT_NEAR(std::remainder(t.high, t.step), 0, t.step * 1e-9);
    EXPECT_LT(t.low, dataLow);
    EXPECT_GT(t.high, dataHigh);
    if (dataLow > 0) {
        EXPECT_GE(t.low, 0);
    }
    if (dataHigh < 0) {
        EXPECT_LE(t.high, 0);
    }
    EXPECT_EQ(std::set<std::string>(t.labels.begin(), t.labels.end()).size(), t.labels.size());
    QCategoryAxis* axis = horizontal ? chart.AxisX() : chart.AxisY();
    EXPECT_EQ(axis->categoriesLabels().size(), static_cast<qsizetype>(t.labels.size()));
    const QFontMetricsF metrics(axis->labelsFont());
    const QRectF plot = chart.chart()->plotArea();
    const double length = horizontal ? plot.width() : plot.height();
    const double perStep = length / (t.high - t.low) * t.step;
    // Qt Charts elides a bottom label wider than its share of the axis: the length over the
    // boundaries (ticks and start), less a padding of 4 on each side.
    const double share = length / static_cast<double>(t.labels.size() + 1) - 8;
    for (const std::string& label : t.labels) {
        if (horizontal) {
            EXPECT_LE(metrics.horizontalAdvance(QString::fromStdString(label)), share) << label;
        }
    }
    for (std::size_t k = 1; k < t.labels.size(); ++k) {
        const double need =
            horizontal ? (metrics.horizontalAdvance(QString::fromStdString(t.labels[k - 1])) +
                          metrics.horizontalAdvance(QString::fromStdString(t.labels[k]))) /
                             2
                       : metrics.height();
        EXPECT_GT(perStep, need) << t.labels[k - 1] << " " << t.labels[k];
    }
}

void ExpectReadableChart(const PointChart& chart, std::initializer_list<const PointSeries*> all) {
    double xl = INFINITY, xh = -INFINITY, yl = INFINITY, yh = -INFINITY;
    for (const PointSeries* s : all) {
        const auto e = s->Bounds();
        xl = std::min(xl, e.xLow), xh = std::max(xh, e.xHigh);
        yl = std::min(yl, e.yLow), yh = std::max(yh, e.yHigh);
    }
    ASSERT_LE(xl, xh);
    ExpectReadable(chart, true, xl, xh);
    ExpectReadable(chart, false, yl, yh);
}

TEST_F(ReadableWindow, EnergyChartTicksAreRoundAfterShortAndLongRuns) {
    Configure();
    State.InitialEnergy = 1e300;
    for (const char* steps : {"10", "5000", "200000"}) {
        SCOPED_TRACE(steps);
        RunSteps(steps);
        ExpectReadableChart(*form_->Chart2(), {c().Series2, c().Series3});
    }
}

TEST_F(ReadableWindow, PressureChartTicksAreRoundAfterASweep) {
    Type(c().Edit3, "100");
    Configure();
    Click(c().Button5);
    TickSweep(6);
    Click(c().Button9);
    ASSERT_GE(c().Series1->Count(), 2);
    form_->Chart1()->RefreshNow();
    ExpectReadableChart(*form_->Chart1(), {c().Series1});
}

QString Accessible(QObject* object, QAccessible::Text what) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face != nullptr ? face->text(what) : QString();
}

TEST_F(ReadableWindow, EveryFieldIsNamedByItsCaptionAndExplained) {
    const std::pair<QLineEdit*, const char*> fields[] = {
        {c().Edit1, "Density"},
        {c().Edit2, "# of Particles"},
        {c().Edit14, "Radius of Particles"},
        {c().Edit13, "Time Interval"},
        {c().Edit4, "# of Time Intervals"},
        {c().Edit11, "Max. Velocity"},
        {c().Edit3, "TimeToEquilibrium"},
        {c().Edit12, "Total Time"},
        {c().Edit5, "Temperature"},
        {c().Edit6, "Energy"},
        {c().Edit7, "Pflux"},
        {c().Edit8, "Pvirial"},
        {c().Edit9, "R2(t-tm)"},
        {c().Edit10, "Z"},
        {c().Edit15, "P/nT-1"},
        {c().Edit16, "Virial/2T"},
    };
    for (const auto& [field, caption] : fields) {
        EXPECT_EQ(Accessible(field, QAccessible::Name), caption);
        EXPECT_GT(Accessible(field, QAccessible::Description).size(), 40) << caption;
        EXPECT_FALSE(field->toolTip().isEmpty()) << caption;
    }
    for (QWidget* w : {static_cast<QWidget*>(c().image1), static_cast<QWidget*>(form_->Chart1()),
                       static_cast<QWidget*>(form_->Chart2())}) {
        EXPECT_FALSE(Accessible(w, QAccessible::Name).isEmpty()) << w->objectName().toStdString();
        EXPECT_FALSE(Accessible(w, QAccessible::Description).isEmpty());
    }
    for (QPushButton* b : {c().Button1, c().Button4, c().Button5, c().Button6, c().Button9}) {
        EXPECT_EQ(Accessible(b, QAccessible::Name), b->text());
        EXPECT_FALSE(b->toolTip().isEmpty());
    }
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form_.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
}

TEST_F(ReadableWindow, ARefusedInputPutsTheFocusOnTheFieldThatFailed) {
    form_->activateWindow();
    QApplication::setActiveWindow(form_.get());
    struct Case {
        QLineEdit* field;
        const char* text;
        QPushButton* button;
    };
    Click(c().Button10);
    const Case cases[] = {
        {c().Edit1, "0", c().Button1}, {c().Edit2, "251", c().Button1},
        {c().Edit2, "x", c().Button1}, {c().Edit14, "-1", c().Button1},
        {c().Edit13, "", c().Button1}, {c().Edit11, "0", c().Button1},
    };
    for (const Case& k : cases) {
        const QString before = k.field->text();
        Type(k.field, k.text);
        c().Button3->setFocus(); // focus elsewhere first
        boxes.clear();
        Click(k.button);
        ASSERT_EQ(boxes.size(), 1u) << k.text;
        EXPECT_EQ(QApplication::focusWidget(), k.field) << k.field->objectName().toStdString();
        EXPECT_EQ(k.field->selectedText(), k.field->text());
        Type(k.field, before);
    }
    Click(c().Button1);
    for (auto [field, text, button] : {std::tuple{c().Edit4, "0", c().Button4}}) {
        Type(field, text);
        boxes.clear();
        Click(button);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(QApplication::focusWidget(), field);
    }
    Type(c().Edit3, "abc");
    Click(c().Button5);
    EXPECT_EQ(QApplication::focusWidget(), c().Edit3);
    // An output field that gets the focus from the tab chain selects nothing.
    c().Edit7->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(c().Edit7->selectedText().isEmpty());
}

// Counts paint events of one widget.
class PaintCounter : public QObject {
  public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

TEST_F(ReadableWindow, ALongBatchKeepsPaintingButHandlesNoTick) {
    Configure();
    State.InitialEnergy = 1e300;
    form_->Commands().BusyCursor().SetMoment(std::chrono::milliseconds(0));
    form_->Commands().BusyCursor().SetPaintInterval(std::chrono::milliseconds(5));
    Type(c().Edit4, "400000");
    c().Series1->AddXY(1, 1);
    PaintCounter counter;
    form_->Chart2()->viewport()->installEventFilter(&counter);
    // A timer whose ticks would empty the pressure chart, were they handled; it runs only
    // while the Run handler does.
    QTimer ticker;
    int ticks = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        form_->RouteTick(ControlId::Timer2, &Handlers::Button6Click);
    });
    ticker.start(1);
    form_->RouteEvent(ControlId::Button4, &Handlers::Button4Click);
    ticker.stop();
    EXPECT_GT(counter.paints, 0);
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(c().Series1->Count(), 1);
}

TEST_F(ReadableWindow, ThePictureIsFoundBesideTheProgramWhenTheWorkingDirectoryLacksIt) {
    const QStringList folders = c().image1->PictureFolders();
    ASSERT_GE(folders.size(), 2);
    EXPECT_TRUE(folders[0].isEmpty()); // the working directory comes first
    EXPECT_EQ(folders[1], QCoreApplication::applicationDirPath());
    QTemporaryDir beside;
    ASSERT_TRUE(QFile::rename("ball.bmp", beside.filePath("ball.bmp")));
    c().image1->SetPictureFolders({QString(), beside.path()});
    Configure();
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(ViewIsWhite());
}

} // namespace

namespace {

// For a projector: the zoom scales every control, its font and the charts' fonts; the
// simulation sees the design's view, so the same inputs give the same box; back at 100 %
// everything is the design again. The window fits the screen.
TEST_F(ReadableWindow, ZoomScalesTheWholeFormAndChangesNoNumber) {
    std::vector<std::pair<QWidget*, QRect>> design;
    for (QObject* child : form_->Canvas()->children()) {
        if (auto* w = qobject_cast<QWidget*>(child); w != nullptr && !w->isWindow()) {
            design.push_back({w, w->geometry()});
        }
    }
    ASSERT_GT(design.size(), 40u);
    const QSize canvas = form_->Canvas()->size();
    const int editFont = QFontInfo(c().Edit1->font()).pixelSize();
    const int titleFont = QFontInfo(form_->Chart2()->chart()->titleFont()).pixelSize();

    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));            // where shortcuts go
    QTest::keyClick(form_.get(), Qt::Key_Equal, Qt::ControlModifier); // 125 %
    QTest::keyClick(form_.get(), Qt::Key_Plus, Qt::ControlModifier);  // 150 %
    form_->Zoom().Step(1);                                            // 175 %
    form_->Zoom().Step(1);                                            // 200 %
    ASSERT_EQ(form_->Zoom().Factor(), 2.0);
    EXPECT_EQ(form_->Canvas()->size(), canvas * 2);
    for (const auto& [widget, rect] : design) {
        EXPECT_EQ(widget->geometry(), QRect(rect.topLeft() * 2, rect.size() * 2))
            << widget->objectName().toStdString();
    }
    EXPECT_NEAR(QFontInfo(c().Edit1->font()).pixelSize(), 2 * editFont, 1);
    EXPECT_NEAR(QFontInfo(form_->Chart2()->chart()->titleFont()).pixelSize(), 2 * titleFont, 1);

    Configure();
    ASSERT_TRUE(boxes.empty());
    EXPECT_EQ(State.ViewWidth, 592);
    EXPECT_EQ(State.ViewHeight, 316);
    EXPECT_EQ(State.BoxWidth, 43);
    EXPECT_EQ(State.BoxHeight, 23);
    // The view shows its pictures enlarged.
    const QImage shown = c().image1->grab().toImage();
    EXPECT_EQ(shown.size(), QSize(592, 316) * 2 * shown.devicePixelRatio());

    form_->Zoom().Step(1);
    form_->Zoom().Step(1);
    form_->Zoom().Step(1);
    EXPECT_EQ(form_->Zoom().Factor(), 3.0); // the largest
    QTest::keyClick(form_.get(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(form_->Zoom().Factor(), 1.0);
    form_->Zoom().Step(-1);
    EXPECT_EQ(form_->Zoom().Factor(), 1.0); // the smallest
    EXPECT_EQ(form_->Canvas()->size(), canvas);
    for (const auto& [widget, rect] : design) {
        EXPECT_EQ(widget->geometry(), rect) << widget->objectName().toStdString();
    }
    EXPECT_EQ(QFontInfo(c().Edit1->font()).pixelSize(), editFont);

    const QRect free = form_->screen()->availableGeometry();
    EXPECT_TRUE(free.contains(form_->frameGeometry())) << free.width() << "x" << free.height();
}

} // namespace
