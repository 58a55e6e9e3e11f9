#pragma once

#include <QFont>
#include <QObject>

class QLineEdit;

// Keeps a field's whole text in view without moving or resizing the field: whenever its
// text, its size or its base font changes, the field takes the base font or the largest
// smaller size, down to 60 % of it, at which the text fits inside the field's frame.
class TextFit : public QObject {
  public:
    // Fits `field` from now on, with its present font as the base; owned by the field.
    explicit TextFit(QLineEdit* field);
    // The field's fitter, or null for a field without one.
    static TextFit* Of(QObject* widget);

    const QFont& BaseFont() const { return base_; }
    void SetBaseFont(const QFont& font);
    // Whether the text fits at the font it has now (false when even the floor is too wide).
    bool Fits() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Refit();
    int TextWidth() const;

    QLineEdit* field_;
    QFont base_;
};
