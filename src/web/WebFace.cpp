/*
 * Keeps the lab's controls as plain objects that hold the values handlers read and journal the
 * changes the page must draw. The constructor builds them from the design table and puts their raw
 * pointers into controls_; Start then describes them to the page and runs FormCreate, so it
 * belongs before other events. Events arrive by control name, pass through the router or straight
 * to the handlers, and TakeJournal collects what they caused. The controls share one journal_, a
 * single growing text, so an entry must be closed with End before calling anything that may write
 * another.
 */
#include "web/WebFace.h"

#include "design/DesignTable.h"
#include "measure/FullPrecision.h"
#include "plot/ViewPixels.h"
#include "texts/ExplanationTexts.h"
#include "web/DesignJson.h"
#include "web/MeasurementsJson.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace {

// A field: its text, and the change event a new text sends (none for an output).
class WebField : public TextField {
  public:
    // The design's text in the user's number syntax ("0,05" where the comma separates).
    WebField(Journal& log, const FieldDesign& design, char separator,
             std::function<void(ControlId)> changed)
        : log_(log), design_(design), text_(design.text), changed_(std::move(changed)) {
        std::replace(text_.begin(), text_.end(), '.', separator);
    }
    std::string Text() const override { return text_; }
    void SetText(const std::string& text) override {
        // An equal text ends here, so a handler that writes back what a field already holds causes
        // neither an entry nor another change event.
        if (text == text_) {
            return;
        }
        text_ = text;
        // The text is stored and its entry closed before the event runs: the handler may read this
        // field, and its own entries would otherwise land inside this one.
        log_.Begin("text", design_.name).Add("v", text_).End();
        if (design_.id != ControlId::Form1) {
            changed_(design_.id);
        }
    }
    // What the user typed: the page shows it already.
    void Typed(const std::string& text) {
        if (text != text_) {
            text_ = text;
            changed_(design_.id);
        }
    }
    std::string Caption() const override { return design_.caption; }
    void FocusAndSelect() override { log_.Begin("focus", design_.name).End(); }
    // Unlike SetText, this writes an entry even for an equal text, because the note may differ,
    // and it sends no change event.
    void ShowResult(const std::string& text, const std::string& note) override {
        text_ = text;
        log_.Begin("text", design_.name).Add("v", text).Add("note", note).End();
    }
    void Announce() {
        log_.Begin("field", design_.name)
            .Add("v", text_)
            .Add("caption", std::string(design_.caption))
            .Add("input", design_.id != ControlId::Form1)
            .Add("tip", std::string(ExplanationText(design_.name)))
            .End();
    }

  private:
    Journal& log_;
    const FieldDesign& design_;
    std::string text_;
    std::function<void(ControlId)> changed_;
};

class WebButton : public PushButton {
  public:
    WebButton(Journal& log, const char* name) : log_(log), name_(name) {}
    bool Enabled() const override { return enabled_; }
    // Only a real change is journalled. Buttons begin enabled and Start does not send that state,
    // so the page has to take a button as enabled until an entry says otherwise.
    void SetEnabled(bool enabled) override {
        if (enabled != enabled_) {
            enabled_ = enabled;
            log_.Begin("enabled", name_).Add("v", enabled).End();
        }
    }

  private:
    Journal& log_;
    const char* name_;
    bool enabled_ = true;
};

// A chart's series; its points are kept in the page, the count here.
class WebSeries : public Series {
  public:
    WebSeries(Journal& log, const char* name) : log_(log), name_(name) {}
    // Count is the number of points since the last Clear; hiding the series or reporting dropped
    // points leaves it alone.
    void AddXY(double x, double y) override {
        ++count_;
        log_.Begin("point", name_).Add("x", x).Add("y", y).End();
    }
    void Clear() override {
        count_ = 0;
        log_.Begin("clear", name_).End();
    }
    int Count() const override { return count_; }
    bool Visible() const override { return visible_; }
    void SetVisible(bool visible) override {
        visible_ = visible;
        log_.Begin("visible", name_).Add("v", visible).End();
    }
    void SetDropped(long count) override {
        // Add takes a double or a bool, so an integer fits both equally well and does not compile
        // without the cast.
        log_.Begin("dropped", name_).Add("n", static_cast<double>(count)).End();
    }

