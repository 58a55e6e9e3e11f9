/*
 * Stands in for a window so that the lab's handlers can run without one. The constructor builds
 * small in-memory controls, puts pointers to them into controls_ and then runs FormCreate. After
 * that Click, Type and Tick send events through the router to the handlers, which read and write
 * the same controls and state_. Messages gather in boxes_ until TakeBoxes collects them.
 */
#include "class/HeadlessFace.h"

#include "design/DesignTable.h"
#include "plot/ViewPixels.h"

#include <functional>

namespace {

class Field : public TextField {
  public:
    // The design is kept by reference and so must outlive the field; the text is copied, as it
    // changes.
    Field(const FieldDesign& design, std::function<void()> changed)
        : design_(design), text_(design.text), changed_(std::move(changed)) {}
    std::string Text() const override { return text_; }
    void SetText(const std::string& text) override {
        // Setting the same text again raises no change event. The new text is stored before the
        // callback, so a handler that reads the field sees it.
        if (text != text_) {
            text_ = text;
            if (changed_) {
                changed_();
            }
        }
    }
    std::string Caption() const override { return design_.caption; }
    void FocusAndSelect() override {}
    // Writes the text without calling changed_, so showing a result does not set off an input's
    // change event.
    void ShowResult(const std::string& text, const std::string&) override { text_ = text; }

  private:
    const FieldDesign& design_;
    std::string text_;
    std::function<void()> changed_;
};

class Button : public PushButton {
  public:
    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool enabled) override { enabled_ = enabled; }

  private:
    bool enabled_ = true;
};

class PointCount : public Series {
  public:
    // The values are dropped and the points merely counted, so a long run does not grow the memory
    // of a series.
    void AddXY(double, double) override { ++count_; }
    void Clear() override { count_ = 0; }
    int Count() const override { return count_; }
    bool Visible() const override { return visible_; }
    void SetVisible(bool visible) override { visible_ = visible; }
    void SetDropped(long) override {}

  private:
    int count_ = 0;
    bool visible_ = true;
};

class Timer : public Ticker {
  public:
    // The interval is ignored: no clock runs here, and the timer advances through
    // HeadlessFace::Tick.
    void Start(int) override { active_ = true; }
    void Stop() override { active_ = false; }
    bool Active() const override { return active_; }

  private:
    bool active_ = false;
};

class Memo : public Panel {
  public:
    void Show() override { hidden_ = false; }
    void Hide() override { hidden_ = true; }
    bool Hidden() const override { return hidden_; }

  private:
    bool hidden_ = false;
};

// The view of the design's size; the places are computed (and refused) as the page does.
class View : public ParticleCanvas {
  public:
    void FillWhite() override { drawn_ = false; }
    void DrawParticles(const ParticleArray& X, const ParticleArray& Y, int count, int boxWidth,
                       int boxHeight, int viewWidth, int viewHeight) override {
        RequireCountWithinCapacity(count);
        // The places are thrown away, but the call stays for its refusals: without it a drawing
        // that the page refuses would pass here. drawn_ is set after it, so an exception leaves
        // the flag as it was.
        static_cast<void>(ParticlePixels(X, Y, count, boxWidth, boxHeight, viewWidth, viewHeight));
        drawn_ = true;
    }
    int SurfaceWidth() const override { return ViewBox.w; }
    int SurfaceHeight() const override { return ViewBox.h; }
    void SetToScale(bool toScale) override { toScale_ = toScale; }
    bool ToScale() const override { return toScale_; }
    bool HasDrawing() const override { return drawn_; }

  private:
    bool toScale_ = false;
    bool drawn_ = false;
};

} // namespace

// Owns the controls that controls_ points to. Map nodes do not move when others are added, so the
// pointers stay valid. The header declares parts_ before handlers_ and router_, so the controls
// are destroyed after both.
struct HeadlessFace::Parts {
    std::map<std::string, std::unique_ptr<Field>> fields; // by design name
    std::map<ControlId, Button> buttons;
    PointCount pressure, kinetic, potential, mechanical;
    Timer movie, sweep;
    Memo memo;
    View view;
};

// The handlers and the router get references to controls_ while it is still unfilled; the pointers
// are set below, before FormCreate uses them.
HeadlessFace::HeadlessFace() : parts_(std::make_unique<Parts>()) {
    handlers_ = std::make_unique<Handlers>(controls_, state_);
    router_ = std::make_unique<EventRouter>(*handlers_, controls_);
    Parts& p = *parts_;
    Controls& c = controls_;
    for (const FieldDesign& f : DesignFields) {
        std::function<void()> changed;
        if (!f.Output()) {
            // The id is copied into the callback, but the face is captured by address, so it must
            // stay where it was built.
            changed = [this, id = f.id] { router_->RouteEvent(id); };
        }
        c.FieldNamed(f.name) = (p.fields[f.name] = std::make_unique<Field>(f, changed)).get();
    }
    for (const ButtonDesign& b : DesignButtons) {
        c.ButtonNamed(b.name) = &p.buttons[b.id];
    }
    c.Form1 = this;
    c.Memo1 = &p.memo;
    c.image1 = &p.view;
    c.Series1 = &p.pressure;
    c.Series2 = &p.kinetic;
    c.Series3 = &p.potential;
    c.MechanicalSeries = &p.mechanical;
    c.Timer1 = &p.movie;
    c.Timer2 = &p.sweep;
    // Comes last, as it runs lab code that may touch any of the controls wired above.
    handlers_->FormCreate(ControlId::Form1);
}

HeadlessFace::~HeadlessFace() = default;

// An output field gives null like an unknown id, so Type cannot overwrite a result.
TextField* HeadlessFace::FieldOf(ControlId id) {
    for (const FieldDesign& f : DesignFields) {
        if (f.id == id && !f.Output()) {
            return parts_->fields.at(f.name).get();
        }
    }
    return nullptr;
}

PushButton* HeadlessFace::ButtonOf(ControlId id) {
    const auto button = parts_->buttons.find(id);
    return button == parts_->buttons.end() ? nullptr : &button->second;
}

bool HeadlessFace::Click(ControlId button) {
    PushButton* b = ButtonOf(button);
    // A button that is off swallows the click and the caller learns it from false; a replay can
    // thus tell that the lab would not have acted.
    if (b == nullptr || !b->Enabled()) {
        return false;
    }
    router_->RouteEvent(button);
    return true;
}

void HeadlessFace::Type(ControlId field, const std::string& text) {
    // An id that is no input is ignored without a word, and text equal to the present one reaches
    // no handler.
    if (TextField* f = FieldOf(field)) {
        f->SetText(text);
    }
}

bool HeadlessFace::Tick(ControlId timer) {
    const Ticker* t = timer == ControlId::Timer1   ? controls_.Timer1
                      : timer == ControlId::Timer2 ? controls_.Timer2
                                                   : nullptr;
    // The state is read anew at each call, so a caller can tick in a loop that ends once a handler
    // has stopped the timer.
    if (t == nullptr || !t->Active()) {
        return false;
    }
    router_->RouteTick(timer);
    return true;
}

std::vector<std::string> HeadlessFace::TakeBoxes() {
    // Hands over the list and leaves an empty one, so each box is reported once.
    return std::exchange(boxes_, {});
}

void HeadlessFace::ShowMessage(const std::string& text, const std::string& detail) {
    boxes_.push_back(detail.empty() ? text : text + ": " + detail);
}

void HeadlessFace::ShowError(const std::string& text, const std::string& detail) {
    // Errors join the same list as messages, which keeps both in the order they were shown.
    ShowMessage(text, detail);
}
