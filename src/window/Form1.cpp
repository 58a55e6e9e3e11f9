/*
 * Builds the main window and connects its controls, charts, timers, handlers and exports. The
 * constructor fills design_ first, wraps it in face_, copies the handles into controls_ and only
 * then connects events, so its order matters. Clicks, edits and timer ticks pass through router_
 * to handlers_, which answer through the message, dialog and painting methods here and through a
 * change listener. Boxes and file dialogs run their own event loops, so a Hold on the router keeps
 * timer ticks out meanwhile. The Measurements window is made at its first use and reads its data
 * from the handlers.
 */
#include "window/Form1.h"

#include "design/DesignTable.h"
#include "engine/SimulationState.h"
#include "i18n/MessageTranslate.h"
#include "i18n/TextCatalogue.h"
#include "widgets/Explanations.h"
#include "widgets/MeasurementsWindow.h"
#include "widgets/ParticleView.h"
#include "widgets/PointChart.h"
#include "window/FormDesign.h"
#include "window/FormZoom.h"
#include "window/Language.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>

#include <algorithm>
#include <exception>
#include <string_view>
#include <vector>

namespace {

// The main window reads as a window to assistive technology (a scroll area would read as
// a plain client area).
QAccessibleInterface* WindowAccessible(const QString&, QObject* object) {
    if (auto* form = dynamic_cast<TForm1*>(object)) {
        return new QAccessibleWidget(form, QAccessible::Window, form->windowTitle());
    }
    // Null tells Qt that this factory does not serve the object, so it goes on to its other ones.
    return nullptr;
}

} // namespace

// controls_ is still unfilled when the handlers and the router are constructed with it. Its
// contents arrive from face_ further down, so neither may use a control before then.
TForm1::TForm1(SimulationState& state)
    : canvas_(new QWidget), handlers_(controls_, state), router_(handlers_, controls_) {
    // A static local is initialised once, so the factory is installed a single time however many
    // forms are made. The comma expression just gives the variable a value.
    static const bool accessibleAsWindow = (QAccessible::installFactory(WindowAccessible), true);
    (void)accessibleAsWindow;
    setObjectName("Form1");
    setWindowTitle(FormTitle);
    move(FormBox.x, FormBox.y);
    resize(FormBox.w, FormBox.h);
    setFont(DesignFont());
    canvas_->setFixedSize(CanvasWidth, CanvasHeight);
    canvas_->setFont(DesignFont());
    setWidget(canvas_);

    // DecimalSeparator holds one plain character, so a separator that is longer or outside ASCII
    // falls back to '.'. A comma locale gives ','; the Arabic separator U+066B gives '.'. It has
    // to be set before CreateControls and CreateCharts, which both use it.
    const QString point = QLocale().decimalPoint();
    design_.DecimalSeparator =
        point.size() == 1 && point[0].unicode() < 128 ? point[0].toLatin1() : '.';

    CreateControls();
    CreateCharts();
    timer1_.setInterval(MovieTickMilliseconds);
    timer1_.setTimerType(Qt::PreciseTimer);
    timer2_.setInterval(SweepTickMilliseconds);
    // The timers must be in design_ before QtFace is built from it, as must the controls and
    // series created above.
    design_.Timer1 = &timer1_;
    design_.Timer2 = &timer2_;
    face_ = std::make_unique<QtFace>(design_, *this);
    controls_ = face_->Handles();
    SetTabOrder(canvas_);
    // Connected after CreateControls has written the default texts, so filling the fields does not
    // reach the handlers as an edit.
    ConnectEvents();
    exportContent_ = std::make_unique<::Exports>(controls_, handlers_);
    // zoom_ does not exist yet at this point. The functions reach it through `this` and run when a
    // menu item is chosen, by which time CreateZoom has made it.
    exports_ = std::make_unique<ExportMenus>(
        design_, *exportContent_, handlers_, chart1_, chart2_,
        ExportMenus::Actions{[this] { ShowMeasurements(); }, [this](int d) { zoom_->Step(d); },
                             [this] { FitToScreen(); },
                             [this](const QString& code) { ChooseLanguage(code); }});
    exports_->Install();
    // MeasurementsChanged uses exports_, so the listener is set once that exists, and before
    // FormCreate, so that changes made there are heard.
    handlers_.SetChangeListener([this] { MeasurementsChanged(); });
    auto* measurementsKey = new QShortcut(QKeySequence(QStringLiteral("Ctrl+M")), this);
    connect(measurementsKey, &QShortcut::activated, this, [this] { ShowMeasurements(); });
    CreateZoom();
    // Comes last because the handlers may now touch any control, chart, timer or export.
    handlers_.FormCreate(ControlId::Form1);
}

