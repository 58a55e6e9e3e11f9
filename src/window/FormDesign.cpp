#include "window/FormDesign.h"

#include "design/DesignTable.h"
#include "widgets/Explanations.h"
#include "widgets/OutputField.h"
#include "widgets/ParticleView.h"
#include "widgets/TextFit.h"
#include "window/DesignControls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <utility>
#include <vector>

QFont DesignFont() {
    QFont font;
    font.setFamilies({"MS Sans Serif", "Liberation Sans", "Arimo", "DejaVu Sans"});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(DesignPixelSize);
    return font;
}

void FitFontToWidth(QWidget* widget, const QStringList& lines, int width) {
    QFont font = DesignFont();
    for (int size = DesignPixelSize; size > MinimumPixelSize; --size) {
        font.setPixelSize(size);
        const QFontMetrics metrics(font);
        const bool fits = std::all_of(lines.begin(), lines.end(), [&](const QString& line) {
            return metrics.horizontalAdvance(line) <= width;
        });
        if (fits) {
            break;
        }
    }
    if (font.pixelSize() != DesignPixelSize) {
        widget->setFont(font);
    }
}

QStringList InstructionLines() {
    QStringList lines;
    for (const char* line : InstructionText) {
        lines << QString::fromLatin1(line);
    }
    return lines;
}

namespace {

// Labels stand above their fields; a label links to its field, whose accessible name is the
// label's caption.
void Label(QWidget* canvas, const char* name, const char* caption, const DesignBox& at,
           QWidget* field = nullptr) {
    auto* label = new QLabel(QString::fromLatin1(caption), canvas);
    label->setObjectName(name);
    // Labels must end before the canvas's right edge.
    FitFontToWidth(label, {label->text()}, CanvasWidth - at.x);
    // Labels size themselves to their text, as the design's labels do.
    label->setGeometry(at.x, at.y, std::max(at.w, label->sizeHint().width()), at.h);
    if (field != nullptr) {
        label->setBuddy(field);
        Explain(field, label->text());
    }
}

// A field at its design place, with its label above it; outputs start as one space. A text
// wider than the field is set smaller rather than cut.
QLineEdit* Field(QWidget* canvas, const FieldDesign& f) {
    QLineEdit* edit = f.Output() ? new OutputField(QString::fromLatin1(f.text), canvas)
                                 : new QLineEdit(QString::fromLatin1(f.text), canvas);
    edit->setObjectName(f.name);
    edit->setGeometry(f.box.x, f.box.y, f.box.w, f.box.h);
    new TextFit(edit);
    Label(canvas, f.labelName, f.caption, f.label, edit);
    return edit;
}

// A button keeps its design size; a caption too wide for it at the design font is set a
// little smaller instead of being cut.
QPushButton* Button(QWidget* canvas, const ButtonDesign& b) {
    auto* button = new QPushButton(QString::fromLatin1(b.caption), canvas);
    button->setObjectName(b.name);
    button->setGeometry(b.box.x, b.box.y, b.box.w, b.box.h);
    const int frame =
        button->sizeHint().width() - button->fontMetrics().horizontalAdvance(b.caption);
    FitFontToWidth(button, {button->text()}, b.box.w - frame);
    Explain(button, button->text());
    return button;
}

} // namespace

void CreateDesignControls(QWidget* canvas, DesignControls& c) {
    c.image1 = new ParticleView(canvas, ViewBox.w, ViewBox.h);
    c.image1->setObjectName("image1");
    c.image1->move(ViewBox.x, ViewBox.y);
    for (const FieldDesign& f : DesignFields) {
        c.FieldNamed(f.name) = Field(canvas, f);
    }
    for (const HeadingDesign& h : DesignHeadings) {
        Label(canvas, h.name, h.caption, h.box);
    }
    for (const ButtonDesign& b : DesignButtons) {
        c.ButtonNamed(b.name) = Button(canvas, b);
    }
    Explain(c.image1, QStringLiteral("Particle view"));
    c.Memo1 = new QPlainTextEdit(InstructionLines().join('\n'), canvas);
    c.Memo1->setObjectName("Memo1");
    c.Memo1->setGeometry(MemoBox.x, MemoBox.y, MemoBox.w, MemoBox.h);
    // Each instruction line on a line of its own, as written.
    FitFontToWidth(c.Memo1, InstructionLines(),
                   c.Memo1->viewport()->width() - 2 * int(c.Memo1->document()->documentMargin()) -
                       4);
    Explain(c.Memo1, QStringLiteral("Instruction"));
}

void SetTabOrder(QWidget* canvas) {
    QWidget* previous = nullptr;
    for (const char* name : DesignTabOrder) {
        QWidget* widget = canvas->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
        if (QString::fromLatin1(name).startsWith(QLatin1String("Chart"))) {
            widget->setFocusPolicy(Qt::TabFocus); // a chart takes the focus from the keyboard
        }
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, widget);
        }
        previous = widget;
    }
}
