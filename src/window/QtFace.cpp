/*
 * Connects the handlers' abstract controls to the Qt widgets of the design. The adapters here hold
 * a plain pointer to one widget and forward calls to it, so what the window shows stays in the
 * widget and not in the adapter. The constructor walks the design's tables of fields and buttons,
 * makes an adapter for each entry and puts its raw address into `controls_`. The vectors and
 * unique_ptrs of QtFace own the adapters, so those addresses hold only while the QtFace lives, and
 * the widgets must outlive their use through it.
 */
#include "window/QtFace.h"

#include "design/DesignTable.h"

#include "widgets/DrawParticles.h"
#include "widgets/Explanations.h"
#include "widgets/ParticleView.h"
#include "widgets/PointChart.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Reads the bytes as UTF-8, the inverse of toStdString. Inside QtField the member Text() hides
// this function, which is why it is called there as ::Text.
QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

class QtField : public TextField {
  public:
    explicit QtField(QLineEdit* edit) : edit_(edit) {}
    std::string Text() const override { return edit_->text().toStdString(); }
    // The field's textChanged signal routes the change to its handler.
    void SetText(const std::string& text) override { edit_->setText(::Text(text)); }
    // The design's English caption: the handlers put it into messages (translated by the
    // window when it shows them) and into the results' header, which stays English.
    std::string Caption() const override {
        // A property that was never set gives an invalid QVariant; the accessible name then stands
        // in for the caption.
        const QVariant design = edit_->property("designCaption");
        return (design.isValid() ? design.toString() : edit_->accessibleName()).toStdString();
    }
    void FocusAndSelect() override {
        edit_->setFocus(Qt::OtherFocusReason);
        // With the old text selected, the next key typed replaces it.
        edit_->selectAll();
    }
    void ShowResult(const std::string& text, const std::string& note) override {
        ShowOutputText(edit_, ::Text(text), ::Text(note));
    }

  private:
    QLineEdit* edit_;
};

class QtButton : public PushButton {
  public:
    explicit QtButton(QPushButton* button) : button_(button) {}
    bool Enabled() const override { return button_->isEnabled(); }
    void SetEnabled(bool enabled) override { button_->setEnabled(enabled); }

  private:
    QPushButton* button_;
};

class QtSeries : public Series {
  public:
    explicit QtSeries(PointSeries* series) : series_(series) {}
    void AddXY(double x, double y) override { series_->AddXY(x, y); }
    void Clear() override { series_->Clear(); }
    int Count() const override { return series_->Count(); }
    bool Visible() const override { return series_->Visible(); }
    void SetVisible(bool visible) override { series_->SetVisible(visible); }
    void SetDropped(long count) override { series_->SetDropped(count); }

  private:
    PointSeries* series_;
};

class QtTicker : public Ticker {
  public:
    explicit QtTicker(QTimer* timer) : timer_(timer) {}
    void Start(int milliseconds) override {
        // Starting a timer that already runs begins its interval afresh, so a second Start changes
        // the pace and does not add a second tick.
        timer_->setInterval(milliseconds);
        timer_->start();
    }
    void Stop() override { timer_->stop(); }
    bool Active() const override { return timer_->isActive(); }

  private:
    QTimer* timer_;
};

class QtPanel : public Panel {
  public:
    explicit QtPanel(QWidget* widget) : widget_(widget) {}
    void Show() override { widget_->show(); }
    void Hide() override { widget_->hide(); }
    // isHidden() tells the widget's own state: a child inside a window not yet shown is not hidden
    // by this, though it is not visible either.
    bool Hidden() const override { return widget_->isHidden(); }

  private:
    QWidget* widget_;
};

class QtCanvas : public ParticleCanvas {
  public:
    explicit QtCanvas(ParticleView* view) : view_(view) {}
    void FillWhite() override { view_->FillWhite(); }
    void DrawParticles(const ParticleArray& X, const ParticleArray& Y, int count, int boxWidth,
                       int boxHeight, int viewWidth, int viewHeight) override {
        ::DrawParticles(*view_, X, Y, count, boxWidth, boxHeight, viewWidth, viewHeight);
    }
    int SurfaceWidth() const override { return view_->SurfaceWidth(); }
    int SurfaceHeight() const override { return view_->SurfaceHeight(); }
    void SetToScale(bool toScale) override { view_->SetToScale(toScale); }
    bool ToScale() const override { return view_->ToScale(); }
    bool HasDrawing() const override { return view_->HasDrawing(); }

  private:
    ParticleView* view_;
};

} // namespace

QtFace::QtFace(const DesignControls& d, Face& window) {
    Controls& c = controls_;
    // Only the address is kept; QtFace does not own the window.
    c.Form1 = &window;
    for (const FieldDesign& f : DesignFields) {
        c.FieldNamed(f.name) = Field(d.FieldNamed(f.name));
    }
    for (const ButtonDesign& b : DesignButtons) {
        // The handle is the adapter's heap address, so it stays good when the vector grows and
        // moves its unique_ptrs.
        c.ButtonNamed(b.name) =
            buttons_.emplace_back(std::make_unique<QtButton>(d.ButtonNamed(b.name))).get();
    }
    const auto series = [this](PointSeries* s) {
        return series_.emplace_back(std::make_unique<QtSeries>(s)).get();
    };
    c.Series1 = series(d.Series1);
    c.Series2 = series(d.Series2);
    c.Series3 = series(d.Series3);
    c.MechanicalSeries = series(d.MechanicalSeries);
    c.Timer1 = timers_.emplace_back(std::make_unique<QtTicker>(d.Timer1)).get();
    c.Timer2 = timers_.emplace_back(std::make_unique<QtTicker>(d.Timer2)).get();
    memo_ = std::make_unique<QtPanel>(d.Memo1);
    c.Memo1 = memo_.get();
    view_ = std::make_unique<QtCanvas>(d.image1);
    c.image1 = view_.get();
    c.DecimalSeparator = d.DecimalSeparator;
}

// Keeps the adapter in `fields_` and hands out a pointer that the caller must not delete.
TextField* QtFace::Field(QLineEdit* edit) {
    return fields_.emplace_back(std::make_unique<QtField>(edit)).get();
}
