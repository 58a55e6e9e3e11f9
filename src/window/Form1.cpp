#include "window/Form1.h"

#include "engine/SimulationState.h"
#include "widgets/Explanations.h"
#include "widgets/MeasurementsWindow.h"
#include "widgets/ParticleView.h"
#include "widgets/PointChart.h"
#include "window/FormDesign.h"
#include "window/FormZoom.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include <algorithm>
#include <exception>

namespace {

// The main window reads as a window to assistive technology (a scroll area would read as
// a plain client area).
QAccessibleInterface* WindowAccessible(const QString&, QObject* object) {
    if (auto* form = dynamic_cast<TForm1*>(object)) {
        return new QAccessibleWidget(form, QAccessible::Window, form->windowTitle());
    }
    return nullptr;
}

} // namespace

TForm1::TForm1() : canvas_(new QWidget), handlers_(controls_) {
    static const bool accessibleAsWindow = (QAccessible::installFactory(WindowAccessible), true);
    (void)accessibleAsWindow;
    setObjectName("Form1");
    setWindowTitle("Form1");
    move(246, 196);
    resize(742, 577);
    setFont(DesignFont());
    canvas_->setFixedSize(882, 652);
    canvas_->setFont(DesignFont());
    setWidget(canvas_);

    controls_.Form1 = this;
    const QString point = QLocale().decimalPoint();
    controls_.DecimalSeparator =
        point.size() == 1 && point[0].unicode() < 128 ? point[0].toLatin1() : '.';
    controls_.ShowMessage = [this](const QString& text) { ShowBox(false, text); };
    controls_.ShowDetailedMessage = [this](const QString& text, const QString& detail) {
        ShowBox(false, text, detail);
    };
    controls_.ShowError = [this](const QString& text) { ShowBox(true, text); };
    controls_.ShowDetailedError = [this](const QString& text, const QString& detail) {
        ShowBox(true, text, detail);
    };
    controls_.AskOpenFileName = [this](const QString& caption, const QString& filters) {
        return AskOpenFileName(caption, filters);
    };
    controls_.ShowMeasurements = [this] { ShowMeasurements(); };
    controls_.AskSaveFileName = [this](const QString& caption, const QString& suggested,
                                       const QString& filters, QString& filter) {
        return AskSaveFileName(caption, suggested, filters, filter);
    };

    CreateControls();
    CreateCharts();
    timer1_.setInterval(1);
    timer1_.setTimerType(Qt::PreciseTimer);
    timer2_.setInterval(10);
    controls_.Timer1 = &timer1_;
    controls_.Timer2 = &timer2_;
    SetTabOrder(controls_, chart1_, chart2_);
    ConnectEvents();
    exports_ = std::make_unique<ExportMenus>(controls_, handlers_, chart1_, chart2_);
    exports_->Install();
    handlers_.SetChangeListener([this] { MeasurementsChanged(); });
    auto* measurementsKey = new QShortcut(QKeySequence(QStringLiteral("Ctrl+M")), this);
    connect(measurementsKey, &QShortcut::activated, this, [this] { ShowMeasurements(); });
    CreateZoom();
    handlers_.FormCreate(this);
}

void TForm1::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    if (!fitted_) { // the frame is known once shown
        fitted_ = true;
        FitOnScreen();
    }
}

void TForm1::CreateZoom() {
    zoom_ = std::make_unique<FormZoom>(canvas_);
    controls_.Zoom = [this](int direction) { zoom_->Step(direction); };
    const std::pair<QKeySequence, int> keys[] = {{QKeySequence(QKeySequence::ZoomIn), 1},
                                                 {QKeySequence(QStringLiteral("Ctrl+=")), 1},
                                                 {QKeySequence(QKeySequence::ZoomOut), -1},
                                                 {QKeySequence(QStringLiteral("Ctrl+0")), 0}};
    for (const auto& [sequence, direction] : keys) {
        auto* key = new QShortcut(sequence, this);
        connect(key, &QShortcut::activated, this, [this, d = direction] { zoom_->Step(d); });
    }
}