  private:
    Journal& log_;
    const char* name_;
    int count_ = 0;
    bool visible_ = true;
};

// A timer: the page ticks it while it is on.
class WebTicker : public Ticker {
  public:
    WebTicker(Journal& log, const char* name) : log_(log), name_(name) {}
    // Writes an entry even when the timer is already on, so that a new interval reaches the page.
    // Stop writes one only when it turns a running timer off.
    void Start(int milliseconds) override {
        active_ = true;
        log_.Begin("timer", name_).Add("on", true).Add("ms", double(milliseconds)).End();
    }
    void Stop() override {
        if (active_) {
            active_ = false;
            log_.Begin("timer", name_).Add("on", false).End();
        }
    }
    bool Active() const override { return active_; }

  private:
    Journal& log_;
    const char* name_;
    bool active_ = false;
};

// The memo's visibility. Show and Hide write an entry even when the state stays the same.
class WebPanel : public Panel {
  public:
    explicit WebPanel(Journal& log) : log_(log) {}
    void Show() override { Set(false); }
    void Hide() override { Set(true); }
    bool Hidden() const override { return hidden_; }

  private:
    void Set(bool hidden) {
        hidden_ = hidden;
        log_.Begin("hidden", "Memo1").Add("v", hidden).End();
    }
    Journal& log_;
    bool hidden_ = false;
};

// The particle view: the places are computed here, the picture drawn by the page.
class WebCanvas : public ParticleCanvas {
  public:
    explicit WebCanvas(Journal& log) : log_(log) {}
    void FillWhite() override {
        // HasDrawing is false from here until the next DrawParticles completes.
        drawn_ = false;
        log_.Begin("white", "image1").End();
    }
    void DrawParticles(const ParticleArray& X, const ParticleArray& Y, int count, int boxWidth,
                       int boxHeight, int viewWidth, int viewHeight) override {
        RequireCountWithinCapacity(count);
        // Computed even when drawing to scale: a zero box side or a pixel outside the integer
        // range faults here, before the divisions below and before anything reaches the journal or
        // drawn_ changes.
        const auto pixels = ParticlePixels(X, Y, count, boxWidth, boxHeight, viewWidth, viewHeight);
        std::string places = "[";
        for (int k = 0; k < count; ++k) {
            // The particle arrays count from 1, the pixels from 0. To scale, the place keeps its
            // fraction: x = 2.51 in a box 10 wide and a view 405 wide gives 2.51 * 405 / 10 =
            // 101.655.
            const double x = toScale_ ? X[k + 1] * viewWidth / boxWidth : pixels[k].x;
            const double y = toScale_ ? Y[k + 1] * viewHeight / boxHeight : pixels[k].y;
            if (k > 0) {
                places += ',';
            }
            places.append(JsonNumber(x)).append(",").append(JsonNumber(y));
        }
        // "at" is a flat list x, y, x, y in particle order, and "[]" when count is zero or
        // negative. "w" and "h" are the pixels per box unit; the cast keeps the fraction, so 405 /
        // 10 gives 40.5, not 40.
        log_.Begin("draw", "image1")
            .AddRaw("at", places + "]")
            .Add("scale", toScale_)
            .Add("w", double(viewWidth) / boxWidth)
            .Add("h", double(viewHeight) / boxHeight)
            .End();
        drawn_ = true;
    }
    int SurfaceWidth() const override { return ViewBox.w; }
    int SurfaceHeight() const override { return ViewBox.h; }
    // Writes no entry: the setting shows only with the next DrawParticles.
    void SetToScale(bool toScale) override { toScale_ = toScale; }
    bool ToScale() const override { return toScale_; }
    bool HasDrawing() const override { return drawn_; }

  private:
    Journal& log_;
    bool toScale_ = false;
    bool drawn_ = false;
};

} // namespace

