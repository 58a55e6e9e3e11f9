#pragma once

#include <QFont>
#include <QStringList>

#include "design/DesignTable.h"
#include "window/DesignControls.h"

class QWidget;

// The design's text height is 16 pixels (character height 14); Liberation Sans, metric-
// compatible with the common Windows sans-serif, has exactly these heights at 14 pixels.
inline constexpr int DesignPixelSize = 14;
inline constexpr int MinimumPixelSize = 10;

// The window's font: MS Sans Serif where present, otherwise a sans-serif font of the same
// pixel height.
QFont DesignFont();

// Gives `widget` the design font, or the largest smaller size (down to MinimumPixelSize) at
// which every one of `lines` fits in `width` pixels.
void FitFontToWidth(QWidget* widget, const QStringList& lines, int width);

// The seventeen lines of the instruction text, in the language in use.
QStringList InstructionLines();

// Where a translated caption goes: the wider of its design label and its field (of
// `fieldWidth`), centred where the design's label is, inside the canvas.
DesignBox CaptionRoom(const DesignBox& label, int fieldWidth);

// A design box on `canvas`, mirrored across it when the canvas is laid out right to left.
DesignBox Placed(const QWidget* canvas, const DesignBox& box);

// Creates every edit field, label, button, the particle view and the memo on `canvas` at
// their design positions and sizes, and records them in `controls`.
void CreateDesignControls(QWidget* canvas, DesignControls& controls);

// Chains the keyboard focus through the controls on `canvas` in the design's tab order.
void SetTabOrder(QWidget* canvas);
