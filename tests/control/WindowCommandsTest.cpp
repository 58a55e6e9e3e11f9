/*
 * Tests what the window's buttons and fields do to the view, the charts, the outputs and each
 * other, and what its message boxes say. The fixture is used without a set-up of its own, so a
 * test that needs particles calls `Configure()` first. Tests act through `Click`, `Type` and
 * `TickOnce`, then compare the ten digits of `ButtonStates()`, Button1 first, and the boxes the
 * fake form recorded. Writing a field's `text` directly plants a value without calling its change
 * handler.
 */
#include "LabFixture.h"

#include "control/InvalidInputMessages.h"

namespace {

using WindowCommands = LabTest;

TEST_F(WindowCommands, StartUpStateAndInstructionTwice) {
    // Only Exit and Instruction are enabled at first. The first click on Instruction also enables
    // Initial Configuration and Clear, and hiding the text again doesn't take them back.
    EXPECT_EQ(ButtonStates(), "0010000001");
    EXPECT_TRUE(c().Memo1->hidden);
    EXPECT_FALSE(c().Timer1->active || c().Timer2->active);
    Click(c().Button10);
    EXPECT_FALSE(c().Memo1->hidden);
    EXPECT_EQ(ButtonStates(), "1110000001");
    Click(c().Button10);
    EXPECT_TRUE(c().Memo1->hidden);
    EXPECT_EQ(ButtonStates(), "1110000001");
}

TEST_F(WindowCommands, ConfigurationFieldChangeClearsViewAndResetsButtons) {
    Configure();
    // Stands in for an earlier result; the check further down shows that a configuration change
    // leaves outputs alone.
    c().Edit5->text = "2";
    EXPECT_FALSE(ViewIsWhite());
    Type(c().Edit1, "0.055");
    EXPECT_TRUE(ViewIsWhite());
    // Initial Configuration on; Run, Display P--T, Show/Stop Movie, Stop showing PT off;
    // Clear and Clear Chart PT keep their state.
    EXPECT_EQ(ButtonStates(), "1110010001");
    EXPECT_EQ(c().Edit5->Text(), "2");
    // The same for each of the configuration's fields.
    for (FakeField* field : {c().Edit2, c().Edit11, c().Edit13, c().Edit14}) {
        // Must succeed in each round, since the change below has to start from a drawn view and
        // enabled Run buttons.
        Click(c().Button1);
        EXPECT_EQ(ButtonStates(), "0111111111");
        // The handler reacts to the text, not the value: "0.002" becomes "0.0020", the same
        // number, and still resets the window.
        Type(field, field->Text() + "0");
        EXPECT_TRUE(ViewIsWhite()) << field->caption;
        EXPECT_EQ(ButtonStates(), "1110010001") << field->caption;
        // All five fields go back to valid values. Otherwise "500" particles, above the limit of
        // 250, would make the next round's configuration fail.
        Type(c().Edit1, "0.05");
        Type(c().Edit2, "50");
        Type(c().Edit11, "5");
        Type(c().Edit13, "0.002");
        Type(c().Edit14, "0.9");
    }
}

TEST_F(WindowCommands, ConfigurationFieldChangeDuringTheMovieOnlyWipesTheView) {
    Configure();
    Click(c().Button7);
    // Taken after the movie has started, so it holds the movie's states. They must survive the
    // typing, because Stop Movie has to stay enabled to end the movie.
    const std::string before = ButtonStates();
    Type(c().Edit2, "500");
    EXPECT_TRUE(ViewIsWhite());
    EXPECT_EQ(ButtonStates(), before);
    EXPECT_TRUE(c().Timer1->active);
    Click(c().Button8);
}

TEST_F(WindowCommands, StepFieldsEmptyTheirOwnChartOnly) {
    Configure();
    // One point in each chart, so that emptying the wrong one shows.
    c().Series1->AddXY(1, 1);
    c().Series2->AddXY(1, 1);
    c().Series3->AddXY(1, 1);
    const std::string before = ButtonStates();
    Type(c().Edit4, "100");
    // Counts are not negative, so a sum of 0 means both energy series are empty.
    EXPECT_EQ(c().Series2->Count() + c().Series3->Count(), 0);
    EXPECT_EQ(c().Series1->Count(), 1);
    EXPECT_FALSE(ViewIsWhite());
    Type(c().Edit3, "5000");
    EXPECT_EQ(c().Series1->Count(), 0);
    EXPECT_EQ(ButtonStates(), before);
}

TEST_F(WindowCommands, ClearLeavesChartsAndOutputs) {
    Configure();
    c().Series2->AddXY(1, 1);
    c().Edit6->text = "3";
    Click(c().Button2);
    EXPECT_TRUE(ViewIsWhite());
    EXPECT_EQ(c().Series2->Count(), 1);
    EXPECT_EQ(c().Edit6->Text(), "3");
    EXPECT_EQ(ButtonStates(), "1110010001");
    // After Clear the view rectangle spans the whole fake canvas, 592 by 316.
    EXPECT_EQ(Commands().ViewRect().Right, 592);
    EXPECT_EQ(Commands().ViewRect().Bottom, 316);
}

TEST_F(WindowCommands, ExitClosesTheForm) {
    Click(c().Button3);
    EXPECT_TRUE(form().closed);
}

// A tick that comes while a box is open is dropped; once it is closed, ticks run again.
TEST_F(WindowCommands, TicksAreDroppedWhileABoxIsOpen) {
    Configure();
    Click(c().Button7);
    // The count is taken after the click, so it doesn't matter whether starting the movie already
    // draws a frame.
    const int framesBefore = c().Series2->Count();
    TickOnce();
    ASSERT_EQ(c().Series2->Count(), framesBefore + 1);
    // Starts at -1, which no count can be, so the check also fails if the box never ran `onBox`.
    int framesWhileOpen = -1;
    onBox = [&] {
        TickOnce();
        TickOnce();
        framesWhileOpen = c().Series2->Count();
    };
    // Called on the form itself: the hold on ticks belongs to the open box, not to the command
    // that opens it.
    form().ShowMessage("a box opened outside any handler", "");
    EXPECT_EQ(framesWhileOpen, framesBefore + 1);
    onBox = nullptr;
    TickOnce();
    // Plus 2, not plus 4: the two ticks that came during the box were dropped, not queued for
    // later.
    EXPECT_EQ(c().Series2->Count(), framesBefore + 2);
    Click(c().Button8);
}

// Every refused input: its message, a detail naming the field and the reason, the focus on
// the field that failed with its text selected.
TEST_F(WindowCommands, EveryInputMessageNamesTheFieldAndTheReason) {
    struct Case {
        FakeField* field;
        const char* text;
        FakeButton* button;
        const char* message;
        const char* detail;
    };
    // The message tells which kind of input was refused, the detail the field's caption and the
    // exact reason. 251 particles is a valid number with a message of its own; 1e999 lies beyond
    // the range of a double.
    const Case cases[] = {
        {c().Edit1, "abc", c().Button1, AllInputsPositiveMessage, "Density: 'abc' is not a number"},
        {c().Edit1, "0,5", c().Button1, AllInputsPositiveMessage,
         "Density: '0,5': in this language setting the decimal separator is '.'"},
        {c().Edit1, "-1", c().Button1, AllInputsPositiveMessage,
         "Density: '-1' is not greater than 0"},
        {c().Edit14, "0", c().Button1, AllInputsPositiveMessage,
         "Radius of Particles: '0' is not greater than 0"},
        {c().Edit11, "x", c().Button1, AllInputsPositiveMessage,
         "Max. Velocity: 'x' is not a number"},
        {c().Edit13, "1e999", c().Button1, AllInputsPositiveMessage,
         "Time Interval: '1e999' is too large or too small to hold"},
        {c().Edit2, "251", c().Button1, TooManyParticlesMessage,
         "# of Particles: 251 is more than this window's 250"},
        {c().Edit2, "50.0", c().Button1, AllInputsPositiveMessage,
         "# of Particles: '50.0' is not a whole number"},
        {c().Edit2, "", c().Button1, AllInputsPositiveMessage, "# of Particles is empty"},
        {c().Edit4, "0", c().Button4, RunStepsPositiveMessage,
         "# of Time Intervals: '0' is not greater than 0"},
        {c().Edit4, "12 ", c().Button4, RunStepsPositiveMessage,
         "# of Time Intervals: '12 ' has spaces after the number"},
        {c().Edit3, "abc", c().Button5, SweepStepsPositiveMessage,
         "TimeToEquilibrium: 'abc' is not a whole number"},
    };
    Click(c().Button10); // Initial Configuration and Clear can be clicked
    for (const Case& k : cases) {
        SCOPED_TRACE(k.detail);
        // Run and the sweep need a configuration, and restoring a configuration field's text after
        // its case has reset the buttons.
        if (k.button != c().Button1 && !c().Button4->enabled) {
            Configure();
        }
        // With a configuration in place Button1 is disabled, so Clear has to come first. The two
        // guards let the cases stand in any order.
        if (k.button == c().Button1 && !c().Button1->enabled) {
            Click(c().Button2);
        }
        // Put back at the end of the round, so each case has a single wrong field and the detail
        // can only be about that one.
        const std::string keep = k.field->Text();
        Type(k.field, k.text);
        boxes.clear();
        Click(k.button);
        ASSERT_EQ(boxes.size(), 1u);
        // Refused input opens a plain message; the error box is kept for faults such as the one
        // below the loop.
        EXPECT_FALSE(boxes[0].isError);
        EXPECT_EQ(boxes[0].text, k.message);
        EXPECT_EQ(boxes[0].detail, k.detail);
        EXPECT_EQ(Focus(), k.field);
        // Typing new text drops the selection, so it can only come from the refusal.
        EXPECT_TRUE(k.field->selected);
        Type(k.field, keep);
    }
    // Too few particles for one lattice row: the fault's box says so.
    Click(c().Button2);
    // 1 is a positive whole number and passes the field's check; the fault arises only when the
    // particles are laid out, hence an error box.
    Type(c().Edit2, "1");
    boxes.clear();
    Click(c().Button1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].isError);
    EXPECT_EQ(boxes[0].detail, "1 particle fills less than one lattice row of the view");
}