void TForm1::FitOnScreen() {
    // Never larger than the screen's free area, and wholly on it: scroll bars show the rest.
    const QScreen* shown = screen();
    if (shown == nullptr) {
        return;
    }
    const QRect free = shown->availableGeometry();
    const QSize frame = frameGeometry().size() - size();
    resize(std::min(width(), free.width() - frame.width()),
           std::min(height(), free.height() - frame.height()));
    const QSize outer = size() + frame;
    const int x = std::clamp(pos().x(), free.left(), free.right() + 1 - outer.width());
    const int y = std::clamp(pos().y(), free.top(), free.bottom() + 1 - outer.height());
    move(x, y);
}

void TForm1::ShowMeasurements() {
    if (!measurements_) {
        measurements_ = new MeasurementsWindow(this, controls_.DecimalSeparator, [this] {
            return MeasurementsWindow::Content{&handlers_.Measured(), &handlers_.Samples()};
        });
        measurements_->SetVisibilityListener([this](bool shown) {
            handlers_.SetSampling(shown); // nothing is sampled while it is closed
            if (shown) {
                handlers_.SampleIfStale();
                measurements_->UpdateNow();
            }
        });
        exports_->InstallOn(measurements_->SpeedChart());
        exports_->InstallOn(measurements_->PairChart());
        auto* key = new QShortcut(QKeySequence(QStringLiteral("Ctrl+M")), measurements_);
        connect(key, &QShortcut::activated, this, [this] {
            activateWindow();
            raise();
        });
    }
    measurements_->show();
    measurements_->raise();
    measurements_->activateWindow();
}

