/*
 * Runs the real form in Spanish and in a right-to-left layout, and checks that only what the user
 * reads or where it sits changes. One fixture picks Spanish before the window is built and goes
 * back to English afterwards; the other does the same with the application's layout direction.
 * Both settings outlive a single form, so each has to be made before the base set-up and undone
 * after the base tear-down. The tests then drive the form through its buttons and compare
 * captions, text widths, message boxes, menus and results. Several also save pictures of what they
 * showed.
 */
#include "WindowFixture.h"

#include "design/DesignTable.h"
#include "widgets/MeasurementsWindow.h"
#include "window/FormDesign.h"
#include "window/Language.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The order matters: the texts of two runs are compared position by position. Names are kept
// rather than pointers because the form is destroyed and rebuilt between those runs.
const std::array<const char*, 9> OutputNames = {"Edit12", "Edit5",  "Edit6",  "Edit7", "Edit8",
                                                "Edit9",  "Edit10", "Edit15", "Edit16"};
// Captions that are symbols or formulas, the same in every language.
const QStringList Symbols = {"Pflux", "Pvirial", "R2(t-tm)", "Z", "P/nT-1", "Virial/2T"};

// Why a caption does not fit its control, or empty: the text's width at the control's font
// against the room inside the control.
QString Clipped(QWidget* widget) {
    // A label has no frame to allow for here, so its whole width counts as room; a text exactly as
    // wide as the label still fits.
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        const int text = QFontMetrics(label->font()).horizontalAdvance(label->text());
        return text <= label->width() ? QString()
                                      : QStringLiteral("%1: %2 px of text in %3 px")
                                            .arg(label->text())
                                            .arg(text)
                                            .arg(label->width());
    }
    // Whatever is not a label must be a push button, since the cast result is used without a test.
    auto* button = qobject_cast<QPushButton*>(widget);
    QStyleOptionButton option;
    option.initFrom(button);
    const int text = QFontMetrics(button->font()).horizontalAdvance(button->text());
    // The style adds its own frame and padding to the bare text width, so the answer follows the
    // style in use. Only the width is read; the 16 is just a height to fill the size.
    const int needed =
        button->style()
            ->sizeFromContents(QStyle::CT_PushButton, &option, QSize(text, 16), button)
            .width();
    return needed <= button->width() ? QString()
                                     : QStringLiteral("%1: %2 px needed in %3 px")
                                           .arg(button->text())
                                           .arg(needed)
                                           .arg(button->width());
}

} // namespace

// The window in another language: made after the language is chosen, as at the start.
class LanguageWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        AddLanguageFolder(QStringLiteral(LJLAB_I18N_DIR));
        // The folder has to be added first so that the Spanish catalogue can be found. If this
        // assertion fails, no window is made and the test body is skipped.
        ASSERT_TRUE(UseLanguage(QStringLiteral("es"), false)); // the English number syntax
        WindowTest::SetUp();
    }
    void TearDown() override {
        WindowTest::TearDown();
        UseLanguage(QStringLiteral("en"));
    }
    QWidget* Control(const char* name) {
        // Looks only at the canvas's own children, so a like-named widget nested deeper is not
        // taken. An unknown name gives null.
        return form_->Canvas()->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    }
    // Initial Configuration and Run at the design's inputs; the outputs' texts.
    std::array<QString, 9> ConfigureAndRun() {
        Configure();
        Click(c().Button4);
        std::array<QString, 9> texts;
        for (std::size_t k = 0; k < texts.size(); ++k) {
            // The texts are copied out, so they stay valid after the form that showed them is
            // gone.
            texts[k] = qobject_cast<QLineEdit*>(Control(OutputNames[k]))->text();
        }
        return texts;
    }
    void Screenshot(const QString& name) {
        // Saving does not create folders, so the folder is made first; one that already exists is
        // no error.
        QDir().mkpath(QStringLiteral(LJLAB_SCREENSHOT_DIR));
        EXPECT_TRUE(form_->Canvas()->grab().save(QStringLiteral(LJLAB_SCREENSHOT_DIR "/") + name));
    }
};

