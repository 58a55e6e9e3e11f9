#pragma once

#include <QFont>
#include <QStringList>

struct Controls;
class QWidget;

// The window's font: MS Sans Serif where present, otherwise a sans-serif font of the same
// pixel height.
QFont DesignFont();

// The seventeen lines of the instruction text.
QStringList InstructionLines();

// Creates every edit field, label, button, the particle view and the memo on `canvas` at
// their design positions and sizes, and records them in `controls`.
void CreateDesignControls(QWidget* canvas, Controls& controls);

// Chains the keyboard focus through the controls in their design tab order.
void SetTabOrder(const Controls& controls, QWidget* chart1, QWidget* chart2);
