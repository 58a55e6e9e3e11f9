/*
 * Tests the Initial Configuration command by typing into fake fields, clicking buttons and then
 * reading the shared `State`, the message boxes, the picture and the button states. Refused input
 * must leave everything as it was, while a failure later in the command may leave a new
 * configuration behind. `boxes` collects messages across clicks, so an unchanged size after a
 * second click means that click raised none.
 */
#include "LabFixture.h"

#include "engine/ArithmeticFault.h"

namespace {

// The same text answers malformed, zero, negative and out-of-range input; a count above the
// capacity has a different one.
const std::string AllPositive =
    "Invalid Input! Please Input again! All the inputs must be positive!";

class ConfigurationCommand : public LabTest {
  protected:
    // True where a particle is drawn with its top-left corner at (x, y).
    bool PictureAt(int x, int y) { return c().image1->DrawnAt(x, y); }
};

TEST_F(ConfigurationCommand, DefaultsBuildTheBoxDrawAndEnableTheRunCommands) {
    Click(c().Button10);
    // The points here and the movie total below are planted so that the zeros expected later prove
    // a reset rather than an untouched start.
    c().Series2->AddXY(1, 1);
    c().Series3->AddXY(1, 1);
    State.MovieStepTotal = 30;
    Click(c().Button1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(State.ParticleCount, 50);
    EXPECT_EQ(State.Density, 0.05);
    EXPECT_EQ(State.ParticleRadius, 0.9);
    EXPECT_EQ(State.MaxVelocity, 5);
    EXPECT_EQ(State.TimeStep, 0.002);
    // Compared with the same product, because the literal 0.000004 need not be the identical
    // double.
    EXPECT_EQ(State.TimeStepSquared, 0.002 * 0.002);
    EXPECT_EQ(State.RowCount, 5);
    // The sides are whole numbers, so the box only approximates the density typed: 50 / (43 * 23)
    // is about 0.0506, while `State.Density` keeps 0.05.
    EXPECT_EQ(State.BoxWidth, 43);
    EXPECT_EQ(State.BoxHeight, 23);
    EXPECT_EQ(State.ViewWidth, 592);
    EXPECT_EQ(State.ViewHeight, 316);
    EXPECT_EQ(State.MovieStepTotal, 0);
    EXPECT_TRUE(PictureAt(14, 31));
    EXPECT_TRUE(PictureAt(44, 94));
    EXPECT_TRUE(PictureAt(547, 284));
    EXPECT_EQ(c().Series2->Count() + c().Series3->Count(), 0);
    EXPECT_EQ(ButtonStates(), "0111111111");
}

TEST_F(ConfigurationCommand, InvalidInputChangesNothing) {
    // Each case spoils one field. A count must be a whole number with nothing after it, so "50.0"
    // and "12 " are refused. 1e-400 is too small for a double and 1e309 too large.
    const std::pair<FakeField * View::*, const char*> cases[] = {
        {&View::Edit1, "abc"},    {&View::Edit2, "50.0"},   {&View::Edit2, ""},
        {&View::Edit11, "-1"},    {&View::Edit13, "0"},     {&View::Edit1, "0"},
        {&View::Edit14, "0"},     {&View::Edit2, "0"},      {&View::Edit2, "12 "},
        {&View::Edit1, "1e-400"}, {&View::Edit13, "1e309"},
    };
    Configure();
    // A copy, so that all the cases are measured against the same starting configuration.
    const SimulationState configured = State;
    for (const auto& [field, text] : cases) {
        Click(c().Button2);
        Click(c().Button10); // hide the memo again (it stays enabled either way)
        Click(c().Button10);
        State.MovieStepTotal = 40;
        const std::string original = (c().*field)->Text();
        Type(c().*field, text);
        // Taken after typing, since a change event can run handlers of its own; the comparison
        // below then covers the click alone.
        const std::string buttons = ButtonStates();
        boxes.clear();
        Click(c().Button1);
        ASSERT_EQ(boxes.size(), 1u) << text;
        EXPECT_FALSE(boxes[0].isError);
        EXPECT_EQ(boxes[0].text, AllPositive) << text;
        EXPECT_EQ(State.ParticleCount, configured.ParticleCount) << text;
        EXPECT_EQ(State.Density, configured.Density) << text;
        EXPECT_EQ(State.X, configured.X) << text;
        EXPECT_EQ(State.MovieStepTotal, 40) << text;
        EXPECT_EQ(ButtonStates(), buttons) << text;
        // Puts the good text back, so that the next case has a single bad field.
        Type(c().*field, original);
    }
}

// Tries both sides of the limit: 251 is refused before anything is stored, and 250 is accepted.
TEST_F(ConfigurationCommand, CountsAboveCapacityHaveTheirOwnMessage) {
    Click(c().Button10);
    Type(c().Edit2, "251");
    Click(c().Button1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "Invalid Input! Please Input again! The number of particles must not exceed 250!");
    EXPECT_EQ(State.ParticleCount, 0);
    Type(c().Edit2, "250");
    Click(c().Button1);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(State.ParticleCount, 250);
}

// Unlike refused input, this fault comes after `State` has changed: the row count of 0 and the 6 x
// 3 box are already stored, but nothing has been drawn.
TEST_F(ConfigurationCommand, OneParticleIsADivisionByZeroAfterTheGeometry) {
    Click(c().Button10);
    Type(c().Edit2, "1");
    Click(c().Button1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].isError);
    EXPECT_EQ(boxes[0].text, DivisionByZeroText);
    EXPECT_EQ(State.RowCount, 0);
    EXPECT_EQ(State.BoxWidth, 6);
    EXPECT_EQ(State.BoxHeight, 3);
    EXPECT_TRUE(ViewIsWhite());
    EXPECT_EQ(ButtonStates(), "1110000001");
    Type(c().Edit2, "50"); // the window stays usable
    Click(c().Button1);
    EXPECT_EQ(ButtonStates(), "0111111111");
}

// 1e6 is a valid positive number and passes the input check, so the failure arrives as an error
// box instead of the invalid input message.
TEST_F(ConfigurationCommand, HugeDensityIsReportedAndTheWindowStaysUsable) {
    Click(c().Button10);
    Type(c().Edit1, "1e6");
    Click(c().Button1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].isError);
    EXPECT_EQ(ButtonStates(), "1110000001");
    Type(c().Edit1, "0.05");
    Click(c().Button1);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(ButtonStates(), "0111111111");
}

