#include "window/ExportMenus.h"

#include "control/Handlers.h"
#include "engine/SimulationState.h"
#include "formats/OutputFile.h"
#include "formats/StateText.h"
#include "measure/FullPrecision.h"
#include "measure/NumberFormat.h"
#include "measure/NumberParse.h"
#include "widgets/ParticleView.h"
#include "widgets/PointChart.h"

#include <QApplication>
#include <QBuffer>
#include <QChart>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgGenerator>

#include <cmath>

namespace {

const QString ImageFilters = QStringLiteral("PNG image (*.png);;SVG image (*.svg)");
const QString CsvFilter = QStringLiteral("CSV table (*.csv)");
const QString StateFilter = QStringLiteral("ljlab state file (*.state)");
const QString IdealGasTitle = QStringLiteral("ideal gas");

// The path with `suffix` appended unless it already ends in it (any case).
QString WithSuffix(const QString& path, const QString& suffix) {
    return path.endsWith(suffix, Qt::CaseInsensitive) ? path : path + suffix;
}

// The path with `suffix` appended only when the name has none of its own: a text file
// named "state1.txt" stays so.
QString WithDefaultSuffix(const QString& path, const QString& suffix) {
    return QFileInfo(path).suffix().isEmpty() ? path + suffix : path;
}

// Where the first save question opens: the user's documents (or home), not the folder the
// program happens to run in.
QString FirstSaveFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

std::string Bytes(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The file name offered for a widget's image or data: the chart's title in lower case
// ("energy-evolution"), "particles" for the view.
QString SuggestedName(const QWidget* widget) {
    if (const auto* chart = dynamic_cast<const PointChart*>(widget)) {
        QString name = chart->chart()->title().toLower();
        name.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
        return name.remove(QRegularExpression(QStringLiteral("^-|-$")));
    }
    return QStringLiteral("particles");
}

QList<QLineEdit*> OutputFields(const Controls& c) {
    return {c.Edit12, c.Edit5, c.Edit6, c.Edit7, c.Edit8, c.Edit9, c.Edit10, c.Edit15, c.Edit16};
}

QList<QLineEdit*> InputFields(const Controls& c) {
    return {c.Edit1, c.Edit2, c.Edit14, c.Edit13, c.Edit11, c.Edit4, c.Edit3};
}

} // namespace

ExportMenus::ExportMenus(Controls& controls, Handlers& handlers, PointChart* chart1,
                         PointChart* chart2)
    : c_(controls), handlers_(handlers), chart1_(chart1), chart2_(chart2) {}

void ExportMenus::Install() {
    QList<QWidget*> widgets = {chart1_, chart2_, c_.image1};
    for (QLineEdit* field : OutputFields(c_)) {
        widgets << field;
    }
    for (QWidget* widget : widgets) {
        InstallOn(widget);
    }
    QObject::connect(c_.Edit1, &QLineEdit::textChanged, chart1_, [this] { UpdateIdealGasSlope(); });
}

void ExportMenus::InstallOn(QWidget* widget) {
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(widget, &QWidget::customContextMenuRequested, widget,
                     [this, widget](const QPoint& at) {
                         QMenu* menu = MenuFor(widget);
                         menu->exec(widget->mapToGlobal(at));
                         delete menu;
                     });
}

QMenu* ExportMenus::MenuFor(QWidget* widget) {
    auto* field = qobject_cast<QLineEdit*>(widget);
    QMenu* menu = field ? field->createStandardContextMenu() : new QMenu(widget);
    if (field) {
        menu->addSeparator();
        menu->addAction(QStringLiteral("Copy Results"), [this] { CopyResults(); });
        AddLabRecordItems(menu);
        AddMeasurementsItem(menu);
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
            QObject::connect(idealGas, &QAction::toggled, [this](bool on) { ShowIdealGas(on); });
            QAction* mechanical = menu->addAction(QStringLiteral("Show Mechanical Pressure"));
            mechanical->setCheckable(true);
            mechanical->setChecked(c_.MechanicalSeries->Visible());
            QObject::connect(mechanical, &QAction::toggled,
                             [this](bool on) { ShowMechanicalPressure(on); });
        }
    } else if (widget == c_.image1) {
        QAction* save = menu->addAction(QStringLiteral("Save State…"), [this] { SaveState(); });
        save->setEnabled(State.ParticleCount > 0);
        // Not while the movie or a sweep runs: they would go on with the loaded system.
        QAction* load = menu->addAction(QStringLiteral("Load State…"), [this] { LoadState(); });
        load->setEnabled(!c_.Timer1->isActive() && !c_.Timer2->isActive());
        menu->addSeparator();
        QAction* scale = menu->addAction(QStringLiteral("Draw Particles to Scale"));
        scale->setCheckable(true);
        scale->setChecked(c_.image1->ToScale());
        scale->setToolTip(QStringLiteral(
            "Each particle as a disc of its real size (diameter 1, the Lennard-Jones sigma), so "
            "that a gas, a liquid and a packed lattice look different."));
        QObject::connect(scale, &QAction::toggled, [this](bool on) { handlers_.DrawToScale(on); });
    }
    AddLabRecordItems(menu);
    AddMeasurementsItem(menu);
    return menu;
}