void TForm1::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    // Later shows skip the fit, so a window hidden and shown again keeps the size and place the
    // user gave it.
    if (!fitted_) { // the frame is known once shown
        fitted_ = true;
        FitOnScreen();
    }
}

void TForm1::CreateZoom() {
    zoom_ = std::make_unique<FormZoom>(canvas_);
    // Ctrl+= is added because on many keyboards '+' shares a key with '=' and would need Shift as
    // well.
    const std::pair<QKeySequence, int> keys[] = {{QKeySequence(QKeySequence::ZoomIn), 1},
                                                 {QKeySequence(QStringLiteral("Ctrl+=")), 1},
                                                 {QKeySequence(QKeySequence::ZoomOut), -1},
                                                 {QKeySequence(QStringLiteral("Ctrl+0")), 0}};
    for (const auto& [sequence, direction] : keys) {
        auto* key = new QShortcut(sequence, this);
        // `d = direction` makes a copy for the lambda: a structured binding cannot be captured by
        // its plain name in C++17, and the loop variable is gone when the key is pressed.
        connect(key, &QShortcut::activated, this, [this, d = direction] { zoom_->Step(d); });
    }
}

void TForm1::FitOnScreen() {
    if (const QScreen* shown = screen()) {
        FitInto(shown->availableGeometry());
    }
}

void TForm1::FitInto(const QRect& free) {
    // Never larger than the free area, and wholly on it: scroll bars show the rest.
    const QSize frame = frameGeometry().size() - size();
    // resize sets the inside of the window, so the frame is taken off the free area first. A free
    // area of 1280 by 720 and a frame of 10 by 40 allow at most 1270 by 680. A smaller window
    // keeps its size.
    resize(std::min(width(), free.width() - frame.width()),
           std::min(height(), free.height() - frame.height()));
    const QSize outer = size() + frame;
    // Uses the size after the resize: std::clamp needs an upper end not below the lower one, which
    // holds when the window is no wider than the free area. QRect::right() is the last pixel
    // inside, hence the + 1. On a free width of 1280 starting at 0, a window 800 wide at x = 600
    // moves to 1280 - 800 = 480.
    const int x = std::clamp(pos().x(), free.left(), free.right() + 1 - outer.width());
    const int y = std::clamp(pos().y(), free.top(), free.bottom() + 1 - outer.height());
    move(x, y);
}

void TForm1::FitToScreen() {
    if (const QScreen* shown = screen()) {
        ZoomToFit(shown->availableGeometry());
    }
}

void TForm1::ZoomToFit(const QRect& free) {
    // The room the canvas has inside the window's frame and the scroll area's border.
    const QSize frame = frameGeometry().size() - size();
    // frameWidth() is the border on one side, so both directions count it twice.
    const QSize border(2 * frameWidth(), 2 * frameWidth());
    zoom_->FitTo(free.size() - frame - border);
    // Reads the canvas size after the zoom has been applied. FitInto then cuts the window back if
    // it is still too large and moves it onto the free area.
    resize(canvas_->size() + border); // the whole canvas, without scroll bars where it fits
    FitInto(free);
}

