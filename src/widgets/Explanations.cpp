/*
 * Attaches explanations to widgets, looked up by object name and translated, as tool tips and
 * accessible descriptions. Explain must run before ShowOutputText, which takes the field's heading
 * from the accessible name set there.
 */
#include "widgets/Explanations.h"

#include "texts/ExplanationTexts.h"

#include <QCoreApplication>
#include <QLineEdit>

namespace {

QString ToolTip(const QString& heading, const QString& explanation) {
    // Both texts go into one arg call, so a "%1" or "%2" inside the heading is not replaced by the
    // explanation.
    return QStringLiteral("<p><b>%1</b></p><p>%2</p>")
        .arg(heading.toHtmlEscaped(), explanation.toHtmlEscaped());
}

} // namespace

QString ExplanationOf(const QString& objectName) {
    const std::string name = objectName.toStdString();
    const std::string text(ExplanationText(name));
    if (text.empty()) {
        return QString();
    }
    // The catalogue files each explanation under its control's design name.
    return QCoreApplication::translate("Explanations", text.c_str(), name.c_str());
}

void Explain(QWidget* widget, const QString& name) {
    const QString explanation = ExplanationOf(widget->objectName());
    widget->setAccessibleName(name);
    widget->setAccessibleDescription(explanation);
    widget->setToolTip(ToolTip(name, explanation));
}

void ShowOutputText(QLineEdit* field, const QString& text, const QString& note) {
    field->setText(text);
    // setText leaves the cursor at the end; moving it back shows a long text from its beginning.
    field->setCursorPosition(0);
    QString tip = ToolTip(QStringLiteral("%1 = %2").arg(field->accessibleName(), text),
                          ExplanationOf(field->objectName()));
    if (!note.isEmpty()) {
        tip += QStringLiteral("<p>%1</p>").arg(note.toHtmlEscaped());
    }
    field->setToolTip(tip);
}
