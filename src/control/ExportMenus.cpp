/*
 * Builds the right-click menus of the two charts, the particle view and the output fields, and
 * carries out their copy and save commands. Install connects the widgets, and MenuFor makes a
 * fresh menu for each click from the widget's kind and the present data. The save commands go
 * through SaveAs, which asks for a path, has a callback complete it and make the bytes, then
 * writes them and remembers the folder. While the ideal-gas line is shown on the first chart, it
 * follows the text of Edit1.
 */
#include "control/ExportMenus.h"

#include "control/Handlers.h"
#include "engine/SimulationState.h"
#include "formats/OutputFile.h"
#include "formats/StateText.h"
#include "measure/FullPrecision.h"
#include "measure/NumberParse.h"
#include "widgets/ParticleView.h"
#include "widgets/PointChart.h"

#include <QApplication>
#include <QBuffer>
#include <QChart>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSvgGenerator>

namespace {

const QString ImageFilters = QStringLiteral("PNG image (*.png);;SVG image (*.svg)");
const QString CsvFilter = QStringLiteral("CSV table (*.csv)");
const QString StateFilter = QStringLiteral("ljlab state file (*.state)");
const QString IdealGasTitle = QStringLiteral("ideal gas");

// The path with `suffix` appended unless it already ends in it (any case).
QString WithSuffix(const QString& path, const QString& suffix) {
    return path.endsWith(suffix, Qt::CaseInsensitive) ? path : path + suffix;
}

std::string Bytes(const QByteArray& bytes) {
    // The size is passed because image bytes may hold zeros, at which a plain C string would end.
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The file name offered for a widget's image or data: the chart's title in lower case
// ("energy-evolution"), "particles" for the view.
QString SuggestedName(const QWidget* widget) {
    if (const auto* chart = dynamic_cast<const PointChart*>(widget)) {
        return chart->chart()->title().toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
    }
    return QStringLiteral("particles");
}

// The order must be that of ResultValues, since ResultsText pairs the k-th field with the k-th
// number.
QList<QLineEdit*> OutputFields(const Controls& c) {
    return {c.Edit12, c.Edit5, c.Edit6, c.Edit7, c.Edit8, c.Edit9, c.Edit10, c.Edit15, c.Edit16};
}

QList<QLineEdit*> InputFields(const Controls& c) {
    return {c.Edit1, c.Edit2, c.Edit14, c.Edit13, c.Edit11, c.Edit4, c.Edit3};
}

} // namespace

ExportMenus::ExportMenus(Controls& controls, const Handlers& handlers, PointChart* chart1,
                         PointChart* chart2)
    : c_(controls), handlers_(handlers), chart1_(chart1), chart2_(chart2) {}

// Call it once: a second call would connect the widgets again and open two menus in turn per
// click. The connections capture this object, so it has to outlive their use.
void ExportMenus::Install() {
    QList<QWidget*> widgets = {chart1_, chart2_, c_.image1};
    for (QLineEdit* field : OutputFields(c_)) {
        widgets << field;
    }
    for (QWidget* widget : widgets) {
        // Without this policy Qt does not emit customContextMenuRequested, and an edit field would
        // open its standard menu instead.
        widget->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(widget, &QWidget::customContextMenuRequested, widget,
                         [this, widget](const QPoint& at) {
                             QMenu* menu = MenuFor(widget);
                             // exec takes screen coordinates and returns when the menu has closed
                             // and the chosen action has run, so the menu is deleted only after
                             // that.
                             menu->exec(widget->mapToGlobal(at));
                             delete menu;
                         });
    }
    QObject::connect(c_.Edit1, &QLineEdit::textChanged, chart1_, [this] { UpdateIdealGasSlope(); });
}

QMenu* ExportMenus::MenuFor(QWidget* widget) {
    auto* field = qobject_cast<QLineEdit*>(widget);
    QMenu* menu = field ? field->createStandardContextMenu() : new QMenu(widget);
    if (field) {
        menu->addSeparator();
        menu->addAction(QStringLiteral("Copy Results"), [this] { CopyResults(); });
        AddLabRecordItems(menu);
        return menu;
    }
    menu->addAction(QStringLiteral("Copy Image"), [this, widget] { CopyImage(widget); });
    menu->addAction(QStringLiteral("Save Image…"), [this, widget] { SaveImage(widget); });
    if (auto* chart = dynamic_cast<PointChart*>(widget)) {
        menu->addAction(QStringLiteral("Copy Data"), [this, chart] { CopyData(chart); });
        menu->addAction(QStringLiteral("Save Data…"), [this, chart] { SaveData(chart); });
        if (chart == chart1_) {
            QAction* idealGas = menu->addAction(QStringLiteral("Show Ideal Gas P = nT"));
            idealGas->setCheckable(true);
            idealGas->setChecked(chart1_->ReferenceLineShown());
            // Connected after setChecked, so that setting the check mark to the present state does
            // not itself call ShowIdealGas.
            QObject::connect(idealGas, &QAction::toggled, [this](bool on) { ShowIdealGas(on); });
        }
    } else {
        // A widget that is neither field nor chart is taken for the particle view. With no
        // particles there is no state to save, and the entry is greyed.
        QAction* save = menu->addAction(QStringLiteral("Save State…"), [this] { SaveState(); });
        save->setEnabled(State.ParticleCount > 0);
    }
    AddLabRecordItems(menu);
    return menu;
}

void ExportMenus::AddLabRecordItems(QMenu* menu) {
    menu->addSeparator();
    // Looked up for each new menu, so both entries become usable with the record's first row.
    const bool any = !handlers_.Record().Rows().empty();
    menu->addAction(QStringLiteral("Copy Lab Record"), [this] { CopyLabRecord(); })
        ->setEnabled(any);
    menu->addAction(QStringLiteral("Save Lab Record…"), [this] { SaveLabRecord(); })
        ->setEnabled(any);
}

QByteArray ExportMenus::ImageBytes(QWidget* widget, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (qstrcmp(format, "SVG") != 0) {
        widget->grab().save(&buffer, format);
        return bytes;
    }
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(widget->size());
    svg.setViewBox(widget->rect());
    svg.setResolution(widget->logicalDpiX()); // the drawing's size as on the screen
    svg.setTitle(widget->accessibleName());
    QPainter painter(&svg);
    if (auto* chart = dynamic_cast<PointChart*>(widget)) {
        chart->QGraphicsView::render(&painter); // the chart as vector drawing
    } else {
        widget->render(&painter);
    }
    // The generator writes out the document when painting ends, so this has to come before the
    // bytes are returned.
    painter.end();
    return bytes;
}

void ExportMenus::CopyImage(QWidget* widget) const {
    QApplication::clipboard()->setImage(widget->grab().toImage());
}

void ExportMenus::SaveImage(QWidget* widget) {
    SaveAs(QStringLiteral("Save Image"), SuggestedName(widget) + QStringLiteral(".png"),
           ImageFilters, [widget](QString& path, const QString& filter) {
               // The name's own suffix decides first, the chosen type only when it is neither .svg
               // nor .png. "plot.svg" is drawn as SVG even with the PNG type chosen; "plot" with
               // the SVG type becomes "plot.svg"; "plot.jpg" with the PNG type becomes
               // "plot.jpg.png".
               const bool svg = path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive) ||
                                (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) &&
                                 filter.contains(QStringLiteral("svg"), Qt::CaseInsensitive));
               path = WithSuffix(path, svg ? QStringLiteral(".svg") : QStringLiteral(".png"));
               return Bytes(ImageBytes(widget, svg ? "SVG" : "PNG"));
           });
}