void TForm1::ShowMeasurements() {
    // Made on the first call and kept, so closing and reopening the window brings back the same
    // one with its listeners in place.
    if (!measurements_) {
        // The function hands out pointers into handlers_ and copies nothing, so the window reads
        // the present measurements each time it asks.
        measurements_ = new MeasurementsWindow(this, design_.DecimalSeparator, [this] {
            return MeasurementsWindow::Content{&handlers_.Measured(), &handlers_.Samples()};
        });
        // Set before the first show() below, so that this first opening already turns sampling on.
        // A stale sample is renewed before UpdateNow, which would otherwise draw the old one.
        measurements_->SetVisibilityListener([this](bool shown) {
            handlers_.SetSampling(shown); // nothing is sampled while it is closed
            if (shown) {
                handlers_.SampleIfStale();
                measurements_->UpdateNow();
            }
        });
        measurements_->SetEquilibrate([this](const std::string& T, const std::string& steps) {
            if (!router_.InHandler()) { // not from inside another command's box
                // This command does not come through RouteEvent, so it takes its own hold. It
                // lasts to the end of the block and keeps timer ticks out while Equilibrate runs.
                const EventRouter::Hold hold(router_);
                handlers_.Equilibrate(T, steps);
            }
        });
        exports_->InstallOn(measurements_->SpeedChart());
        exports_->InstallOn(measurements_->PairChart());
        // The same key leads back: Ctrl+M in the main window opens or raises this one, and here it
        // brings the main window forward.
        auto* key = new QShortcut(QKeySequence(QStringLiteral("Ctrl+M")), measurements_);
        connect(key, &QShortcut::activated, this, [this] {
            activateWindow();
            raise();
        });
    }
    // For a window that is already open, show() changes nothing, and the next two calls bring it
    // to the front and give it the keyboard.
    measurements_->show();
    measurements_->raise();
    measurements_->activateWindow();
}

void TForm1::ChooseLanguage(const QString& code) {
    // The choice is only stored. The window's texts were set while it was built, so they stay as
    // they are until the next start.
    KeepLanguage(code);
    // Goes straight to ShowBox because the text is translated already; ShowMessage would look it
    // up as an English message.
    ShowBox(false, QCoreApplication::translate("Menus", "The lab speaks %1 from its next start.")
                       .arg(LanguageName(code)));
}

void TForm1::MeasurementsChanged() {
    // The density may have changed with the measurements, so the ideal gas line is updated even
    // while the second window is closed.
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
    CreateDesignControls(canvas_, design_);
    // The picture is read from the working directory first; a program started from
    // elsewhere finds the one beside it, or the installed one (relative to the program, so
    // that an installed tree can be moved, then where it was installed).
    const QString programDir = QCoreApplication::applicationDirPath();
    QStringList folders = {QString(), programDir,
                           QDir::cleanPath(programDir + QStringLiteral("/../share/ljlab"))};
    // The data folder is fixed when the program is built. It is left out when it is already in the
    // list, so no folder is searched twice.
    if (!folders.contains(QStringLiteral(LJLAB_DATA_DIR))) {
        folders << QStringLiteral(LJLAB_DATA_DIR);
    }
    design_.image1->SetPictureFolders(folders);
    // The default texts in the user's own number syntax ("0,05" where the comma separates).
    for (QLineEdit* field : {design_.Edit1, design_.Edit14, design_.Edit13}) {
        field->setText(
            field->text().replace(QLatin1Char('.'), QLatin1Char(design_.DecimalSeparator)));
    }
}

