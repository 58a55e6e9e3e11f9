/*
 * Drives single runs and the movie through the window's buttons and checks what they leave behind:
 * chart points, output fields, simulated time, button states and boxes. The movie advances only
 * when a test routes ticks to it, and a hook on the box lets a test see whether the timer had
 * already stopped when the message opened. Tests force failures by typing extreme values, by
 * changing State directly or by giving the fake view a picture problem. Button states are compared
 * as a string of ten digits, 1 for an enabled button.
 */
#include "LabFixture.h"

#include "control/InvalidInputMessages.h"
#include "engine/ArithmeticFault.h"
#include "measure/NumberFormat.h"

#include <chrono>
#include <cmath>

namespace {

class RunCommand : public LabTest {
  protected:
    void SetUp() override {
        LabTest::SetUp();
        Configure();
    }
    // Waits until the movie has drawn `frames` more points, or a box has appeared.
    void WaitForFrames(int frames) {
        // Counted from what the chart holds on entry and fixed before the first tick: after a
        // batch of 10 points, 3 frames means waiting for 13.
        const int target = c().Series2->Count() + frames;
        TickMovie([this, target] { return c().Series2->Count() >= target; });
    }
    std::vector<double> Xs(const FakeSeries* series) {
        std::vector<double> xs;
        xs.reserve(static_cast<std::size_t>(series->Count()));
        for (int k = 0; k < series->Count(); ++k) {
            xs.push_back(series->Point(k).x());
        }
        return xs;
    }
};

TEST_F(RunCommand, BatchesPlotSampledPoints) {
    struct Case {
        const char* steps;
        int points;
        double firstX, lastX;
    };
    // The x values are not step numbers: 100 steps give 20 points from 25 to 500, which fits a
    // spacing of 25. 59 is the uneven case, with 29 points ending at 29 * 4 = 116.
    const Case cases[] = {{"10", 10, 1, 10}, {"100", 20, 25, 500}, {"59", 29, 4, 116}};
    for (const Case& k : cases) {
        Type(c().Edit4, k.steps);
        const double timeBefore = State.Time;
        Click(c().Button4);
        ASSERT_TRUE(boxes.empty()) << boxes[0].text;
        ASSERT_EQ(c().Series2->Count(), k.points) << k.steps;
        ASSERT_EQ(c().Series3->Count(), k.points) << k.steps;
        EXPECT_EQ(c().Series2->Point(0).x(), k.firstX) << k.steps;
        EXPECT_EQ(c().Series2->Point(k.points - 1).x(), k.lastX) << k.steps;
        EXPECT_EQ(Xs(c().Series2), Xs(c().Series3));
        // Time adds up over the three batches, so only the difference is checked, 59 * 0.002 =
        // 0.118 for the last; StepCount below holds the latest batch alone.
        EXPECT_NEAR(State.Time - timeBefore, std::atoi(k.steps) * 0.002, 1e-12);
        EXPECT_EQ(State.StepCount, std::atoi(k.steps));
    }
    EXPECT_FALSE(ViewIsWhite());
    EXPECT_FALSE(Commands().Busy());
    EXPECT_EQ(ButtonStates(), "0111111111");
}

TEST_F(RunCommand, ARunFillsTheOutputsAndTotalTimeGrowsAcrossRuns) {
    // Edit4 still holds its starting count of 10, so each click adds 10 * 0.002 = 0.02 to the
    // total time.
    Click(c().Button4);
    EXPECT_EQ(c().Edit12->Text(), "0.02");
    EXPECT_EQ(c().Edit5->Text(), FormatGeneral4(State.Temperature, '.'));
    for (FakeField* out : {c().Edit5, c().Edit6, c().Edit7, c().Edit8, c().Edit9, c().Edit10,
                           c().Edit15, c().Edit16}) {
        EXPECT_NE(out->Text(), " ");
    }
    Click(c().Button4);
    EXPECT_EQ(c().Edit12->Text(), "0.04");
}

TEST_F(RunCommand, InvalidStepCountsOutsideTheMovie) {
    Click(c().Button4);
    // A blank after the number is refused, while one before it is accepted further down. The last
    // text is one more than a 32-bit int can hold.
    for (const char* text : {"abc", "", "0", "-5", "12 ", "2147483648"}) {
        Type(c().Edit4, text);
        // Added after the typing, because a changed step count empties this chart. The point must
        // still be there afterwards: a refused run does not clear it.
        c().Series2->AddXY(1, 1);
        const SimulationState before = State;
        boxes.clear();
        Click(c().Button4);
        ASSERT_EQ(boxes.size(), 1u) << text;
        EXPECT_EQ(boxes[0].text, RunStepsPositiveMessage);
        EXPECT_EQ(c().Series2->Count(), 1) << text;
        EXPECT_EQ(State.Time, before.Time) << text;
        EXPECT_EQ(State.StepCount, 10) << text;
        EXPECT_FALSE(Commands().Busy());
        EXPECT_EQ(ButtonStates(), "0111111111") << text;
    }
    Type(c().Edit4, " 12");
    boxes.clear();
    Click(c().Button4);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(State.StepCount, 12);
}

TEST_F(RunCommand, InvalidStepCountDuringTheMovieStopsItBeforeTheMessage) {
    Click(c().Button7);
    EXPECT_EQ(ButtonStates(), "0010000101"); // only Stop Movie, Exit and Instruction
    WaitForFrames(2);
    bool timerStoppedFirst = false;
    onBox = [&] { timerStoppedFirst = !c().Timer1->Active(); };
    c().Edit4->SetText("abc"); // also empties the energy chart
    // The chart is empty now and a refused count adds no point, so this wait ends at the box. The
    // tick after it must not raise a second one.
    WaitForFrames(1);
    TickOnce();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, RunStepsPositiveMessage);
    EXPECT_TRUE(timerStoppedFirst);
    EXPECT_FALSE(Commands().Busy());
    EXPECT_EQ(c().Series2->Count(), 0);
    EXPECT_EQ(ButtonStates(), "0111111111");
}

