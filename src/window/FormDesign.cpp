#include "window/FormDesign.h"

#include "design/DesignTable.h"
#include "widgets/Explanations.h"
#include "widgets/OutputField.h"
#include "widgets/ParticleView.h"
#include "widgets/TextFit.h"
#include "window/DesignControls.h"
#include "window/Language.h"

#include <QCoreApplication>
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
    int number = 1;
    for (const char* line : InstructionText) {
        const QByteArray name = "Memo1." + QByteArray::number(number++);
        lines << Translated("Design", line, name.constData());
    }
    return lines;
}

DesignBox CaptionRoom(const DesignBox& label, int fieldWidth) {
    const int w = std::min(std::max(label.w, fieldWidth), CanvasWidth);
    const int x = std::clamp(label.x + label.w / 2 - w / 2, 0, CanvasWidth - w);
    return {x, label.y, w, label.h};
}

DesignBox Placed(const QWidget* canvas, const DesignBox& box) {
    if (canvas->layoutDirection() != Qt::RightToLeft) {
        return box;
    }
    return {CanvasWidth - box.x - box.w, box.y, box.w, box.h};
}

namespace {

void SetGeometry(QWidget* widget, const DesignBox& box) {
    const DesignBox at = Placed(widget->parentWidget(), box);
    widget->setGeometry(at.x, at.y, at.w, at.h);
}

// Labels stand above their fields; a label links to its field, whose accessible name is the
// label's caption. `key` is the design name the caption's translation is filed under.
void Label(QWidget* canvas, const char* name, const char* key, const char* caption,
           const DesignBox& at, QWidget* field = nullptr) {
    const QString text = Translated("Design", caption, key);
    auto* label = new QLabel(text, canvas);
    label->setObjectName(name);
    if (text == QLatin1String(caption)) {
        // Labels must end before the canvas's right edge.
        FitFontToWidth(label, {label->text()}, CanvasWidth - at.x);
        // Labels size themselves to their text, as the design's labels do.
        SetGeometry(label, {at.x, at.y, std::max(at.w, label->sizeHint().width()), at.h});
    } else {
        // A translated caption takes the room of its design label or its field, centred
        // where the design's label is, smaller where it is longer.
        const DesignBox room = CaptionRoom(at, field != nullptr ? field->width() : 100);
        FitFontToWidth(label, {text}, room.w);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        SetGeometry(label, room);
    }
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
    edit->setProperty("designCaption", QString::fromLatin1(f.caption));
    SetGeometry(edit, f.box);
    new TextFit(edit);
    Label(canvas, f.labelName, f.name, f.caption, f.label, edit);
    return edit;
}

// A button keeps its design size; a caption too wide for it at the design font is set a
// little smaller instead of being cut.
QPushButton* Button(QWidget* canvas, const ButtonDesign& b) {
    auto* button = new QPushButton(Translated("Design", b.caption, b.name), canvas);
    button->setObjectName(b.name);
    SetGeometry(button, b.box);
    const int frame =
        button->sizeHint().width() - button->fontMetrics().horizontalAdvance(button->text());
    FitFontToWidth(button, {button->text()}, b.box.w - frame);
    Explain(button, button->text());
    return button;
}

} // namespace

void CreateDesignControls(QWidget* canvas, DesignControls& c) {
    c.image1 = new ParticleView(canvas, ViewBox.w, ViewBox.h);
    c.image1->setObjectName("image1");
    c.image1->move(Placed(canvas, ViewBox).x, ViewBox.y);
    c.image1->setLayoutDirection(Qt::LeftToRight); // the particles keep their places
    for (const FieldDesign& f : DesignFields) {
        c.FieldNamed(f.name) = Field(canvas, f);
    }
    for (const HeadingDesign& h : DesignHeadings) {
        Label(canvas, h.name, h.name, h.caption, h.box);
    }
    for (const ButtonDesign& b : DesignButtons) {
        c.ButtonNamed(b.name) = Button(canvas, b);
    }
    Explain(c.image1, QCoreApplication::translate("Design", "Particle view"));
    c.Memo1 = new QPlainTextEdit(InstructionLines().join('\n'), canvas);
    c.Memo1->setObjectName("Memo1");
    SetGeometry(c.Memo1, MemoBox);
    // Each instruction line on a line of its own, as written.
    FitFontToWidth(c.Memo1, InstructionLines(),
                   c.Memo1->viewport()->width() - 2 * int(c.Memo1->document()->documentMargin()) -
                       4);
    Explain(c.Memo1, QCoreApplication::translate("Design", "Instruction"));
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