void ExportMenus::CopyData(const PointChart* chart) const {
    QApplication::clipboard()->setText(QString::fromStdString(chart->DataCsv()));
}

void ExportMenus::SaveData(const PointChart* chart) {
    SaveAs(QStringLiteral("Save Data"), SuggestedName(chart) + QStringLiteral(".csv"), CsvFilter,
           [chart](QString& path, const QString&) {
               path = WithSuffix(path, QStringLiteral(".csv"));
               return chart->DataCsv();
           });
}

void ExportMenus::SaveState() {
    SaveAs(QStringLiteral("Save State"), QStringLiteral("ljlab.state"), StateFilter,
           [](QString& path, const QString&) {
               path = WithSuffix(path, QStringLiteral(".state"));
               return StateFileText("ljlab " LJLAB_VERSION);
           });
}

QString ExportMenus::ResultsText() const {
    QStringList captions, values;
    for (QLineEdit* field : InputFields(c_)) {
        captions << field->accessibleName();
        values << field->text();
    }
    const std::array<double, 9> results = ResultValues(handlers_.LastResults());
    const QList<QLineEdit*> outputs = OutputFields(c_);
    for (int k = 0; k < outputs.size(); ++k) {
        captions << outputs[k]->accessibleName();
        QString value;
        // The field only tells whether there is a result; the number comes from the last run, not
        // from the displayed text. An empty field leaves an empty cell, which keeps the values
        // under their captions.
        if (!outputs[k]->text().isEmpty()) {
            value = QString::fromStdString(FullPrecision(results[static_cast<std::size_t>(k)]));
            // With a comma as separator, 0.25 is written "0,25".
            value.replace(QLatin1Char('.'), QLatin1Char(c_.DecimalSeparator));
        }
        values << value;
    }
    return captions.join(QLatin1Char('\t')) + QLatin1Char('\n') + values.join(QLatin1Char('\t')) +
           QLatin1Char('\n');
}

