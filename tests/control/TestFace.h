#pragma once

#include "control/EventRouter.h"
#include "control/Face.h"
#include "plot/ChartRules.h"
#include "plot/ViewPixels.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// A face made of plain values, for the handlers' tests: fields are strings, series vectors,
// timers flags that tick only when the test routes a tick, boxes recorded with their text.

// An edit field; a change of its text calls `changed`, as the window routes typing.
struct FakeField : TextField {
    std::string text;
    std::string caption;
    std::string note;                  // the note of the last result shown
    std::function<void()> changed;     // the field's change handler, if it has one
    const FakeField** focus = nullptr; // where the face's keyboard focus is kept
    bool selected = false;             // the whole text selected

    std::string Text() const override { return text; }
    void SetText(const std::string& t) override {
        if (t == text) {
            return;
        }
        text = t;
        selected = false;
        if (changed) {
            changed();
        }
    }
    std::string Caption() const override { return caption; }
    void FocusAndSelect() override {
        *focus = this;
        selected = true;
    }
    void ShowResult(const std::string& t, const std::string& n) override {
        text = t;
        note = n;
    }
};

// A button, with the control its click is routed as.
struct FakeButton : PushButton {
    bool enabled = true;
    ControlId id = ControlId::Form1;

    bool Enabled() const override { return enabled; }
    void SetEnabled(bool on) override { enabled = on; }
};

struct FakePoint {
    double px, py;
    double x() const { return px; }
    double y() const { return py; }
};

// A chart's series: its points stay in ascending X, a new one after every point whose X is
// not greater (as the window's charts keep them).
struct FakeSeries : Series {
    std::vector<FakePoint> points;
    bool visible = true;
    long dropped = 0;

    void AddXY(double x, double y) override {
        points.insert(InsertionPoint(points.begin(), points.end(), x,
                                     [](const FakePoint& p) { return p.px; }),
                      FakePoint{x, y});
    }
    void Clear() override {
        points.clear();
        dropped = 0;
    }
    int Count() const override { return static_cast<int>(points.size()); }
    bool Visible() const override { return visible; }
    void SetVisible(bool on) override { visible = on; }
    void SetDropped(long count) override { dropped = count; }
    FakePoint Point(int k) const { return points[static_cast<std::size_t>(k)]; }
};

// A timer that never ticks by itself.
struct FakeTimer : Ticker {
    bool active = false;
    int interval = 0;

    void Start(int milliseconds) override {
        active = true;
        interval = milliseconds;
    }
    void Stop() override { active = false; }
    bool Active() const override { return active; }
};

struct FakePanel : Panel {
    bool hidden = false;
    void Show() override { hidden = false; }
    void Hide() override { hidden = true; }
    bool Hidden() const override { return hidden; }
};

// The particle view: keeps the pixels of the last drawing (none once whitened). With
// `pictureProblem` set it cannot read its picture and throws that text, as a face with a
// damaged picture file does (after the count check, before the pixels).
struct FakeCanvas : ParticleCanvas {
    int width = 592;
    int height = 316;
    bool toScale = false;
    std::vector<ViewPixel> pixels;
    bool drawn = false;
    int drawings = 0;
    std::string pictureProblem;

    void FillWhite() override {
        pixels.clear();
        drawn = false;
    }
    void DrawParticles(const ParticleArray& X, const ParticleArray& Y, int count, int boxWidth,
                       int boxHeight, int viewWidth, int viewHeight) override {
        RequireCountWithinCapacity(count);
        if (!pictureProblem.empty()) {
            throw std::runtime_error(pictureProblem);
        }
        const auto places = ParticlePixels(X, Y, count, boxWidth, boxHeight, viewWidth, viewHeight);
        pixels.insert(pixels.end(), places.begin(), places.begin() + std::max(count, 0));
        drawn = true;
        ++drawings;
    }
    int SurfaceWidth() const override { return width; }
    int SurfaceHeight() const override { return height; }
    void SetToScale(bool on) override { toScale = on; }
    bool ToScale() const override { return toScale; }
    bool HasDrawing() const override { return drawn; }
    // True when particle pixels stand at (x, y).
    bool DrawnAt(int x, int y) const {
        return std::any_of(pixels.begin(), pixels.end(),
                           [&](const ViewPixel& p) { return p.x == x && p.y == y; });
    }
};

// The window: boxes recorded (ticks held back while one is open, as a modal box does),
// file questions answered from `saveAnswer` and `openAnswer`.
struct FakeForm : Face {
    struct Box {
        bool isError;
        std::string text;
        std::string detail;
    };
    std::vector<Box> boxes;
    std::function<void()> onBox; // runs while the box is open
    EventRouter* router = nullptr;
    std::string saveAnswer, openAnswer, documents;
    std::string savedCaption, offered; // the last save question's title and offered path
    std::string answerFilter;          // the file type the user picks, when set
    int questions = 0;
    bool closed = false;
    int busyShown = 0, busyHidden = 0, paints = 0;

    void ShowMessage(const std::string& text, const std::string& detail) override {
        Open({false, text, detail});
    }
    void ShowError(const std::string& text, const std::string& detail) override {
        Open({true, text, detail});
    }
    std::string AskSaveFileName(const std::string& caption, const std::string& suggested,
                                const std::string& filters, std::string& filter) override {
        ++questions;
        savedCaption = caption;
        offered = suggested;
        if (!answerFilter.empty()) {
            if (filters.find(answerFilter) == std::string::npos) {
                throw std::logic_error("the question does not offer " + answerFilter);
            }
            filter = answerFilter;
        }
        return saveAnswer;
    }
    std::string AskOpenFileName(const std::string&, const std::string&) override {
        return openAnswer;
    }
    std::string FirstSaveFolder() const override { return documents; }
    void Close() override { closed = true; }
    void ShowBusy(bool busy) override { ++(busy ? busyShown : busyHidden); }
    void PaintNow() override { ++paints; }

  private:
    void Open(const Box& box) {
        const EventRouter::Hold held(*router);
        boxes.push_back(box);
        if (onBox) {
            onBox();
        }
    }
};