// Owns the controls under their design names, the same names the page sends back. Controls holds
// plain pointers into these maps, so an entry must not be removed or replaced while the handlers
// are in use.
struct WebFace::Parts {
    std::map<std::string, std::unique_ptr<WebField>> fields;
    std::map<std::string, std::unique_ptr<WebButton>> buttons;
    std::map<std::string, std::unique_ptr<WebSeries>> series;
    std::map<std::string, std::unique_ptr<WebTicker>> timers;
    std::unique_ptr<WebPanel> memo;
    std::unique_ptr<WebCanvas> view;
};

WebFace::WebFace(char decimalSeparator, std::function<void()> flush)
    : flush_(std::move(flush)), parts_(std::make_unique<Parts>()) {
    // controls_ is passed on here but filled only further down, so no event may be routed before
    // the constructor has finished.
    handlers_ = std::make_unique<Handlers>(controls_, state_);
    router_ = std::make_unique<EventRouter>(*handlers_, controls_);
    // Only sets a flag; TakeJournal turns any number of changes into one "changed" entry.
    handlers_->SetChangeListener([this] { changed_ = true; });
    Parts& p = *parts_;
    const auto changed = [this](ControlId id) { router_->RouteEvent(id); };
    for (const FieldDesign& f : DesignFields) {
        p.fields[f.name] = std::make_unique<WebField>(journal_, f, decimalSeparator, changed);
    }
    for (const ButtonDesign& b : DesignButtons) {
        p.buttons[b.name] = std::make_unique<WebButton>(journal_, b.name);
    }
    for (const ChartDesign& chart : DesignCharts) {
        for (const SeriesDesign& s : chart.series) {
            p.series[s.name] = std::make_unique<WebSeries>(journal_, s.name);
        }
    }
    for (const char* name : {"Timer1", "Timer2"}) {
        p.timers[name] = std::make_unique<WebTicker>(journal_, name);
    }
    p.memo = std::make_unique<WebPanel>(journal_);
    p.view = std::make_unique<WebCanvas>(journal_);
    Controls& c = controls_;
    c.Form1 = this;
    for (auto& [name, field] : p.fields) {
        c.FieldNamed(name) = field.get();
    }
    for (auto& [name, button] : p.buttons) {
        c.ButtonNamed(name) = button.get();
    }
    c.Memo1 = p.memo.get();
    c.image1 = p.view.get();
    c.Series1 = p.series.at("Series1").get();
    c.Series2 = p.series.at("Series2").get();
    c.Series3 = p.series.at("Series3").get();
    c.MechanicalSeries = p.series.at("MechanicalSeries").get();
    for (const ChartDesign& chart : DesignCharts) {
        for (const SeriesDesign& s : chart.series) {
            if (!s.shown) {
                p.series.at(s.name)->SetVisible(false);
            }
        }
    }
    c.Timer1 = p.timers.at("Timer1").get();
    c.Timer2 = p.timers.at("Timer2").get();
    c.DecimalSeparator = decimalSeparator;
}

// Defined here because deleting parts_ needs the full Parts type, which the header only declares.
WebFace::~WebFace() = default;

void WebFace::Start() {
    // The design first: where each control stands, the charts, the keyboard order.
    journal_.Begin("design", "Form1").AddRaw("v", DesignJson()).End();
    for (const FieldDesign& f : DesignFields) {
        parts_->fields.at(f.name)->Announce();
    }
    for (const ButtonDesign& b : DesignButtons) {
        journal_.Begin("button", b.name)
            .Add("caption", std::string(b.caption))
            .Add("tip", std::string(ExplanationText(b.name)))
            .End();
    }
    std::string instruction;
    for (const char* line : InstructionText) {
        instruction += std::string(instruction.empty() ? "" : "\n") + line;
    }
    journal_.Begin("memo", "Memo1").Add("v", instruction).End();
    for (const char* name : {"image1", "Chart1", "Chart2", "Memo1"}) {
        journal_.Begin("tip", name).Add("v", std::string(ExplanationText(name))).End();
    }
    // Last, so that the entries the handler causes refer to controls the page already knows.
    handlers_->FormCreate(ControlId::Form1);
}

