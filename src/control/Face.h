#pragma once

#include "design/ControlId.h"
#include "engine/ParticleArray.h"

#include <string>

// What the command handlers see of a face (the Qt window, the browser page, a test): a few
// small interfaces, each one kind of control. Text is UTF-8; numbers are written and read
// with the face's decimal separator, which the handlers are given.

// An edit field, input or output.
class TextField {
  public:
    virtual ~TextField() = default;
    virtual std::string Text() const = 0;
    // Sets the text; a change is reported to the field's change handler, as typing is.
    virtual void SetText(const std::string& text) = 0;
    // The caption a student reads beside it ("Density").
    virtual std::string Caption() const = 0;
    // The keyboard focus on the field with its whole text selected.
    virtual void FocusAndSelect() = 0;
    // An output's result: the text, its start in view, and `note` (a line about this run,
    // possibly empty) where the face explains the field.
    virtual void ShowResult(const std::string& text, const std::string& note) = 0;
};

class PushButton {
  public:
    virtual ~PushButton() = default;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
};

// A chart's point series.
class Series {
  public:
    virtual ~Series() = default;
    virtual void AddXY(double x, double y) = 0;
    virtual void Clear() = 0;
    virtual int Count() const = 0;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    // How many points of the series' history were dropped to keep it small (ThinnedSeries);
    // the chart's data file says so. Clear sets it to 0.
    virtual void SetDropped(long count) = 0;
};

// A timer whose ticks the face routes to a handler.
class Ticker {
  public:
    virtual ~Ticker() = default;
    // Ticks every `milliseconds` from now on.
    virtual void Start(int milliseconds) = 0;
    virtual void Stop() = 0;
    virtual bool Active() const = 0;
};

// A part of the face that is shown or hidden (the instruction text).
class Panel {
  public:
    virtual ~Panel() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool Hidden() const = 0;
};

// The particle view: a drawing surface that keeps what is drawn until it is whitened.
class ParticleCanvas {
  public:
    virtual ~ParticleCanvas() = default;
    virtual void FillWhite() = 0;
    // Draws particles 1..count at their places in the view (measure/ViewPixels). Throws
    // ArithmeticFault for a place the view cannot hold and std::runtime_error for a particle
    // picture it cannot read; nothing is drawn then.
    virtual void DrawParticles(const ParticleArray& X, const ParticleArray& Y, int count,
                               int boxWidth, int boxHeight, int viewWidth, int viewHeight) = 0;
    // The drawing surface's size in the design, whatever the face's zoom shows.
    virtual int SurfaceWidth() const = 0;
    virtual int SurfaceHeight() const = 0;
    // Discs of the particles' size instead of the picture.
    virtual void SetToScale(bool toScale) = 0;
    virtual bool ToScale() const = 0;
    // True when particles were drawn since the surface was last whitened.
    virtual bool HasDrawing() const = 0;
};

// The window itself: its boxes and file questions, closing, and the busy cursor.
class Face {
  public:
    virtual ~Face() = default;
    // A modal box with one OK button, `detail` (possibly empty) below the text; returns when
    // the user has closed it.
    virtual void ShowMessage(const std::string& text, const std::string& detail) = 0;
    // The same as an error box.
    virtual void ShowError(const std::string& text, const std::string& detail) = 0;
    // Asks where to save: `caption` titles the question, `suggested` is the path offered,
    // `filters` the file types (";;" between them), of which `filter` is chosen and is set
    // to the user's choice. An empty answer means the user cancelled.
    virtual std::string AskSaveFileName(const std::string& caption, const std::string& suggested,
                                        const std::string& filters, std::string& filter) = 0;
    // Asks which file to open; an empty answer means the user cancelled.
    virtual std::string AskOpenFileName(const std::string& caption, const std::string& filters) = 0;
    // The folder the first save question opens in (the user's documents).
    virtual std::string FirstSaveFolder() const = 0;
    virtual void Close() = 0;
    // A long computation has run for a moment: the busy cursor on (true) or off again.
    virtual void ShowBusy(bool busy) = 0;
    // During a long computation: lets the face repaint what changed (no user input).
    virtual void PaintNow() = 0;
};
