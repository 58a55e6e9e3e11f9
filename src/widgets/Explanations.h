#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// What a control means, for the student who hovers over it or reads it with a screen
// reader: one or two sentences with the formula in reduced units and the caveat that
// matters. Looked up by the control's design name ("Edit7", "Button4", "Chart1", ...);
// empty for a name without one.
QString ExplanationOf(const QString& objectName);

// Gives `widget` its accessible name and description and a tooltip with `name` as heading
// and its explanation below.
void Explain(QWidget* widget, const QString& name);

// Writes a result into an output field: the text, its start (sign and first digits) in
// view whatever the field's width, and the tooltip showing the whole text above the
// explanation, and `note` (a line about this run) below it when given.
void ShowOutputText(QLineEdit* field, const QString& text, const QString& note = QString());
