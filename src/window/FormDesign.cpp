#include "window/FormDesign.h"

#include "design/DesignTable.h"
#include "widgets/Explanations.h"
#include "widgets/OutputField.h"
#include "widgets/ParticleView.h"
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

// The canvas's right edge: labels must end before it.
constexpr int CanvasWidth = 882;

// Labels stand above their fields; a label links to its field, whose accessible name is the
// label's caption.
void Label(QWidget* canvas, const char* name, const char* caption, int x, int y, int w,
           QWidget* field = nullptr) {
    auto* label = new QLabel(QString::fromLatin1(caption), canvas);
    label->setObjectName(name);
    FitFontToWidth(label, {label->text()}, CanvasWidth - x);
    // Labels size themselves to their text, as the design's labels do.
    label->setGeometry(x, y, std::max(w, label->sizeHint().width()), 16);
    if (field != nullptr) {
        label->setBuddy(field);
        Explain(field, label->text());
    }
}

// Places a field at its design position, with its label above it.
QLineEdit* Place(QLineEdit* edit, const char* name, int x, int y, int w, const char* labelName,
                 const char* caption, int labelX, int labelY, int labelW) {
    edit->setObjectName(name);
    edit->setGeometry(x, y, w, 24);
    Label(edit->parentWidget(), labelName, caption, labelX, labelY, labelW, edit);
    return edit;
}

QLineEdit* Edit(QWidget* canvas, const char* name, const char* text, int x, int y, int w,
                const char* labelName, const char* caption, int labelX, int labelY, int labelW) {
    return Place(new QLineEdit(QString::fromLatin1(text), canvas), name, x, y, w, labelName,
                 caption, labelX, labelY, labelW);
}

QLineEdit* Output(QWidget* canvas, const char* name, int x, int y, int w, const char* labelName,
                  const char* caption, int labelX, int labelY, int labelW) {
    return Place(new OutputField(QStringLiteral(" "), canvas), name, x, y, w, labelName, caption,
                 labelX, labelY, labelW);
}

// A button keeps its design size; a caption too wide for it at the design font is set a
// little smaller instead of being cut.
QPushButton* Button(QWidget* canvas, const char* name, const char* caption, int x, int y, int w,
                    int h) {
    auto* button = new QPushButton(QString::fromLatin1(caption), canvas);
    button->setObjectName(name);
    button->setGeometry(x, y, w, h);
    const int frame = button->sizeHint().width() - button->fontMetrics().horizontalAdvance(caption);
    FitFontToWidth(button, {button->text()}, w - frame);
    Explain(button, button->text());
    return button;
}

void CreateInputs(QWidget* canvas, DesignControls& c) {
    c.Edit1 = Edit(canvas, "Edit1", "0.05", 640, 59, 100, "Label2", "Density", 670, 39, 45);
    c.Edit2 = Edit(canvas, "Edit2", "50", 640, 108, 100, "Label3", "# of Particles", 650, 89, 77);
    c.Edit14 = Edit(canvas, "Edit14", "0.9", 640, 158, 100, "Label17", "Radius of Particles", 640,
                    138, 112);
    c.Edit13 =
        Edit(canvas, "Edit13", "0.002", 640, 207, 100, "Label15", "Time Interval", 650, 187, 77);
    c.Edit4 =
        Edit(canvas, "Edit4", "10", 640, 256, 100, "Label4", "# of Time Intervals", 640, 236, 109);
    c.Edit11 = Edit(canvas, "Edit11", "5", 640, 305, 100, "Label5", "Max. Velocity", 650, 286, 79);
    c.Edit3 =
        Edit(canvas, "Edit3", "500", 768, 482, 110, "Label14", "TimeToEquilibrium", 768, 463, 114);
}