void TForm1::CreateCharts() {
    // Returns a reference to the pointer in design_, so assigning to the result stores the series
    // there. A name not listed falls through to MechanicalSeries, so a further series in the
    // design table needs its own branch here.
    const auto slot = [this](std::string_view name) -> PointSeries*& {
        return name == "Series1"   ? design_.Series1
               : name == "Series2" ? design_.Series2
               : name == "Series3" ? design_.Series3
                                   : design_.MechanicalSeries;
    };
    for (const ChartDesign& d : DesignCharts) {
        const QByteArray name = d.name;
        // The last argument tells apart equal texts in different places: a chart named "Chart1"
        // uses "Chart1" for its title, "Chart1.x" and "Chart1.y" for its axes.
        auto* chart = new PointChart(canvas_, Translated("Design", d.title, d.name),
                                     Translated("Design", d.xTitle, (name + ".x").constData()),
                                     Translated("Design", d.yTitle, (name + ".y").constData()),
                                     d.legend, design_.DecimalSeparator);
        chart->setObjectName(d.name);
        chart->setLayoutDirection(Qt::LeftToRight); // the axes keep their physical sides
        const DesignBox box = Placed(canvas_, d.box);
        chart->setGeometry(box.x, box.y, box.w, box.h);
        bool legendChanged = false;
        for (const SeriesDesign& s : d.series) {
            PointSeries* series =
                chart->AddSeries({QString::fromLatin1(s.title), QColor::fromRgb(s.rgb),
                                  s.marker == Marker::Circle ? QScatterSeries::MarkerShapeCircle
                                                             : QScatterSeries::MarkerShapeRectangle,
                                  qreal(s.size), s.ownLegendEntry, s.entryWithOthers});
            if (!s.shown) {
                series->SetVisible(false);
            }
            // The series keeps its English name in the data; its legend label is translated.
            const bool ownLegend = std::string_view(s.legend) != s.title;
            // A legend that differs from the title has its own key, such as "Series1.legend";
            // otherwise the series name alone is the key.
            const QString legend =
                Translated("Design", s.legend,
                           (QByteArray(s.name) + (ownLegend ? ".legend" : "")).constData());
            // Compared after translation, so a label is set both for a legend of its own and for a
            // translated title. If the text equals the title, the chart keeps what it has.
            if (legend != QLatin1String(s.title)) {
                chart->SetLegendLabel(series->Shown(), legend);
            }
            // Gathers the need for a refresh over the whole loop, so the legend is rebuilt once,
            // when the chart has its full set of series.
            legendChanged = legendChanged || !s.shown || legend != QLatin1String(s.title);
            slot(s.name) = series;
        }
        if (legendChanged) {
            chart->UpdateLegend();
        }
        Explain(chart, Translated("Design", d.title, d.name));
        (std::string_view(d.name) == "Chart1" ? chart1_ : chart2_) = chart;
    }
}

void TForm1::ConnectEvents() {
    const DesignControls& d = design_;
    const std::pair<QPushButton*, ControlId> buttons[] = {
        {d.Button1, ControlId::Button1}, {d.Button2, ControlId::Button2},
        {d.Button3, ControlId::Button3}, {d.Button4, ControlId::Button4},
        {d.Button5, ControlId::Button5}, {d.Button6, ControlId::Button6},
        {d.Button7, ControlId::Button7}, {d.Button8, ControlId::Button8},
        {d.Button9, ControlId::Button9}, {d.Button10, ControlId::Button10}};
    for (const auto& [button, id] : buttons) {
        // `id = id` copies the structured binding into the lambda, as in CreateZoom; the arrays
        // here are gone once the connections are made.
        connect(button, &QPushButton::clicked, this, [this, id = id] { router_.RouteEvent(id); });
    }
    const std::pair<QLineEdit*, ControlId> inputs[] = {
        {d.Edit1, ControlId::Edit1},   {d.Edit2, ControlId::Edit2},   {d.Edit11, ControlId::Edit11},
        {d.Edit13, ControlId::Edit13}, {d.Edit14, ControlId::Edit14}, {d.Edit4, ControlId::Edit4},
        {d.Edit3, ControlId::Edit3}};
    for (const auto& [field, id] : inputs) {
        // textChanged also fires when the program itself sets a text, so a handler that writes to
        // one of these fields causes another event through the router.
        connect(field, &QLineEdit::textChanged, this, [this, id = id] { router_.RouteEvent(id); });
    }
    // Ticks have their own way into the router because, unlike clicks, they can be dropped while a
    // command or a box is active: the timer soon sends another.
    connect(&timer1_, &QTimer::timeout, this, [this] { router_.RouteTick(ControlId::Timer1); });
    connect(&timer2_, &QTimer::timeout, this, [this] { router_.RouteTick(ControlId::Timer2); });
}

namespace {

// A message of the handlers in the language in use (English as it is).
QString MessageText(const std::string& text) {
    if (text.empty() || CurrentLanguage() == QLatin1String("en")) {
        return QString::fromStdString(text);
    }
    // Loaded at the first message that needs translating and kept for the later ones, so an
    // English session never asks for it.
    static const std::vector<std::string> templates = MessageTemplates();
    return QString::fromStdString(
        TranslateMessage(text, templates, [](const char* context, const std::string& source) {
            // A caption's translation is filed under its field's name as well, and the message
            // holds just the caption. The name is therefore looked up in DesignFields, where the
            // first field with that caption wins.
            if (std::string_view(context) == "Design") { // a field's caption, by its English
                for (const FieldDesign& f : DesignFields) {
                    if (source == f.caption) {
                        return Translated("Design", f.caption, f.name).toStdString();
                    }
                }
                // A caption that no field has stays in English.
                return source;
            }
            return Translated(context, source.c_str()).toStdString();
        }));
}

} // namespace