void ExportMenus::AddMeasurementsItem(QMenu* menu) {
    if (c_.ShowMeasurements) {
        menu->addSeparator();
        QAction* show = menu->addAction(QStringLiteral("Show Measurements…"),
                                        [this] { c_.ShowMeasurements(); });
        show->setShortcut(QKeySequence(QStringLiteral("Ctrl+M")));
    }
    if (c_.Zoom) {
        QMenu* view = menu->addMenu(QStringLiteral("View"));
        view->addAction(QStringLiteral("Zoom In"), [this] { c_.Zoom(1); })
            ->setShortcut(QKeySequence::ZoomIn);
        view->addAction(QStringLiteral("Zoom Out"), [this] { c_.Zoom(-1); })
            ->setShortcut(QKeySequence::ZoomOut);
        view->addAction(QStringLiteral("Actual Size"), [this] { c_.Zoom(0); })
            ->setShortcut(QKeySequence(QStringLiteral("Ctrl+0")));
    }
}

void ExportMenus::ShowMechanicalPressure(bool shown) {
    c_.MechanicalSeries->SetVisible(shown);
    chart1_->UpdateLegend();
}

void ExportMenus::LoadState() {
    const QString path = c_.AskOpenFileName(QStringLiteral("Load State"),
                                            StateFilter + QStringLiteral(";;All files (*)"));
    if (!path.isEmpty()) {
        handlers_.LoadState(QFile::encodeName(path).toStdString());
    }
}

void ExportMenus::AddLabRecordItems(QMenu* menu) {
    menu->addSeparator();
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
        PrintImage(widget).save(&buffer, format);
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
    painter.end();
    return bytes;
}

