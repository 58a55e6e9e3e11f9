// No digit cut off: a field's text wider than its box is set in a smaller font (the box
// keeps its place and size), at every zoom; a text too long even for the smallest font
// is shown whole in the tooltip.
#include "WindowFixture.h"

#include "widgets/Explanations.h"
#include "widgets/TextFit.h"
#include "window/FormZoom.h"

#include <QFontInfo>

namespace {

class FittedText : public WindowTest {
  protected:
    // The fields that hold results, by their design names.
    std::vector<QLineEdit*> Outputs() {
        return {c().Edit12, c().Edit5,  c().Edit6,  c().Edit7, c().Edit8,
                c().Edit9,  c().Edit10, c().Edit15, c().Edit16};
    }
};

int PixelSize(const QFont& font) {
    return QFontInfo(font).pixelSize();
}

// The whole text fits inside the field's frame at its present font, no smaller than 60 %
// of the zoom's font for it.
void ExpectWhole(QLineEdit* field, double factor) {
    const QString text = field->text();
    const std::string name = field->objectName().toStdString() + " \"" + text.toStdString() +
                             "\" at " + std::to_string(factor);
    EXPECT_LE(field->fontMetrics().horizontalAdvance(text), field->contentsRect().width()) << name;
    EXPECT_TRUE(TextFit::Of(field)->Fits()) << name;
    const int base = PixelSize(TextFit::Of(field)->BaseFont());
    EXPECT_NEAR(base, 14 * factor, 1) << name;
    EXPECT_GE(PixelSize(field->font()), 0.6 * base - 1) << name;
}

TEST_F(FittedText, EveryResultShowsAllItsDigitsAtEveryZoom) {
    Configure();
    Click(c().Button4);
    ASSERT_TRUE(boxes.empty());
    const QString ratio = c().Edit15->text();
    // The design's 50 pixels hold "-0.4944" only in a smaller font.
    ASSERT_GE(ratio.size(), 7) << ratio.toStdString();
    std::vector<QRect> design;
    for (QLineEdit* field : Outputs()) {
        design.push_back(field->geometry());
    }
    EXPECT_LT(PixelSize(c().Edit15->font()), 14);
    for (double factor : {1.0, 1.25, 2.0, 3.0, 1.0}) {
        form_->Zoom().SetFactor(factor);
        for (std::size_t k = 0; k < Outputs().size(); ++k) {
            QLineEdit* field = Outputs()[k];
            EXPECT_EQ(field->geometry().size(), design[k].size() * factor);
            ExpectWhole(field, factor);
        }
    }
    // A text that fits again is set in the field's own font.
    ShowOutputText(c().Edit15, QStringLiteral("0.5"));
    EXPECT_EQ(PixelSize(c().Edit15->font()), 14);
}

// Typed text is fitted as it is typed, and back at full size once short again.
TEST_F(FittedText, ATypedNumberShrinksAndGrowsBack) {
    Type(c().Edit1, "0.1234567890123");
    EXPECT_LT(PixelSize(c().Edit1->font()), 14);
    ExpectWhole(c().Edit1, 1);
    Type(c().Edit1, "0.5");
    EXPECT_EQ(PixelSize(c().Edit1->font()), 14);
}

// Too long for the smallest font: the field stays at that floor, shows the sign, and its
// tooltip holds the whole number above the explanation.
TEST_F(FittedText, ANumberTooLongForTheFloorIsWholeInTheTooltip) {
    const QString text = QStringLiteral("-1.23456789012345E-100");
    for (double factor : {1.0, 2.0}) {
        form_->Zoom().SetFactor(factor);
        ShowOutputText(c().Edit15, text);
        EXPECT_FALSE(TextFit::Of(c().Edit15)->Fits());
        EXPECT_EQ(PixelSize(c().Edit15->font()), std::ceil(0.6 * 14 * factor));
        EXPECT_EQ(c().Edit15->cursorPosition(), 0);
        const QString tip = c().Edit15->toolTip();
        EXPECT_TRUE(tip.contains(QStringLiteral("P/nT-1 = ") + text)) << tip.toStdString();
        EXPECT_GT(tip.indexOf(ExplanationOf("Edit15").left(20).toHtmlEscaped()), tip.indexOf(text));
    }
}

} // namespace