TEST_F(ConfigurationCommand, MissingPictureEndsTheCommandAfterTheConfiguration) {
    c().image1->pictureProblem = "cannot read the particle picture ball.bmp";
    Click(c().Button10);
    c().Series2->AddXY(1, 1);
    Click(c().Button1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].isError);
    EXPECT_TRUE(boxes[0].text.find("ball.bmp") != std::string::npos);
    EXPECT_EQ(State.BoxWidth, 43); // the configuration was built
    EXPECT_NE(State.X[1], 0);
    EXPECT_TRUE(ViewIsWhite());
    // The planted point survives because the charts are cleared only after a successful drawing.
    EXPECT_EQ(c().Series2->Count(), 1);
    EXPECT_EQ(ButtonStates(), "1110000001");
}

TEST_F(ConfigurationCommand, SecondConfigurationDrawsOverTheFirst) {
    Configure();
    Click(c().Button10);   // hides the memo
    Click(c().Button10);   // shows it again and re-enables Initial Configuration
    c().Edit2->text = "2"; // no change event, so no Clear: the first drawing stays
    Click(c().Button1);
    EXPECT_TRUE(PictureAt(14, 31));   // particle 1 of the 50
    // Box positions are scaled to the 592 x 316 view: 5 * 592 / 8 = 370 and 2 * 316 / 4 = 158.
    EXPECT_TRUE(PictureAt(370, 158)); // particle 2 of the 2, at (5, 2) in an 8 x 4 box
}

// The comma must work both ways, in the inputs read and in the results written. Only the density
// is typed wrongly at first, so the detail has to name that field.
TEST_F(ConfigurationCommand, DecimalCommaFaceReadsItsOwnSeparator) {
    SetDecimalSeparator(',');
    Type(c().Edit14, "0,9");
    Type(c().Edit13, "0,002");
    // A text with the full stop is refused, and the detail says why.
    Type(c().Edit1, "0.05");
    Click(c().Button10);
    Click(c().Button1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, AllPositive);
    EXPECT_EQ(boxes[0].detail,
              "Density: '0.05': in this language setting the decimal separator is ','");
    Type(c().Edit1, "0,05");
    Click(c().Button1);
    EXPECT_EQ(boxes.size(), 1u);
    // "0,05" must give exactly the same double as 0.05.
    EXPECT_EQ(State.Density, 0.05);
    EXPECT_EQ(State.ParticleRadius, 0.9);
    EXPECT_EQ(State.TimeStep, 0.002);
    // The results are written with it too.
    Click(c().Button4);
    EXPECT_EQ(c().Edit12->Text(), "0,02");
}

} // namespace