QImage ExportMenus::PrintImage(QWidget* widget) {
    constexpr int Scale = 3; // print quality: three times the screen's pixels
    QImage image(widget->size() * Scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(Scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (auto* chart = dynamic_cast<PointChart*>(widget)) {
        // Drawn again at the finer scale: the target is in the widget's own units, since
        // the painter already scales by the image's pixel ratio.
        chart->QGraphicsView::render(&painter, QRectF(QPointF(0, 0), QSizeF(widget->size())),
                                     chart->viewport()->rect());
    } else {
        widget->render(&painter);
    }
    painter.end();
    return image;
}

void ExportMenus::CopyImage(QWidget* widget) const {
    QApplication::clipboard()->setImage(widget->grab().toImage());
}

void ExportMenus::SaveImage(QWidget* widget) {
    SaveAs(QStringLiteral("Save Image"), SuggestedName(widget) + QStringLiteral(".png"),
           ImageFilters, [widget](QString& path, const QString& filter) {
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
               path = WithDefaultSuffix(path, QStringLiteral(".csv"));
               return chart->DataCsv();
           });
}

void ExportMenus::SaveState() {
    SaveAs(QStringLiteral("Save State"), QStringLiteral("ljlab.state"), StateFilter,
           [](QString& path, const QString&) {
               path = WithDefaultSuffix(path, QStringLiteral(".state"));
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
        if (!outputs[k]->text().isEmpty()) {
            value = QString::fromStdString(
                FullPrecision(results[static_cast<std::size_t>(k)], c_.DecimalSeparator));
        }
        values << value;
    }
    AddRunFigures(captions, values);
    return captions.join(QLatin1Char('\t')) + QLatin1Char('\n') + values.join(QLatin1Char('\t')) +
           QLatin1Char('\n');
}

void ExportMenus::AddRunFigures(QStringList& captions, QStringList& values) const {
    const LabRow& run = handlers_.LastRun();
    const bool any = run.hasResults && !c_.Edit12->text().isEmpty();
    const MechanicalPressure& p = run.results.Mechanical;
    const double N = run.inputs[1];
    const std::pair<const char*, double> figures[] = {
        {"Pressure", p.Pressure},
        {"Pressure standard error", p.StandardError},
        {"Actual density", p.Density},
        {"Compressibility factor P/(nT)", p.CompressibilityFactor},
        {"Velocity bound", run.velocityBound},
        {"E per particle", run.meanEnergy / N},
        {"E0 per particle", run.initialEnergy / N}};
    for (const auto& [caption, value] : figures) {
        captions << QString::fromLatin1(caption);
        QString text;
        if (any && !std::isnan(value)) {
            text = QString::fromStdString(FullPrecision(value, c_.DecimalSeparator));
        }
        values << text;
    }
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
               path = WithDefaultSuffix(path, QStringLiteral(".csv"));
               return handlers_.Record().Csv();
           });
}

void ExportMenus::ShowIdealGas(bool shown) {
    if (!shown) {
        chart1_->HideReferenceLine();
        return;
    }
    chart1_->ShowReferenceLine(IdealGasTitle, 0);
    UpdateIdealGasSlope();
}

void ExportMenus::UpdateIdealGasSlope() {
    if (!chart1_->ReferenceLineShown()) {
        return;
    }
    // The density the points were made at; before there are points, the present
    // configuration's, then the one typed.
    double density = handlers_.PointsDensity();
    if (std::isnan(density) && State.ParticleCount > 0 && State.BoxWidth > 0 &&
        State.BoxHeight > 0) {
        density =
            static_cast<double>(State.ParticleCount) / (double(State.BoxWidth) * State.BoxHeight);
    }
    if (std::isnan(density)) {
        density = ParseDecimalNumber(c_.Edit1->text().toStdString(), c_.DecimalSeparator)
                      .value_or(std::numeric_limits<double>::quiet_NaN());
    }
    QString title = IdealGasTitle;
    QString label = QStringLiteral("nT");
    if (!std::isnan(density)) {
        const QString n = QString::fromStdString(FormatGeneral4(density, c_.DecimalSeparator));
        title += QStringLiteral(", n = ") + n;
        label += QStringLiteral(", n = ") + n;
    }
    chart1_->ShowReferenceLine(title, density);
    chart1_->SetLegendLabel(chart1_->ReferenceLine(), label);
}

bool ExportMenus::SaveAs(
    const QString& caption, const QString& suggested, const QString& filters,
    const std::function<std::string(QString& path, const QString& filter)>& content) {
    QString filter = filters.section(QStringLiteral(";;"), 0, 0);
    const QString start =
        (folder_.isEmpty() ? FirstSaveFolder() : folder_) + QLatin1Char('/') + suggested;
    QString path = c_.AskSaveFileName(caption, start, filters, filter);
    // A dialog accepted without a name gives its folder (or a bare suffix): nothing to write.
    const QFileInfo chosen(path);
    if (path.isEmpty() || chosen.isDir() || chosen.fileName().isEmpty() ||
        chosen.completeBaseName().isEmpty()) {
        return false;
    }
    try {
        const std::string bytes = content(path, filter);
        WriteFileAtomically(QFile::encodeName(path).toStdString(), bytes);
    } catch (const OutputFileError& error) {
        c_.ShowError(QString::fromLocal8Bit(error.what()));
        return false;
    }
    folder_ = QFileInfo(path).absolutePath();
    return true;
}
