#include "LabFixture.h"

#include "engine/ArithmeticFault.h"

namespace {

// What a student may type or do, the command that meets it, and what must come of it:
// exactly one box of the right kind, no timer left running, and a window that still
// configures and runs with the defaults afterwards.
class FaultPath : public LabTest {
  protected:
    enum class Action { Configure, Run, Movie, Sweep };

    // "Initial Configuration" once it is enabled (through "Instruction" where needed).
    void ConfigureAnew() {
        for (int k = 0; k < 2 && !c().Button1->Enabled(); ++k) {
            Click(c().Button10);
        }
        Click(c().Button1);
    }

    void Do(Action action) {
        ConfigureAnew();
        if (action == Action::Configure) {
            return;
        }
        ASSERT_TRUE(boxes.empty()) << boxes[0].text;
        if (action == Action::Run) {
            Click(c().Button4);
        } else if (action == Action::Movie) {
            Click(c().Button7);
            TickMovie([] { return false; }, 20);
        } else {
            Click(c().Button5);
            TickSweep(1000, 20);
        }
        TickOnce(); // a tick that should not come
    }

    void RestoreDefaults() {
        const std::pair<FakeField*, const char*> defaults[] = {
            {c().Edit1, "0.05"}, {c().Edit2, "50"}, {c().Edit14, "0.9"}, {c().Edit13, "0.002"},
            {c().Edit4, "10"},   {c().Edit11, "5"}, {c().Edit3, "500"}};
        for (const auto& [field, text] : defaults) {
            if (field->Text() != text) {
                Type(field, text);
            }
        }
    }

    void ExpectUsable() {
        boxes.clear();
        onBox = nullptr;
        RestoreDefaults();
        ConfigureAnew();
        Click(c().Button4);
        EXPECT_TRUE(boxes.empty()) << boxes[0].text;
        EXPECT_EQ(c().Edit12->Text(), "0.02");
        EXPECT_FALSE(Commands().Busy());
    }

    void Expect(bool isError, const std::string& containing) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].isError, isError) << boxes[0].text;
        EXPECT_NE(boxes[0].text.find(containing), std::string::npos) << boxes[0].text;
        EXPECT_FALSE(c().Timer1->Active());
        EXPECT_FALSE(c().Timer2->Active());
        EXPECT_FALSE(Commands().Busy());
    }
};

TEST_F(FaultPath, TypedValuesOutOfReach) {
    struct Case {
        FakeField* View::*field;
        const char* text;
        Action action;
        bool isError;
        const char* says;
    };
    const Case cases[] = {
        {&View::Edit1, "1e6", Action::Configure, true, DivisionByZeroText},
        {&View::Edit1, "1e308", Action::Configure, true, DivisionByZeroText},
        {&View::Edit1, "1e-20", Action::Configure, true, InvalidOperationText},
        {&View::Edit1, "1e309", Action::Configure, false, "All the inputs must be positive"},
        {&View::Edit1, "1e-400", Action::Configure, false, "All the inputs must be positive"},
        {&View::Edit2, "1", Action::Configure, true, DivisionByZeroText},
        {&View::Edit2, "4294967296", Action::Configure, false, "must be positive"},
        {&View::Edit11, "1e300", Action::Configure, true, OverflowText},
        {&View::Edit13, "1e300", Action::Run, true, OverflowText},
        {&View::Edit13, "1e300", Action::Movie, true, OverflowText},
        {&View::Edit13, "1e300", Action::Sweep, true, OverflowText},
        // Particles flung far beyond the box: their pixels do not fit in an integer.
        {&View::Edit11, "1e150", Action::Run, true, InvalidOperationText},
        {&View::Edit11, "1e150", Action::Sweep, true, InvalidOperationText},
        {&View::Edit4, "4294967296", Action::Run, false, "positive Integer!"},
        {&View::Edit4, "4294967296", Action::Movie, false, "positive Integer!"},
        {&View::Edit3, "4294967296", Action::Sweep, false, "positive integer!"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.text) + " in " + (c().*k.field)->Caption());
        boxes.clear();
        Type(c().*k.field, k.text);
        Do(k.action);
        Expect(k.isError, k.says);
        ExpectUsable();
    }
}

// The face cannot read its particle picture any more while the movie runs: one error box,
// the movie stopped, and the lab usable once the picture is back.
TEST_F(FaultPath, PictureUnreadableWhileTheMovieRuns) {
    Do(Action::Movie);
    ASSERT_TRUE(boxes.empty());
    c().image1->pictureProblem = "cannot read the particle picture ball.bmp";
    TickMovie([] { return false; }, 20);
    TickOnce();
    Expect(true, "ball.bmp");
    c().image1->pictureProblem.clear();
    ExpectUsable();
}

// A system that blows up in the movie's first frame: the error box, and behind it the
// particles of the configuration, as they were drawn a moment before.
TEST_F(FaultPath, BlownUpMovieKeepsTheLastPictureBehindTheBox) {
    Type(c().Edit1, "0.8");
    Type(c().Edit13, "0.05");
    Type(c().Edit4, "100");
    ConfigureAnew();
    ASSERT_TRUE(c().image1->drawn);
    const std::vector<ViewPixel> before = c().image1->pixels;
    Click(c().Button7);
    TickMovie([] { return false; }, 20);
    Expect(true, InvalidOperationText);
    EXPECT_TRUE(c().image1->drawn);
    EXPECT_EQ(c().image1->pixels.size(), before.size());
    EXPECT_TRUE(std::equal(
        before.begin(), before.end(), c().image1->pixels.begin(),
        [](const ViewPixel& a, const ViewPixel& b) { return a.x == b.x && a.y == b.y; }));
    ExpectUsable();
}

} // namespace