// Text and detail are translated separately, since each is a message with its own template.
// ShowError differs only in the box's icon.
void TForm1::ShowMessage(const std::string& text, const std::string& detail) {
    ShowBox(false, MessageText(text), MessageText(detail));
}

void TForm1::ShowError(const std::string& text, const std::string& detail) {
    ShowBox(true, MessageText(text), MessageText(detail));
}

void TForm1::ShowBusy(bool busy) {
    if (busy) {
        // Qt stacks override cursors, so each ShowBusy(true) needs exactly one ShowBusy(false); a
        // missing one leaves the wait cursor on for good.
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void TForm1::PaintNow() {
    // Paints, chart refreshes and timer ticks only (the router drops the ticks): clicks and
    // keys wait for the end of the computation.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

std::string TForm1::FirstSaveFolder() const {
    // The user's documents (or home), not the folder the program happens to run in.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A documents folder that is unknown or does not exist fails isDir(), and the home folder is
    // used. encodeName gives the path in the encoding the system's file functions expect.
    return QFile::encodeName(QFileInfo(documents).isDir() ? documents : QDir::homePath())
        .toStdString();
}

void TForm1::ShowBox(bool isError, const QString& text, const QString& detail) {
    const EventRouter::Hold held(router_); // a box holds ticks back even outside a handler
    // A hook takes the place of the box and gets the same texts. The hold above covers it too, so
    // ticks are kept back either way.
    if (boxHook_) {
        boxHook_(isError, text, detail);
    } else {
        QMessageBox box(isError ? QMessageBox::Critical : QMessageBox::NoIcon,
                        QApplication::applicationName(), text, QMessageBox::Ok, this);
        box.setInformativeText(detail);
        box.exec();
    }
}

std::string TForm1::AskOpenFileName(const std::string& caption, const std::string& filters) {
    QFileDialog dialog(this, QString::fromStdString(caption), QString(),
                       QString::fromStdString(filters));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const EventRouter::Hold held(router_); // ticks wait while the dialog is open
    // Cancelling gives an empty name, which callers must take as "no file".
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    return accepted ? QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString()
                    : std::string();
}

// `filter` goes both ways: it comes in as the type to preselect and goes out as the type chosen.
// After a cancel it is unchanged and the returned name is empty.
std::string TForm1::AskSaveFileName(const std::string& caption, const std::string& suggested,
                                    const std::string& filters, std::string& filter) {
    // The hook replaces the dialog completely and returns before the router is held.
    if (saveHook_) {
        return saveHook_(caption, suggested, filters, filter);
    }
    QFileDialog dialog(this, QString::fromStdString(caption), QFile::decodeName(suggested.c_str()),
                       QString::fromStdString(filters));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectNameFilter(QString::fromStdString(filter));
    // The chosen type's suffix is added before the dialog asks about overwriting a file.
    const auto suffixOf = [](const QString& nameFilter) {
        // Takes the text between "*." and the closing bracket: "Image (*.png)" becomes "png)" and
        // then "png". It expects one pattern per type; "All files (*)" has no "*." and gives an
        // empty suffix.
        return nameFilter.section(QStringLiteral("*."), 1).section(QLatin1Char(')'), 0, 0);
    };
    // The preselected type causes no filterSelected signal for the connection below, so its suffix
    // is set here by hand.
    dialog.setDefaultSuffix(suffixOf(QString::fromStdString(filter)));
    connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog, suffixOf](const QString& chosen) { dialog.setDefaultSuffix(suffixOf(chosen)); });
    const EventRouter::Hold held(router_); // ticks wait while the dialog is open
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (!accepted) {
        return std::string();
    }
    // Written only after the dialog was accepted, so the caller can match the file's format to the
    // type the user ended on.
    filter = dialog.selectedNameFilter().toStdString();
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}