void ExportMenus::CopyResults() const {
    QApplication::clipboard()->setText(ResultsText());
}

void ExportMenus::CopyLabRecord() const {
    QApplication::clipboard()->setText(QString::fromStdString(handlers_.Record().Csv()));
}

void ExportMenus::SaveLabRecord() {
    SaveAs(QStringLiteral("Save Lab Record"), QStringLiteral("lab-record.csv"), CsvFilter,
           [this](QString& path, const QString&) {
               path = WithSuffix(path, QStringLiteral(".csv"));
               return handlers_.Record().Csv();
           });
}

void ExportMenus::ShowIdealGas(bool shown) {
    if (!shown) {
        chart1_->HideReferenceLine();
        return;
    }
    // UpdateIdealGasSlope does nothing while no line is shown, so the line is first put up with
    // slope 0 and then given its real slope.
    chart1_->ShowReferenceLine(IdealGasTitle, 0);
    UpdateIdealGasSlope();
}

void ExportMenus::UpdateIdealGasSlope() {
    if (!chart1_->ReferenceLineShown()) {
        return;
    }
    const std::optional<double> density =
        ParseDecimalNumber(c_.Edit1->text().toStdString(), c_.DecimalSeparator);
    // A density of 0.05 gives the slope 0.05, so P = 0.1 at T = 2. Text that is not a number
    // passes on a not-a-number slope instead of leaving the earlier one in place.
    chart1_->ShowReferenceLine(IdealGasTitle,
                               density ? *density : std::numeric_limits<double>::quiet_NaN());
}

// The callback gets the path by reference, and the name it leaves there is the one written. Only
// OutputFileError is caught; another exception from making the bytes goes on to the caller.
bool ExportMenus::SaveAs(
    const QString& caption, const QString& suggested, const QString& filters,
    const std::function<std::string(QString& path, const QString& filter)>& content) {
    QString filter = filters.section(QStringLiteral(";;"), 0, 0);
    const QString start = folder_.isEmpty() ? suggested : folder_ + QLatin1Char('/') + suggested;
    QString path = c_.AskSaveFileName(caption, start, filters, filter);
    if (path.isEmpty()) {
        return false;
    }
    try {
        const std::string bytes = content(path, filter);
        WriteFileAtomically(QFile::encodeName(path).toStdString(), bytes);
    } catch (const OutputFileError& error) {
        c_.ShowError(QString::fromLocal8Bit(error.what()));
        return false;
    }
    // Set only after a successful write, so a cancelled or failed save leaves the offered folder
    // as it was.
    folder_ = QFileInfo(path).absolutePath();
    return true;
}