std::string WebFace::TakeJournal() {
    // The flag is cleared and the entry added just before the journal is handed over, so it
    // follows the changes it reports and carries the density as it is now.
    if (changed_) {
        changed_ = false;
        const Exports exports(controls_, *handlers_);
        const double density = exports.IdealGasDensity();
        journal_.Begin("changed", "Chart1")
            .Add("density", density)
            .Add("label", exports.IdealGasLabel(density))
            .End();
    }
    return journal_.Take();
}

void WebFace::Click(const std::string& name) {
    for (const ButtonDesign& b : DesignButtons) {
        // A click on a disabled button is dropped, as one can be on its way while the page has yet
        // to apply the "enabled" entry. An unknown name does nothing.
        if (name == b.name && parts_->buttons.at(b.name)->Enabled()) {
            router_->RouteEvent(b.id);
        }
    }
}

void WebFace::Type(const std::string& name, const std::string& text) {
    const auto field = parts_->fields.find(name);
    if (field != parts_->fields.end()) {
        field->second->Typed(text);
        // The "or" keeps a flag that the field's change event may just have set through the
        // listener.
        changed_ = changed_ || name == "Edit1"; // the ideal-gas line follows the typed density
    }
}

void WebFace::Equilibrate(const std::string& temperature, const std::string& steps) {
    // Released when the function returns, also by an exception.
    const EventRouter::Hold hold(*router_);
    handlers_->Equilibrate(temperature, steps);
}

void WebFace::SetSampling(bool on) {
    handlers_->SetSampling(on); // nothing is sampled while the panel is closed
    if (on) {
        handlers_->SampleIfStale();
    }
}

// Goes to the page as the direct result and leaves the journal untouched.
std::string WebFace::Measurements() const {
    return MeasurementsJson(handlers_->Measured(), handlers_->Samples(),
                            controls_.DecimalSeparator);
}

void WebFace::ShowSeries(const std::string& name, bool shown) {
    const auto series = parts_->series.find(name);
    if (series != parts_->series.end()) {
        series->second->SetVisible(shown);
    }
}

void WebFace::Tick(const std::string& name) {
    const auto timer = parts_->timers.find(name);
    // Drops a tick the page sent before it learned that the timer had stopped.
    if (timer != parts_->timers.end() && timer->second->Active()) {
        // The lookup has admitted only the two timer names, so anything but Timer1 is Timer2.
        router_->RouteTick(name == "Timer1" ? ControlId::Timer1 : ControlId::Timer2);
    }
}

void WebFace::ShowBox(bool isError, const std::string& text, const std::string& detail) {
    // Returns without waiting for the student, so the calling command runs on and may open further
    // boxes. Each adds its own Hold: after two boxes, ticks stay held until BoxClosed has come
    // twice.
    openBoxes_.push_back(std::make_unique<EventRouter::Hold>(*router_));
    journal_.Begin("box", "Form1")
        .Add("error", isError)
        .Add("text", text)
        .Add("detail", detail)
        .End();
}

void WebFace::BoxClosed() {
    // The holds are alike, so the newest may go whichever box was closed. A report with no box
    // open is ignored.
    if (!openBoxes_.empty()) {
        openBoxes_.pop_back();
    }
}

void WebFace::ShowMessage(const std::string& text, const std::string& detail) {
    ShowBox(false, text, detail);
}

void WebFace::ShowError(const std::string& text, const std::string& detail) {
    ShowBox(true, text, detail);
}

// Nobody is asked, and the filter argument stays as the caller set it. The module's Save looks for
// fixed paths under /downloads, so the suggested names must match those.
std::string WebFace::AskSaveFileName(const std::string&, const std::string& suggested,
                                     const std::string&, std::string&) {
    return suggested; // the download's name; the page offers the file once written
}

std::string WebFace::AskOpenFileName(const std::string&, const std::string&) {
    return std::string(); // files come from the page's file chooser
}

// Only tells the page; the simulation and controls stay alive.
void WebFace::Close() {
    journal_.Begin("close", "Form1").End();
}

void WebFace::ShowBusy(bool busy) {
    journal_.Begin("busy", "Form1").Add("v", busy).End();
    // Sent at once, since the page would otherwise get both busy entries together when the command
    // ends.
    flush_();
}