void TForm1::MeasurementsChanged() {
    exports_->UpdateIdealGasSlope();
    if (measurements_ && measurements_->isVisible()) {
        measurements_->ScheduleUpdate();
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (measurements_) {
        measurements_->close(); // the second window goes with the first
    }
    QScrollArea::closeEvent(event);
}

void TForm1::CreateControls() {
    CreateDesignControls(canvas_, controls_);
    // The picture is read from the working directory first; a program started from
    // elsewhere finds the one beside it, or the installed one (relative to the program, so
    // that an installed tree can be moved, then where it was installed).
    const QString programDir = QCoreApplication::applicationDirPath();
    QStringList folders = {QString(), programDir,
                           QDir::cleanPath(programDir + QStringLiteral("/../share/ljlab"))};
    if (!folders.contains(QStringLiteral(LJLAB_DATA_DIR))) {
        folders << QStringLiteral(LJLAB_DATA_DIR);
    }
    controls_.image1->SetPictureFolders(folders);
    // The default texts in the user's own number syntax ("0,05" where the comma separates).
    for (QLineEdit* field : {controls_.Edit1, controls_.Edit14, controls_.Edit13}) {
        field->setText(
            field->text().replace(QLatin1Char('.'), QLatin1Char(controls_.DecimalSeparator)));
    }
}

void TForm1::CreateCharts() {
    chart2_ = new PointChart(canvas_, "Energy Evolution", "Evolution Time", "Kinetic Energy", true,
                             controls_.DecimalSeparator);
    chart2_->setObjectName("Chart2");
    chart2_->setGeometry(30, 404, 326, 248);
    controls_.Series2 =
        chart2_->AddSeries({"Kinetic", QColor(255, 0, 0), QScatterSeries::MarkerShapeCircle, 5});
    controls_.Series3 = chart2_->AddSeries(
        {"Potential", QColor(0, 128, 0), QScatterSeries::MarkerShapeRectangle, 3});

    chart1_ = new PointChart(canvas_, "Pressure Vs Temperature", "temperature", "pressure", false,
                             controls_.DecimalSeparator);
    chart1_->setObjectName("Chart1");
    chart1_->setGeometry(364, 404, 376, 247);
    controls_.Series1 =
        chart1_->AddSeries({QStringLiteral("(Pflux + Pvirial)/2"), QColor(255, 0, 0),
                            QScatterSeries::MarkerShapeCircle, 7, false, true});
    controls_.MechanicalSeries =
        chart1_->AddSeries({QStringLiteral("mechanical pressure"), QColor(0, 150, 0),
                            QScatterSeries::MarkerShapeRectangle, 7, true});
    controls_.MechanicalSeries->SetVisible(false);
    // Three entries must fit 376 pixels: short labels, the full names in the data.
    chart1_->SetLegendLabel(controls_.Series1->Shown(), QStringLiteral("(Pflux+Pvirial)/2"));
    chart1_->SetLegendLabel(controls_.MechanicalSeries->Shown(), QStringLiteral("fluid P"));
    chart1_->UpdateLegend();
    Explain(chart2_, QStringLiteral("Energy Evolution"));
    Explain(chart1_, QStringLiteral("Pressure Vs Temperature"));
}

void TForm1::ConnectEvents() {
    const auto click = [this](QPushButton* button, HandlerMethod handler) {
        connect(button, &QPushButton::clicked, this,
                [this, button, handler] { RouteEvent(button, handler); });
    };
    click(controls_.Button1, &Handlers::Button1Click);
    click(controls_.Button2, &Handlers::Button2Click);
    click(controls_.Button3, &Handlers::Button3Click);
    click(controls_.Button4, &Handlers::Button4Click);
    click(controls_.Button5, &Handlers::Button5Click);
    click(controls_.Button6, &Handlers::Button6Click);
    click(controls_.Button7, &Handlers::Button7Click);
    click(controls_.Button8, &Handlers::Button8Click);
    click(controls_.Button9, &Handlers::Button9Click);
    click(controls_.Button10, &Handlers::Button10Click);

    connect(&timer1_, &QTimer::timeout, this,
            [this] { RouteTick(&timer1_, &Handlers::Button4Click); });
    connect(&timer2_, &QTimer::timeout, this,
            [this] { RouteTick(&timer2_, &Handlers::Button5Click); });

    const auto change = [this](QLineEdit* field, HandlerMethod handler) {
        connect(field, &QLineEdit::textChanged, this,
                [this, field, handler] { RouteEvent(field, handler); });
    };
    change(controls_.Edit1, &Handlers::Edit1Change);
    change(controls_.Edit2, &Handlers::Edit2Change);
    change(controls_.Edit11, &Handlers::Edit11Change);
    change(controls_.Edit13, &Handlers::Edit13Change);
    change(controls_.Edit14, &Handlers::Edit14Change);
    change(controls_.Edit4, &Handlers::Edit4Change);
    change(controls_.Edit3, &Handlers::Edit3Change);
}

void TForm1::Dispatch(QObject* sender, HandlerMethod handler, bool isTick) {
    if (isTick && handlerDepth_ > 0) {
        return;
    }
    ++handlerDepth_;
    try {
        (handlers_.*handler)(sender);
    } catch (const std::exception& fault) {
        // Last line of defence: nothing a handler meets may end the program, nor leave a
        // timer running into it again, nor leave the Run command marked as busy.
        timer1_.stop();
        timer2_.stop();
        State.Busy = false;
        ShowBox(true, QString::fromUtf8(fault.what()));
    }
    --handlerDepth_;
}

void TForm1::ShowBox(bool isError, const QString& text, const QString& detail) {
    ++handlerDepth_; // a box holds ticks back even when opened outside a handler
    if (boxHook_) {
        boxHook_(isError, text, detail);
    } else {
        QMessageBox box(isError ? QMessageBox::Critical : QMessageBox::NoIcon,
                        QApplication::applicationName(), text, QMessageBox::Ok, this);
        box.setInformativeText(detail);
        box.exec();
    }
    --handlerDepth_;
}

QString TForm1::AskOpenFileName(const QString& caption, const QString& filters) {
    QFileDialog dialog(this, caption, QString(), filters);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    ++handlerDepth_; // ticks wait while the dialog is open
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    --handlerDepth_;
    return accepted ? dialog.selectedFiles().constFirst() : QString();
}

QString TForm1::AskSaveFileName(const QString& caption, const QString& suggested,
                                const QString& filters, QString& filter) {
    QFileDialog dialog(this, caption, suggested, filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectNameFilter(filter);
    // The chosen type's suffix is added before the dialog asks about overwriting a file.
    const auto suffixOf = [](const QString& nameFilter) {
        return nameFilter.section(QStringLiteral("*."), 1).section(QLatin1Char(')'), 0, 0);
    };
    dialog.setDefaultSuffix(suffixOf(filter));
    connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog, suffixOf](const QString& chosen) { dialog.setDefaultSuffix(suffixOf(chosen)); });
    ++handlerDepth_; // ticks wait while the dialog is open, as they do for a box
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    --handlerDepth_;
    if (!accepted) {
        return QString();
    }
    filter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}