void CreateOutputs(QWidget* canvas, DesignControls& c) {
    c.Edit12 = Output(canvas, "Edit12", 768, 59, 110, "Label6", "Total Time", 788, 39, 65);
    c.Edit5 = Output(canvas, "Edit5", 768, 108, 110, "Label7", "Temperature", 788, 89, 78);
    c.Edit6 = Output(canvas, "Edit6", 768, 158, 110, "Label8", "Energy", 798, 138, 43);
    c.Edit7 = Output(canvas, "Edit7", 768, 207, 110, "Label9", "Pflux", 807, 187, 28);
    c.Edit8 = Output(canvas, "Edit8", 768, 256, 110, "Label10", "Pvirial", 807, 236, 37);
    c.Edit9 = Output(canvas, "Edit9", 768, 305, 110, "Label11", "R2(t-tm)", 798, 286, 46);
    c.Edit10 = Output(canvas, "Edit10", 768, 354, 110, "Label12", "Z", 817, 335, 8);
    c.Edit15 = Output(canvas, "Edit15", 768, 404, 50, "Label18", "P/nT-1", 768, 384, 42);
    c.Edit16 = Output(canvas, "Edit16", 827, 404, 51, "Label19", "Virial/2T", 827, 384, 52);
}

void CreateLabels(QWidget* canvas) {
    Label(canvas, "Label1", "INPUT", 670, 10, 41);
    Label(canvas, "Label13", "OUTPUT", 788, 10, 57);
    Label(canvas, "Label16", "INPUT", 798, 443, 41);
}

void CreateButtons(QWidget* canvas, DesignControls& c) {
    c.Button10 = Button(canvas, "Button10", "Instruction", 30, 345, 80, 30);
    c.Button1 = Button(canvas, "Button1", "Initial Configuration", 118, 345, 129, 30);
    c.Button2 = Button(canvas, "Button2", "Clear", 256, 345, 82, 30);
    c.Button4 = Button(canvas, "Button4", "Run", 345, 345, 82, 30);
    c.Button7 = Button(canvas, "Button7", "Show Movie", 433, 345, 93, 30);
    c.Button8 = Button(canvas, "Button8", "Stop Movie", 532, 345, 92, 30);
    c.Button3 = Button(canvas, "Button3", "Exit", 650, 345, 92, 30);
    c.Button5 = Button(canvas, "Button5", "Display P--T", 778, 542, 92, 30);
    c.Button9 = Button(canvas, "Button9", "Stop showing PT", 768, 581, 110, 31);
    c.Button6 = Button(canvas, "Button6", "Clear Chart PT", 778, 620, 92, 31);
}

} // namespace

void CreateDesignControls(QWidget* canvas, DesignControls& c) {
    c.image1 = new ParticleView(canvas, 592, 316);
    c.image1->setObjectName("image1");
    c.image1->move(30, 20);
    CreateInputs(canvas, c);
    CreateOutputs(canvas, c);
    CreateLabels(canvas);
    CreateButtons(canvas, c);
    Explain(c.image1, QStringLiteral("Particle view"));
    c.Memo1 = new QPlainTextEdit(InstructionLines().join('\n'), canvas);
    c.Memo1->setObjectName("Memo1");
    c.Memo1->setGeometry(30, 20, 316, 316);
    // Each instruction line on a line of its own, as written.
    FitFontToWidth(c.Memo1, InstructionLines(),
                   c.Memo1->viewport()->width() - 2 * int(c.Memo1->document()->documentMargin()) -
                       4);
    Explain(c.Memo1, QStringLiteral("Instruction"));
}

void SetTabOrder(const DesignControls& c, QWidget* chart1, QWidget* chart2) {
    const std::vector<std::pair<int, QWidget*>> order = {
        {0, c.Edit1},     {1, c.Edit2},    {2, c.Edit4},    {3, c.Edit5},    {4, c.Edit6},
        {5, c.Edit7},     {6, c.Edit8},    {7, c.Edit9},    {8, c.Edit10},   {9, c.Button1},
        {10, c.Button2},  {11, c.Edit11},  {12, c.Button3}, {13, c.Button4}, {14, c.Button5},
        {15, c.Edit12},   {16, chart1},    {17, c.Button6}, {18, chart2},    {19, c.Button7},
        {20, c.Button8},  {21, c.Button9}, {22, c.Edit3},   {23, c.Edit13},  {24, c.Edit14},
        {25, c.Button10}, {26, c.Memo1},   {27, c.Edit15},  {28, c.Edit16},
    };
    chart1->setFocusPolicy(Qt::TabFocus);
    chart2->setFocusPolicy(Qt::TabFocus);
    for (std::size_t k = 1; k < order.size(); ++k) {
        QWidget::setTabOrder(order[k - 1].second, order[k].second);
    }
}