TEST_F(RunCommand, MovieFramesStandAtTheMovieStepTotal) {
    Click(c().Button4); // a batch first: its points stay under the movie's
    Click(c().Button7);
    WaitForFrames(3);
    Click(c().Button8);
    EXPECT_FALSE(c().Timer1->Active());
    EXPECT_EQ(ButtonStates(), "0111111111");
    const int framesBefore = c().Series2->Count() - 10;
    ASSERT_GE(framesBefore, 3);
    Click(c().Button7);
    WaitForFrames(2);
    Click(c().Button8);
    ASSERT_TRUE(boxes.empty());
    const std::vector<double> xs = Xs(c().Series2);
    // The batch's x values 1..10, then the frames at 10, 20, 30, ... without a gap.
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(xs[k], k + 1);
    }
    // The batch's last point and the first frame share x = 10; a new point goes in after its
    // equals, so the frames start at index 10. Index 12 gives 10 * 3 = 30, and the second movie
    // carries on from the first one's total.
    for (std::size_t k = 10; k < xs.size(); ++k) {
        EXPECT_EQ(xs[k], 10.0 * (k - 9)) << k;
    }
    EXPECT_EQ(State.MovieStepTotal, 10 * int(xs.size() - 10));
}

TEST_F(RunCommand, EquilibriumBoundIsInclusive) {
    // Putting this copy back makes each run below repeat the same steps and end at the same energy
    // E, which the bound is then set against.
    const SimulationState start = State;
    Click(c().Button4);
    const Real E = State.KineticSum + State.PotentialSum;
    ASSERT_TRUE(boxes.empty());

    // K0 = 0: the bound is |E0| itself.
    State = start;
    State.InitialKinetic = 0;
    // Halving a double is exact, so the difference lands right on the bound: with E = -100, E0 is
    // -50 and |E - E0| is 50.
    State.InitialEnergy = E / 2; // |E - E0| equals |E0|: passes
    Click(c().Button4);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(State.KineticSum + State.PotentialSum, E);

    State = start;
    State.InitialKinetic = 0;
    // One representable step toward zero shrinks the bound and widens the difference at once,
    // whichever sign E has.
    State.InitialEnergy = std::nextafter(E / 2, 0.0); // just beyond the bound
    bool stoppedAndWhiteFirst = false;
    onBox = [&] { stoppedAndWhiteFirst = !c().Timer1->Active() && ViewIsWhite(); };
    Click(c().Button4);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, NotInEquilibriumMessage);
    EXPECT_TRUE(stoppedAndWhiteFirst);
    EXPECT_EQ(ButtonStates(), "1110010001");
    EXPECT_NE(c().Edit5->Text(), " "); // the failing run's results stay
}

TEST_F(RunCommand, EquilibriumFailureStopsTheMovie) {
    State.InitialEnergy = 1e-9; // any real run drifts beyond this,
    State.InitialKinetic = 0;   // and the bound is |E0|
    Click(c().Button7);
    WaitForFrames(1);
    TickOnce();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, NotInEquilibriumMessage);
    EXPECT_FALSE(c().Timer1->Active());
    EXPECT_EQ(ButtonStates(), "1110010001");
    EXPECT_TRUE(ViewIsWhite());
}