TEST_F(LanguageWindowTest, SpanishShowsTheSameNumbersAsEnglish) {
    const std::array<QString, 9> spanish = ConfigureAndRun();
    Screenshot(QStringLiteral("window-es.png"));
    EXPECT_TRUE(boxes.empty());
    form_.reset();
    UseLanguage(QStringLiteral("en"));
    // State outlives the form, and the first run has already drawn from its random numbers.
    // Without a new seed the second configuration would start elsewhere in the sequence and the
    // outputs would differ for a reason unrelated to language.
    State.Random.Seed(1);
    form_ = std::make_unique<TForm1>(State);
    form_->show();
    EXPECT_EQ(ConfigureAndRun(), spanish);
    EXPECT_EQ(c().Button4->text(), "Run");
}

TEST_F(LanguageWindowTest, SpanishCaptionsAreTranslatedAndFitTheirBoxes) {
    std::vector<std::pair<QWidget*, QString>> captioned; // each control and its English
    for (const FieldDesign& f : DesignFields) {
        captioned.emplace_back(Control(f.labelName), f.caption);
    }
    for (const HeadingDesign& h : DesignHeadings) {
        captioned.emplace_back(Control(h.name), h.caption);
    }
    for (const ButtonDesign& b : DesignButtons) {
        captioned.emplace_back(Control(b.name), b.caption);
    }
    for (const auto& [widget, english] : captioned) {
        // Symbols are excused only from having to differ from the English; their width is still
        // checked below.
        if (!Symbols.contains(english)) {
            // The text is read as a property because labels and buttons both have one, which saves
            // a cast for each kind.
            EXPECT_NE(widget->property("text").toString(), english) << english.toStdString();
        }
        EXPECT_EQ(Clipped(widget), QString()) << widget->objectName().toStdString();
    }
    EXPECT_EQ(c().Button4->text(), "Ejecutar");
    EXPECT_EQ(c().Button1->text(), "Configuración inicial");
    EXPECT_EQ(c().Edit6->accessibleName(), "Energía");
    EXPECT_TRUE(c().Edit1->toolTip().contains("Densidad numérica"));
    // The instruction lines fit the panel as the English ones do.
    Click(c().Button10);
    const QFontMetrics memo(c().Memo1->font());
    // The document keeps its margin on both sides, so it is taken off twice: a margin of 4 leaves
    // 8 pixels less than the viewport.
    const int room = c().Memo1->viewport()->width() -
                     2 * static_cast<int>(c().Memo1->document()->documentMargin());
    for (const QString& line : InstructionLines()) {
        EXPECT_LE(memo.horizontalAdvance(line), room) << line.toStdString();
    }
}

TEST_F(LanguageWindowTest, SpanishMeasurementsWindowNamesItsParts) {
    ConfigureAndRun();
    form_->ShowMeasurements();
    MeasurementsWindow* m = form_->Measurements();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->windowTitle(), QStringLiteral("Medidas"));
    EXPECT_EQ(m->Table()->horizontalHeaderItem(0)->text(), QStringLiteral("Magnitud"));
    EXPECT_EQ(m->SpeedChart()->accessibleName(), QStringLiteral("Distribución de velocidades"));
    EXPECT_EQ(m->PairChart()->accessibleName(), QStringLiteral("Distribución de pares g(r)"));
    QDir().mkpath(QStringLiteral(LJLAB_SCREENSHOT_DIR));
    EXPECT_TRUE(m->grab().save(QStringLiteral(LJLAB_SCREENSHOT_DIR "/measurements-es.png")));
}

// What leaves the window for a spreadsheet or a file stays English.
TEST_F(LanguageWindowTest, SpanishResultsKeepTheirEnglishHeader) {
    ConfigureAndRun();
    const QString results = form_->Exports().ResultsText();
    EXPECT_TRUE(results.startsWith(QStringLiteral("Density\t# of Particles\t")))
        << results.toStdString();
    // The tabs on either side make these whole, neighbouring columns, not parts of longer
    // headings.
    EXPECT_TRUE(results.contains(QStringLiteral("\tTemperature\tEnergy\t")));
}

