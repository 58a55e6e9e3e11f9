#include "widgets/TextFit.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>

namespace {

// The smallest share of the base size a fitted text is set in.
constexpr double FloorShare = 0.6;
// QLineEdit's own margin on each side of its text, and the cursor's width at the end.
constexpr int LineEditMargin = 2;
constexpr int CursorWidth = 1;

// The font's size in its own unit: pixels, or half points.
int SizeOf(const QFont& font) {
    return font.pixelSize() > 0 ? font.pixelSize() : int(std::lround(font.pointSizeF() * 2));
}

QFont Sized(const QFont& base, int size) {
    QFont font = base;
    if (base.pixelSize() > 0) {
        font.setPixelSize(size);
    } else {
        font.setPointSizeF(size / 2.0);
    }
    return font;
}

} // namespace

TextFit::TextFit(QLineEdit* field) : QObject(field), field_(field), base_(field->font()) {
    field->installEventFilter(this);
    connect(field, &QLineEdit::textChanged, this, &TextFit::Refit);
    Refit();
}

TextFit* TextFit::Of(QObject* widget) {
    for (QObject* child : widget->children()) {
        if (auto* fit = dynamic_cast<TextFit*>(child)) {
            return fit;
        }
    }
    return nullptr;
}

void TextFit::SetBaseFont(const QFont& font) {
    base_ = font;
    Refit();
}

int TextFit::TextWidth() const {
    QStyleOptionFrame option;
    option.initFrom(field_);
    option.lineWidth =
        field_->hasFrame()
            ? field_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field_)
            : 0;
    const QRect contents =
        field_->style()->subElementRect(QStyle::SE_LineEditContents, &option, field_);
    const QMargins margins = field_->textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * LineEditMargin - CursorWidth;
}

bool TextFit::Fits() const {
    return field_->fontMetrics().horizontalAdvance(field_->text()) <= TextWidth();
}

void TextFit::Refit() {
    const int width = TextWidth();
    const QString text = field_->text();
    // One pixel (or half point) at a time, from the base size down to the floor.
    const int full = SizeOf(base_);
    const int floor = std::max(1, int(std::ceil(full * FloorShare)));
    QFont font = base_;
    for (int size = full; size >= floor; --size) {
        font = Sized(base_, size);
        if (QFontMetrics(font).horizontalAdvance(text) <= width) {
            break;
        }
    }
    if (field_->font() != font) {
        field_->setFont(font);
    }
}

bool TextFit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && event->type() == QEvent::Resize) {
        Refit();
    }
    return QObject::eventFilter(watched, event);
}