TEST_F(RunCommand, OverflowDuringTheMovieIsReportedOnceAndTheWindowStaysUsable) {
    Click(c().Button2);
    // The square of this time step, 1e600, lies far beyond the largest double, about 1.8e308. The
    // text is typed between Clear and the new configuration.
    Type(c().Edit13, "1e300");
    Click(c().Button1);
    bool timerStoppedFirst = false;
    onBox = [&] {
        timerStoppedFirst = !c().Timer1->Active();
        TickOnce(); // a tick that arrives now must not run into the fault again
    };
    Click(c().Button7);
    WaitForFrames(1);
    TickOnce();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].isError);
    EXPECT_EQ(boxes[0].text, OverflowText);
    EXPECT_TRUE(timerStoppedFirst);
    EXPECT_FALSE(Commands().Busy());
    onBox = nullptr;

    Click(c().Button2);
    Type(c().Edit13, "0.002");
    Click(c().Button1);
    Click(c().Button4);
    EXPECT_EQ(boxes.size(), 1u);
    // Total time began afresh with the new configuration: 10 steps of 0.002, with nothing left
    // from the failed movie.
    EXPECT_EQ(c().Edit12->Text(), "0.02");
}

TEST_F(RunCommand, OverflowDuringARunLeavesTheButtons) {
    Click(c().Button2);
    Type(c().Edit13, "1e300");
    Click(c().Button1);
    Click(c().Button4);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].isError);
    EXPECT_FALSE(Commands().Busy());
    // Unlike a failed equilibrium check, which gives "1110010001", an overflow leaves the buttons
    // as a completed run does.
    EXPECT_EQ(ButtonStates(), "0111111111");
}

TEST_F(RunCommand, MissingPictureEndsTheRun) {
    // The fake view throws this text when asked to draw. The total time staying blank at the end
    // shows that drawing comes before the results are written.
    c().image1->pictureProblem = "cannot read the particle picture ball.bmp";
    Click(c().Button4);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.find("ball.bmp") != std::string::npos);
    EXPECT_FALSE(Commands().Busy());
    EXPECT_EQ(c().Edit12->Text(), " "); // ended before the results
}

TEST_F(RunCommand, LongBatchShowsTheWaitCursorAndRestoresIt) {
    // A moment of zero brings the cursor up however fast the machine is, and the hour set later
    // keeps it away. The counts add up over both batches, so they must still be 1 at the end.
    Commands().BusyCursor().SetMoment(std::chrono::milliseconds(0));
    Type(c().Edit4, "500");
    Click(c().Button4);
    EXPECT_EQ(form().busyShown, 1);
    EXPECT_EQ(form().busyHidden, 1);
    EXPECT_GE(form().paints, 1); // the face repaints while the batch runs
    // A batch shorter than the moment shows nothing.
    Commands().BusyCursor().SetMoment(std::chrono::hours(1));
    Click(c().Button4);
    EXPECT_EQ(form().busyShown, 1);
    EXPECT_EQ(form().busyHidden, 1);
}

} // namespace

namespace {

// The fields of the two pressure measures and their ratio get a note with the fluid's
// pressure of the same run; the other fields do not.
TEST_F(RunCommand, PressureFieldsNoteTheRunsFluidPressure) {
    // A short run right after the configuration has no honest error and says why (the
    // lattice is still settling); a long one gives it.
    for (const char* steps : {"200", "60000"}) {
        Type(c().Edit4, steps);
        Click(c().Button4);
        ASSERT_TRUE(boxes.empty());
        const MechanicalPressure& p = Commands().LastResults().Mechanical;
        const bool isShort = std::string(steps) == "200";
        ASSERT_TRUE(std::isfinite(p.Pressure));
        ASSERT_EQ(std::isfinite(p.StandardError), !isShort);
        ASSERT_EQ(p.Standing == ErrorStanding::Settling, isShort);
        // Whether the long run's error is provisional is taken from the results, not fixed here;
        // the test only requires the note to say the same.
        const std::string standing =
            p.Standing == ErrorStanding::Provisional ? " (provisional)" : "";
        const std::string error = isShort
                                      ? " (still settling: no error until the fluid is stationary)"
                                      : " ± " + FormatGeneral4(p.StandardError, '.') + standing;
        const std::string expected =
            "fluid pressure P = " + FormatGeneral4(p.Pressure, '.') + error;
        for (FakeField* field : {c().Edit7, c().Edit8, c().Edit15}) {
            EXPECT_NE(field->note.find(expected), std::string::npos) << field->note;
        }
    }
    EXPECT_EQ(c().Edit5->note, "");
}

} // namespace