TEST_F(WindowCommands, TheEquilibriumMessageGivesTheEnergiesAndTheBoundBehindIt) {
    Configure();
    // Any real run drifts beyond both bounds; the larger of |E0| and K0 is the one named.
    struct Case {
        double e0, k0;
        const char* bound;
    };
    // With E0 = 1e-9 and K0 = 0 the bound is |E0|; with K0 = 2e-9 the larger K0 takes over. The
    // second text stops inside its parenthesis because only this part is searched for.
    for (const Case& k : {Case{1e-9, 0, "the bound is |E0| = 1E-9."},
                          Case{1e-9, 2e-9, "the bound is K0 = 2E-9 (|E0| is smaller"}}) {
        // The first round uses the configuration made above. Later rounds find Run disabled by the
        // failure before and need a new one.
        if (!boxes.empty()) {
            boxes.clear();
            Click(c().Button1); // the failure left only a new configuration to do
        }
        State.InitialEnergy = k.e0;
        State.InitialKinetic = k.k0;
        Click(c().Button4);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, NotInEquilibriumMessage);
        const std::string& detail = boxes[0].detail;
        // The run's final energy isn't known beforehand, so the detail is checked piece by piece.
        EXPECT_NE(detail.find("E = "), std::string::npos) << detail;
        EXPECT_NE(detail.find("E0 = 1E-9"), std::string::npos) << detail;
        EXPECT_NE(detail.find("|E - E0| > max(|E0|, K0)"), std::string::npos) << detail;
        EXPECT_NE(detail.find(k.bound), std::string::npos) << detail;
        EXPECT_EQ(ButtonStates(), "1110010001");
    }
}

} // namespace