TEST_F(LanguageWindowTest, SpanishMessagesKeepTheirNumbersAndCaptions) {
    Type(c().Edit1, "abc");
    Configure();
    // Must stop the test when it fails, because the next lines index the first box.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("¡Entrada no válida!")))
        << boxes[0].text.toStdString();
    EXPECT_EQ(boxes[0].detail, QStringLiteral("Densidad: 'abc' no es un número"));
    boxes.clear();
    // A valid density goes back in so that the particle count is the only input left to refuse:
    // 300 against the limit of 250.
    Type(c().Edit1, "0.05");
    Type(c().Edit2, "300");
    Click(c().Button1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(
        boxes[0].text.endsWith(QStringLiteral("¡El número de partículas no puede pasar de 250!")))
        << boxes[0].text.toStdString();
    EXPECT_EQ(boxes[0].detail,
              QStringLiteral("Nº de partículas: 300 supera el máximo de esta ventana, 250"));
}

// View > Language lists English and every compiled language in its own name, the one in use
// ticked; the menus themselves speak it.
TEST_F(LanguageWindowTest, TheLanguageMenuNamesEachLanguageInItself) {
    std::unique_ptr<QMenu> menu(form_->Exports().MenuFor(c().image1));
    QMenu* view = nullptr;
    for (QAction* a : menu->actions()) {
        if (a->menu() && a->text() == QStringLiteral("Ver")) {
            view = a->menu();
        }
    }
    ASSERT_NE(view, nullptr);
    // Relies on the language submenu being the last entry of View; an entry added after it would
    // make this null or the wrong menu.
    QMenu* languages = view->actions().last()->menu();
    ASSERT_NE(languages, nullptr);
    EXPECT_EQ(view->actions().last()->text(), QStringLiteral("Idioma"));
    QStringList names, ticked;
    for (QAction* a : languages->actions()) {
        names << a->text();
        if (a->isChecked()) {
            ticked << a->text();
        }
    }
    EXPECT_TRUE(names.contains(QStringLiteral("English")));
    EXPECT_TRUE(names.contains(QStringLiteral("Español")));
    // Comparing whole lists proves that exactly one language is ticked, while the names above are
    // only looked for, so further catalogues do not break the test.
    EXPECT_EQ(ticked, QStringList{QStringLiteral("Español")});
}

// Right to left (Arabic's direction, tried here without its catalogue): the form mirrors
// across the canvas; the particle view and the charts keep their own orientation.
class MirroredWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        QApplication::setLayoutDirection(Qt::RightToLeft);
        WindowTest::SetUp();
    }
    void TearDown() override {
        WindowTest::TearDown();
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }
};

TEST_F(MirroredWindowTest, TheFormMirrorsAndTheViewAndChartsDoNot) {
    // A mirrored left edge is the canvas width less the design's left edge and the control's
    // width. On a canvas 882 wide, a field at 640 that is 100 wide would land at 142.
    EXPECT_EQ(c().Edit1->x(), CanvasWidth - 640 - 100);
    EXPECT_EQ(c().Button4->x(), CanvasWidth - 345 - 82);
    EXPECT_EQ(c().image1->x(), CanvasWidth - ViewBox.x - ViewBox.w);
    EXPECT_EQ(form_->Chart1()->x(), CanvasWidth - 364 - 376);
    // The view and charts change place with the rest, but their own direction must stay left to
    // right.
    EXPECT_EQ(c().image1->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(form_->Chart1()->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(form_->Chart2()->layoutDirection(), Qt::LeftToRight);
    Configure();
    Click(c().Button4);
    QDir().mkpath(QStringLiteral(LJLAB_SCREENSHOT_DIR));
    EXPECT_TRUE(
        form_->Canvas()->grab().save(QStringLiteral(LJLAB_SCREENSHOT_DIR "/window-rtl.png")));
}
