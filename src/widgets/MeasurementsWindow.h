#pragma once

#include "measure/MeasurementTable.h"

#include <QTimer>
#include <QWidget>

#include <functional>

class PointChart;
class PointSeries;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class RunSamples;

// The second window: the table of the last run, movie frame or sweep point, the speed
// distribution against Maxwell-Boltzmann, the pair distribution g(r), and a group that
// equilibrates the system at a temperature. Its content is
// pulled from `source` at most every 100 ms, so that a fast movie pays for a few drawings
// a second, not one per movie frame.
class MeasurementsWindow : public QWidget {
  public:
    struct Content {
        const MeasuredRun* run;
        const RunSamples* samples;
    };
    MeasurementsWindow(QWidget* parent, char decimalSeparator, std::function<Content()> source);

    // Asks for the content to be shown again soon.
    void ScheduleUpdate();
    // Shows the content now.
    void UpdateNow();

    QTableWidget* Table() const { return table_; }
    // "Equilibrate at T [ ] for [ ] steps [Equilibrate]": the button calls `equilibrate` with
    // the two texts as typed.
    void SetEquilibrate(std::function<void(const std::string&, const std::string&)> equilibrate) {
        equilibrate_ = std::move(equilibrate);
    }
    QGroupBox* EquilibrateGroup() const { return equilibrateGroup_; }
    QLineEdit* EquilibrateTemperature() const { return temperature_; }
    QLineEdit* EquilibrateSteps() const { return steps_; }
    QPushButton* EquilibrateButton() const { return equilibrateButton_; }
    PointChart* SpeedChart() const { return speedChart_; }
    PointChart* PairChart() const { return pairChart_; }
    // Called with true when the window is shown, false when it is hidden or closed.
    void SetVisibilityListener(std::function<void(bool)> listener) {
        visibility_ = std::move(listener);
    }
    // How many times the content has been shown (for tests).
    int Updates() const { return updates_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void ShowTable(const MeasuredRun& run);
    void ShowSpeeds(const MeasuredRun& run, const RunSamples& samples);
    void ShowPairs(const MeasuredRun& run, const RunSamples& samples);
    QGroupBox* MakeEquilibrateGroup();

    char separator_;
    std::function<Content()> source_;
    QTimer updateTimer_;
    QTableWidget* table_;
    PointChart* speedChart_;
    PointChart* pairChart_;
    PointSeries* speeds_;
    PointSeries* maxwell_;
    PointSeries* pairs_;
    PointSeries* cutOff_;
    PointSeries* hardCore_;
    QGroupBox* equilibrateGroup_ = nullptr;
    QLineEdit* temperature_ = nullptr;
    QLineEdit* steps_ = nullptr;
    QPushButton* equilibrateButton_ = nullptr;
    std::function<void(const std::string&, const std::string&)> equilibrate_;
    int updates_ = 0;
    std::function<void(bool)> visibility_;
};
