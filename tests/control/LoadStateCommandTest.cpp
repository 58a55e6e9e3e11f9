/*
 * Checks that a system saved as text and loaded again runs on exactly as it would have without the
 * break, and that a refused file leaves the state and the buttons alone. The tests write small
 * state files into the test's folder, load them through the Exporter's file question or straight
 * through Commands().LoadState, and read the outcome from State and the recorded boxes. Loads and
 * runs overwrite State, so whatever is compared later is copied first.
 */
#include "LabFixture.h"

#include "formats/StateText.h"
#include "measure/Results.h"

#include <filesystem>
#include <fstream>

namespace {

class LoadStateCommand : public LabTest {
  protected:
    void RunSteps(const char* steps) {
        Type(c().Edit4, steps);
        Click(c().Button4);
    }
    // Writes `text` to the file `name` in the test's folder and gives its path.
    std::string WriteFile(const char* name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is used; binary mode keeps each line end a bare newline.
        std::ofstream(PathOf(name), std::ios::binary) << text;
        return PathOf(name);
    }
};

TEST_F(LoadStateCommand, ContinuesAsTheSavedSystemWould) {
    Type(c().Edit2, "80");
    Type(c().Edit1, "0.4");
    Configure();
    RunSteps("40");
    // Saved between the two runs, so the direct 60 steps and the loaded ones set out from the same
    // moment.
    const std::string file = WriteFile("system.state", StateFileText(State, "test"));
    RunSteps("60");
    const RunResults direct = Commands().LastResults();
    const ParticleArray x = State.X, vy = State.VY;

    Click(c().Button2); // a different system in between
    // 30 particles here, so the 80 expected in Edit2 below can only come from the file.
    Type(c().Edit2, "30");
    Configure();
    form().openAnswer = file;
    Exporter().LoadState();
    ASSERT_TRUE(boxes.empty()) << boxes[0].text;
    EXPECT_EQ(ButtonStates(), "0111111111");
    EXPECT_EQ(c().Edit2->Text(), "80");
    EXPECT_EQ(c().Edit1->Text(), "0.4");
    EXPECT_FALSE(ViewIsWhite());
    EXPECT_EQ(c().Series2->Count(), 0);
    EXPECT_EQ(State.MovieStepTotal, 0);
    EXPECT_EQ(Commands().Record().Rows().back().kind, RecordKind::Configuration);
    RunSteps("60");
    const RunResults loaded = Commands().LastResults();
    const std::array<double, 9> a = ResultValues(direct), b = ResultValues(loaded);
    // Exact equality, no tolerance: a digit lost in the saved text would soon drive the two runs
    // apart.
    for (std::size_t k = 0; k < 9; ++k) {
        EXPECT_EQ(a[k], b[k]) << "result " << k;
    }
    EXPECT_EQ(direct.Mechanical.Pressure, loaded.Mechanical.Pressure);
    for (int k = 1; k <= 80; ++k) {
        ASSERT_EQ(State.X[k], x[k]) << k;
        ASSERT_EQ(State.VY[k], vy[k]) << k;
    }
}

TEST_F(LoadStateCommand, RefusesWhatTheWindowCannotTakeAndChangesNothing) {
    Configure();
    RunSteps("10");
    const std::string before = StateFileText(State, "test");
    const std::string buttons = ButtonStates();
    std::string many = "251 40 40\n";
    for (int k = 0; k < 251; ++k) {
        // Puts the particles on distinct half-integer places, 40 to a row: k = 250 gives "10.5 6.5
        // 0 0", inside the 40 by 40 box.
        many += std::to_string(k % 40) + ".5 " + std::to_string(k / 40) + ".5 0 0\n";
    }
    WriteFile("many.state", "# radius 0.9\n# time_step 0.002\n# max_velocity 5\n" + many);
    WriteFile("bare.state", "2 10 10\n1 1 0 0\n5 5 0 0\n");
    WriteFile("junk.state", "not a state file\n");
    // A directory exists and on Linux can even be opened for reading, so it needs a case apart
    // from the missing file.
    std::filesystem::create_directory(PathOf("folder.state"));
    const std::pair<const char*, const char*> cases[] = {
        {"many.state", "holds 251 particles; this window takes at most 250"},
        {"bare.state", "gives no positive '# radius' line"},
        {"junk.state", "line 1"},
        {"folder.state", "is a directory"},
        {"missing.state", "cannot be opened"},
    };
    for (const auto& [file, problem] : cases) {
        boxes.clear();
        Commands().LoadState(PathOf(file));
        ASSERT_EQ(boxes.size(), 1u) << file;
        EXPECT_TRUE(boxes[0].isError);
        EXPECT_NE(boxes[0].text.find(problem), std::string::npos) << boxes[0].text;
        EXPECT_EQ(StateFileText(State, "test"), before) << file;
        EXPECT_EQ(ButtonStates(), buttons) << file;
    }
    // A question answered with nothing loads nothing.
    boxes.clear();
    form().openAnswer.clear();
    Exporter().LoadState();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(StateFileText(State, "test"), before);
}

// The page loads a copy of the student's file under a path of its own: every refusal names
// the file by the name given, quoted as names are, and never the copy's path.
TEST_F(LoadStateCommand, ARefusalNamesTheFileByTheNameGiven) {
    const std::string window = "# radius 0.9\n# time_step 0.002\n# max_velocity 5\n";
    std::filesystem::create_directory(PathOf("uploads"));
    const std::string copy = WriteFile("uploads/copy.state", "");
    // 45 characters, five more than the 40 a message shows before its dots.
    const std::string longName(45, 'n');
    const struct {
        std::string text, name, message;
    } cases[] = {
        {"2 10 10\n1 1 0 0\nnan 5 0 0\n", "nan.state", "state file 'nan.state', line 3: "},
        {"2 10 10\n1 1 0 0\n5 5 0 0\n", "bare.state", "state file 'bare.state' gives no"},
        {window + "2 10 10\n1 1 0 0\n11 1 0 0\n", "my 'twin' file.state",
         "state file 'my 'twin' file.state', lines 5 and 6"},
        {"x\n", longName, "state file '" + longName.substr(0, 40) + "...', line 1: "},
    };
    for (const auto& c : cases) {
        boxes.clear();
        std::ofstream(copy, std::ios::binary) << c.text;
        Commands().LoadState(copy, c.name);
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        // rfind from position 0 can match only at the start, so this asks whether the text begins
        // with the message.
        EXPECT_EQ(boxes[0].text.rfind(c.message, 0), 0u) << boxes[0].text;
        EXPECT_EQ(boxes[0].text.find("uploads"), std::string::npos) << boxes[0].text;
    }
    boxes.clear();
    Commands().LoadState(PathOf("uploads/gone.state"), "gone.state");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.rfind("state file 'gone.state' cannot be opened", 0), 0u)
        << boxes[0].text;
}

} // namespace
