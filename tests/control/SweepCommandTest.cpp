#include "LabFixture.h"

#include "control/InvalidInputMessages.h"
#include "engine/ArithmeticFault.h"

#include <algorithm>

namespace {

class SweepCommand : public LabTest {
  protected:
    void SetUp() override {
        LabTest::SetUp();
        Type(c().Edit3, "20");
        Configure();
    }
    // Ticks until Series1 has `points` points or a box has appeared.
    void WaitForPoints(int points) { TickSweep(points); }
};

TEST_F(SweepCommand, InvalidCountStopsTheSweepBeforeItsMessage) {
    for (const char* text : {"0", "-5", "abc", ""}) {
        Type(c().Edit3, text);
        Click(c().Button5);
        const std::size_t before = boxes.size();
        bool stoppedFirst = false;
        onBox = [&] { stoppedFirst = !c().Timer2->Active(); };
        Click(c().Button5);
        ASSERT_EQ(boxes.size(), before + 1) << text;
        EXPECT_EQ(boxes.back().text, SweepStepsPositiveMessage);
        EXPECT_TRUE(stoppedFirst) << text;
        EXPECT_FALSE(c().Timer2->Active());
        EXPECT_EQ(ButtonStates(), "0111111111") << text;
        EXPECT_EQ(c().Series1->Count(), 0);
        onBox = nullptr;
    }
}

TEST_F(SweepCommand, AStepAddsOnePointAndRefillsTheEnergyChart) {
    c().Series2->AddXY(-1, 0);
    Type(c().Edit4, "abc"); // the step count of Run plays no part
    Click(c().Button5);
    ASSERT_TRUE(boxes.empty());
    EXPECT_EQ(c().Series1->Count(), 1);
    EXPECT_EQ(c().Series2->Count(), 20);
    EXPECT_EQ(c().Series1->Point(0).x(), State.Temperature);
    EXPECT_EQ(c().Series1->Point(0).y(), 0.5 * (State.PressureVirial + State.PressureFlux));
    EXPECT_NEAR(State.Time, 40 * 0.002, 1e-12); // equilibration and measurement
    EXPECT_TRUE(c().Timer2->Active());
    EXPECT_EQ(ButtonStates(), "1010000011"); // net state of a completed step
    EXPECT_FALSE(ViewIsWhite());

    Click(c().Button9);
    EXPECT_FALSE(c().Timer2->Active());
    EXPECT_EQ(ButtonStates(), "1111111111");
    EXPECT_EQ(c().Series1->Count(), 1);

    Click(c().Button6); // Clear Chart PT: the chart only
    EXPECT_EQ(c().Series1->Count(), 0);
    EXPECT_EQ(ButtonStates(), "1111111111");
    EXPECT_EQ(c().Series2->Count(), 20);
}

TEST_F(SweepCommand, TicksAddPointsSortedByTemperature) {
    Click(c().Button5);
    WaitForPoints(6);
    Click(c().Button9);
    ASSERT_TRUE(boxes.empty());
    ASSERT_GE(c().Series1->Count(), 6);
    for (int k = 1; k < c().Series1->Count(); ++k) {
        EXPECT_LE(c().Series1->Point(k - 1).x(), c().Series1->Point(k).x());
    }
    // A new sweep adds to the points; a change of the count empties the chart at once.
    const int kept = c().Series1->Count();
    Click(c().Button5);
    EXPECT_EQ(c().Series1->Count(), kept + 1);
    c().Edit3->SetText("25");
    EXPECT_EQ(c().Series1->Count(), 0);
    Click(c().Button9);
}

TEST_F(SweepCommand, EnergyDriftStopsTheSweep) {
    Click(c().Button2);
    Type(c().Edit13, "0.1"); // a step this long heats most systems far beyond the bound
    Click(c().Button1);
    bool stoppedAndWhiteFirst = false;
    onBox = [&] { stoppedAndWhiteFirst = !c().Timer2->Active() && ViewIsWhite(); };
    Click(c().Button5);
    WaitForPoints(1000);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, NotInEquilibriumMessage);
    EXPECT_TRUE(stoppedAndWhiteFirst);
    EXPECT_FALSE(Commands().Busy());
    EXPECT_GE(c().Series1->Count(), 1); // the failing step's point stays
    EXPECT_EQ(ButtonStates(), "1110010001");
}

TEST_F(SweepCommand, OverflowStopsTheSweepBeforeItsErrorBox) {
    Click(c().Button2);
    Type(c().Edit13, "1e300");
    Click(c().Button1);
    bool stoppedFirst = false;
    onBox = [&] {
        stoppedFirst = !c().Timer2->Active();
        TickOnce(); // a tick that comes now must not run into the fault again
    };
    Click(c().Button5);
    TickOnce();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].isError);
    EXPECT_EQ(boxes[0].text, OverflowText);
    EXPECT_TRUE(stoppedFirst);
    EXPECT_EQ(ButtonStates(), "0111111111");
    Click(c().Button2); // usable again: Clear, configure, run
    Type(c().Edit13, "0.002");
    Click(c().Button1);
    Click(c().Button4);
    EXPECT_EQ(boxes.size(), 1u);
}

} // namespace

// An hour's sweep in short (a point of one settling step per tick): the P-T chart keeps at
// most 1000 points a series and says how many it dropped; the record keeps its first rows
// and counts the rest. Clear Chart PT starts the chart afresh at full resolution.
TEST_F(SweepCommand, ALongSweepKeepsTheChartAndTheRecordBounded) {
    Type(c().Edit3, "1");
    Click(c().Button5);
    const LabRecord& record = Commands().Record();
    const long points = static_cast<long>(LabRecord::MaxRows) + 1500; // a configuration first
    int most = 0;
    for (long k = 1; k < points && c().Timer2->Active() && boxes.empty(); ++k) {
        Tick(ControlId::Timer2);
        most = std::max(most, c().Series1->Count());
    }
    Click(c().Button9);
    ASSERT_TRUE(boxes.empty()) << boxes.front().text;
    EXPECT_EQ(most, 1000);
    for (const FakeSeries* s : {c().Series1, c().MechanicalSeries}) {
        EXPECT_LE(s->Count(), 1000);
        EXPECT_GT(s->Count(), 500);
        EXPECT_EQ(s->dropped + s->Count(), points);
    }
    ASSERT_EQ(record.Rows().size(), LabRecord::MaxRows);
    EXPECT_EQ(record.NotKept(), points + 1 - static_cast<long>(LabRecord::MaxRows));
    EXPECT_EQ(record.Rows().back().kind, RecordKind::SweepPoint);
    const std::string csv = record.Csv();
    const std::string last = NotKeptLine(record.NotKept()) + "\n";
    EXPECT_EQ(csv.substr(csv.size() - last.size()), last);

    Click(c().Button6);
    EXPECT_EQ(c().Series1->dropped, 0);
    for (int k = 0; k < 2; ++k) {
        Click(c().Button5);
        Click(c().Button9);
    }
    EXPECT_EQ(c().Series1->Count(), 2);
    EXPECT_EQ(c().Series1->dropped, 0);
    EXPECT_EQ(record.NotKept(), points + 3 - static_cast<long>(LabRecord::MaxRows));
}
