/*
 * Builds a context menu afresh at each right-click and carries out what is chosen in it. Check
 * marks and enabled states are read from the charts, timers and handlers as the menu is built, so
 * nothing has to keep them up to date between openings. Files are saved through Exports, while
 * clipboard copies are made here. The ideal gas line lives in the first chart, and its slope is
 * set again whenever the density may have changed. The menus' functions hold a pointer to this
 * object, so it must outlive their use.
 */
#include "window/ExportMenus.h"

#include "control/Handlers.h"
#include "engine/SimulationState.h"
#include "widgets/ParticleView.h"
#include "widgets/PointChart.h"
#include "widgets/WidgetImage.h"
#include "window/Language.h"

#include <QApplication>
#include <QChart>
#include <QClipboard>
#include <QCoreApplication>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QTimer>

namespace {

const QString IdealGasTitle = QStringLiteral("ideal gas");

// The length is passed along because image bytes may hold zeros, at which a plain C string would
// end.
std::string Bytes(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The file name offered for a widget's image or data: the chart's title ("energy-evolution"),
// "particles" for the view.
std::string SuggestedName(const QWidget* widget) {
    // Charts of the Measurements window come through here too and get a name from their own title.
    if (const auto* chart = dynamic_cast<const PointChart*>(widget)) {
        return Exports::SuggestedName(chart->chart()->title().toStdString());
    }
    return "particles";
}

} // namespace

// Keeps references and plain pointers and owns none of the controls, so the controls, exports and
// handlers must outlive it.
ExportMenus::ExportMenus(DesignControls& design, Exports& exports, Handlers& handlers,
                         PointChart* chart1, PointChart* chart2, Actions actions)
    : d_(design), exports_(exports), handlers_(handlers), chart1_(chart1), chart2_(chart2),
      actions_(std::move(actions)) {}

void ExportMenus::Install() {
    // The charts, the view and the output fields must exist by now. Call this once: a second call
    // would connect the widgets again, and a right-click would open two menus in turn.
    QList<QWidget*> widgets = {chart1_, chart2_, d_.image1};
    for (QLineEdit* field : d_.Outputs()) {
        widgets << field;
    }
    for (QWidget* widget : widgets) {
        InstallOn(widget);
    }
    QObject::connect(d_.Edit1, &QLineEdit::textChanged, chart1_, [this] { UpdateIdealGasSlope(); });
}

void ExportMenus::InstallOn(QWidget* widget) {
    // Under this policy Qt emits customContextMenuRequested instead of opening the widget's
    // built-in menu, which is why MenuFor puts a field's standard items back.
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(widget, &QWidget::customContextMenuRequested, widget,
                     [this, widget](const QPoint& at) {
                         QMenu* menu = MenuFor(widget);
                         // exec returns when the menu has closed, and the chosen action has run by
                         // then, so the menu can be deleted right after it. The position arrives
                         // in the widget's own coordinates and exec wants the screen's.
                         menu->exec(widget->mapToGlobal(at));
                         delete menu;
                     });
}

QMenu* ExportMenus::MenuFor(QWidget* widget) {
    auto* field = qobject_cast<QLineEdit*>(widget);
    // A field keeps the usual editing items and has the shared ones added below them; other
    // widgets start from an empty menu.
    QMenu* menu = field ? field->createStandardContextMenu() : new QMenu(widget);
    if (field) {
        menu->addSeparator();
        menu->addAction(QCoreApplication::translate("Menus", "Copy Results"),
                        [this] { CopyResults(); });
        AddLabRecordItems(menu);
        AddMeasurementsItem(menu);
        return menu;
    }
    menu->addAction(QCoreApplication::translate("Menus", "Copy Image"),
                    [this, widget] { CopyImage(widget); });
    menu->addAction(QCoreApplication::translate("Menus", "Save Image…"),
                    [this, widget] { SaveImage(widget); });
    if (auto* chart = dynamic_cast<PointChart*>(widget)) {
        menu->addAction(QCoreApplication::translate("Menus", "Copy Data"),
                        [this, chart] { CopyData(chart); });
        menu->addAction(QCoreApplication::translate("Menus", "Save Data…"),
                        [this, chart] { SaveData(chart); });
        // The two overlays belong to the pressure-temperature chart, so other charts get just the
        // image and data items.
        if (chart == chart1_) {
            QAction* idealGas =
                menu->addAction(QCoreApplication::translate("Menus", "Show Ideal Gas P = nT"));
            idealGas->setCheckable(true);
            // The check mark is set before `toggled` is connected; the other way round, merely
            // opening the menu would run ShowIdealGas.
            idealGas->setChecked(chart1_->ReferenceLineShown());
            QObject::connect(idealGas, &QAction::toggled, [this](bool on) { ShowIdealGas(on); });
            QAction* mechanical =
                menu->addAction(QCoreApplication::translate("Menus", "Show Pressure P"));
            mechanical->setCheckable(true);
            mechanical->setChecked(d_.MechanicalSeries->Visible());
            QObject::connect(mechanical, &QAction::toggled,
                             [this](bool on) { ShowMechanicalPressure(on); });
        }
    } else if (widget == d_.image1) {
        QAction* save = menu->addAction(QCoreApplication::translate("Menus", "Save State…"),
                                        [this] { SaveState(); });
        // With no particles there is no state to save, so the item is greyed out.
        save->setEnabled(handlers_.Simulation().ParticleCount > 0);
        // Not while the movie or a sweep runs: they would go on with the loaded system.
        QAction* load = menu->addAction(QCoreApplication::translate("Menus", "Load State…"),
                                        [this] { LoadState(); });
        load->setEnabled(!d_.Timer1->isActive() && !d_.Timer2->isActive());
        menu->addSeparator();
        QAction* scale =
            menu->addAction(QCoreApplication::translate("Menus", "Draw Particles to Scale"));
        scale->setCheckable(true);
        // Set before the connection below, so that opening the menu does not redraw the particles.
        scale->setChecked(d_.image1->ToScale());
        scale->setToolTip(QCoreApplication::translate(
            "Menus",
            "Each particle as a disc of its real size (diameter 1, the Lennard-Jones sigma), so "
            "that a gas, a liquid and a packed lattice look different."));
        QObject::connect(scale, &QAction::toggled, [this](bool on) { handlers_.DrawToScale(on); });
    }
    AddLabRecordItems(menu);
    AddMeasurementsItem(menu);
    return menu;
}

void ExportMenus::AddMeasurementsItem(QMenu* menu) {
    // Calling an empty std::function throws, so an item is added only when its action is set. The
    // screen fit and the languages sit inside the View submenu and therefore also need `zoom`.
    if (actions_.showMeasurements) {
        menu->addSeparator();
        QAction* show = menu->addAction(QCoreApplication::translate("Menus", "Show Measurements…"),
                                        [this] { actions_.showMeasurements(); });
        // The menu exists just while it is open, so this shows the user the key; the key itself is
        // served by a QShortcut of the main window. The same holds for the zoom keys below.
        show->setShortcut(QKeySequence(QStringLiteral("Ctrl+M")));
    }
    if (actions_.zoom) {
        QMenu* view = menu->addMenu(QCoreApplication::translate("Menus", "View"));
        view->addAction(QCoreApplication::translate("Menus", "Zoom In"),
                        [this] { actions_.zoom(1); })
            ->setShortcut(QKeySequence::ZoomIn);
        view->addAction(QCoreApplication::translate("Menus", "Zoom Out"),
                        [this] { actions_.zoom(-1); })
            ->setShortcut(QKeySequence::ZoomOut);
        view->addAction(QCoreApplication::translate("Menus", "Actual Size"),
                        [this] { actions_.zoom(0); })
            ->setShortcut(QKeySequence(QStringLiteral("Ctrl+0")));
        if (actions_.fitToScreen) {
            view->addAction(QCoreApplication::translate("Menus", "Fit to the screen"),
                            [this] { actions_.fitToScreen(); });
        }
        if (actions_.language) {
            AddLanguageItems(view);
        }
    }
}

void ExportMenus::AddLanguageItems(QMenu* view) {
    //: The menu of the languages the window can show (each named in its own language).
    QMenu* languages = view->addMenu(QCoreApplication::translate("Menus", "Language"));
    for (const QString& code : AvailableLanguages()) {
        QAction* choice = languages->addAction(LanguageName(code));
        choice->setCheckable(true);
        choice->setChecked(code == CurrentLanguage());
        // `triggered` comes from the user's pick and not from setChecked, and it also comes when
        // the language already checked is picked again. The code is captured by value because the
        // loop variable is gone by then.
        QObject::connect(choice, &QAction::triggered, [this, code] { actions_.language(code); });
    }
}

void ExportMenus::ShowMechanicalPressure(bool shown) {
    d_.MechanicalSeries->SetVisible(shown);
    // The legend is refreshed after the visibility has changed, so that it is built from the new
    // state.
    chart1_->UpdateLegend();
}

void ExportMenus::AddLabRecordItems(QMenu* menu) {
    menu->addSeparator();
    // An empty record leaves both items visible but greyed out.
    const bool any = !handlers_.Record().Rows().empty();
    menu->addAction(QCoreApplication::translate("Menus", "Copy Lab Record"),
                    [this] { CopyLabRecord(); })
        ->setEnabled(any);
    menu->addAction(QCoreApplication::translate("Menus", "Save Lab Record…"),
                    [this] { SaveLabRecord(); })
        ->setEnabled(any);
}

void ExportMenus::CopyImage(QWidget* widget) const {
    // grab() takes the widget at the screen's own resolution, unlike the saved PNG, which
    // PrintImage draws at three times that.
    QApplication::clipboard()->setImage(widget->grab().toImage());
}

void ExportMenus::SaveImage(QWidget* widget) {
    // Exports gets a function instead of finished bytes, since the format is known only from the
    // `svg` flag it passes. The widget must still exist when that function is called.
    exports_.SaveImage(SuggestedName(widget), [widget](bool svg) {
        return Bytes(WidgetImageBytes(widget, svg ? "SVG" : "PNG"));
    });
}

void ExportMenus::CopyData(const PointChart* chart) const {
    QApplication::clipboard()->setText(QString::fromStdString(chart->DataCsv()));
}

void ExportMenus::SaveData(const PointChart* chart) {
    // The same DataCsv text as CopyData puts on the clipboard, so a copy and a file made from the
    // same points agree.
    exports_.SaveData(SuggestedName(chart), [chart] { return chart->DataCsv(); });
}

void ExportMenus::CopyResults() const {
    QApplication::clipboard()->setText(ResultsText());
}

void ExportMenus::CopyLabRecord() const {
    QApplication::clipboard()->setText(QString::fromStdString(handlers_.Record().Csv()));
}

void ExportMenus::ShowIdealGas(bool shown) {
    if (!shown) {
        chart1_->HideReferenceLine();
        return;
    }
    // The slope 0 is a placeholder: UpdateIdealGasSlope does nothing while no line is shown, so
    // the line has to be there before the real density can be set.
    chart1_->ShowReferenceLine(IdealGasTitle, 0);
    UpdateIdealGasSlope();
}

void ExportMenus::UpdateIdealGasSlope() {
    // Runs at each change of Edit1 and of the measurements, and returns at once while the line is
    // hidden.
    if (!chart1_->ReferenceLineShown()) {
        return;
    }
    // In P = nT the slope over T is the density itself: with n = 0.5 the line passes through P = 1
    // at T = 2.
    const double density = exports_.IdealGasDensity();
    const QString label = QString::fromStdString(exports_.IdealGasLabel(density));
    // The title is the label with "ideal gas" in place of "nT".
    const QString title = IdealGasTitle + label.mid(2);
    chart1_->ShowReferenceLine(title, density);
    // The line's title and its legend entry differ, so the label is set separately, once the line
    // exists.
    chart1_->SetLegendLabel(chart1_->ReferenceLine(), label);
}
