// One test body on both faces without a toolkit: the test face and the browser's face (built
// natively here) run the same scenarios through the same handlers, so that a change of the
// rules shows in both without a browser.
#include "../control/LabFixture.h"

#include "control/InvalidInputMessages.h"
#include "web/WebFace.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// What a scenario does to a face and reads of it, by the controls' design names.
class LabDriver {
  public:
    virtual ~LabDriver() = default;
    virtual void Click(const std::string& button) = 0;
    virtual void Type(const std::string& field, const std::string& text) = 0;
    // One tick of the timer, when it is on; false when it is off.
    virtual bool Tick(const std::string& timer) = 0;
    // Load State… of the file at `path`, which messages call `name`.
    virtual void LoadState(const std::string& path, const std::string& name) = 0;
    // The Measurements window's Equilibrate with its two fields' texts.
    virtual void Equilibrate(const std::string& temperature, const std::string& steps) = 0;
    // The boxes shown since the last call, closed.
    virtual std::vector<std::string> TakeBoxes() = 0;
    virtual const Controls& Handles() const = 0;
    virtual const SimulationState& System() const = 0;

    std::string Text(const std::string& field) const { return Handles().FieldNamed(field)->Text(); }
    bool Enabled(const std::string& button) const {
        return Handles().ButtonNamed(button)->Enabled();
    }
};

class WebFaceDriver : public LabDriver {
  public:
    WebFaceDriver() : face_('.', [] {}) {
        face_.Simulation().Random.Seed(1);
        face_.Start();
        Take();
    }
    void Click(const std::string& button) override {
        face_.Click(button);
        Take();
    }
    void Type(const std::string& field, const std::string& text) override {
        face_.Type(field, text);
        Take();
    }
    bool Tick(const std::string& timer) override {
        const bool on =
            (timer == "Timer1" ? face_.Handles().Timer1 : face_.Handles().Timer2)->Active();
        face_.Tick(timer);
        Take();
        return on;
    }
    void LoadState(const std::string& path, const std::string& name) override {
        face_.Commands().LoadState(path, name);
        Take();
    }
    void Equilibrate(const std::string& temperature, const std::string& steps) override {
        face_.Equilibrate(temperature, steps);
        Take();
    }
    std::vector<std::string> TakeBoxes() override {
        for (std::size_t k = 0; k < boxes_.size(); ++k) {
            face_.BoxClosed();
        }
        return std::exchange(boxes_, {});
    }
    const Controls& Handles() const override { return face_.Handles(); }
    const SimulationState& System() const override { return face_.Simulation(); }

  private:
    // The journal the page would apply: the boxes it would show are noted.
    void Take() {
        for (const auto& change : nlohmann::json::parse(face_.TakeJournal())) {
            if (change.at("t") == "box") {
                boxes_.push_back(change.at("text").get<std::string>());
            }
        }
    }
    WebFace face_;
    std::vector<std::string> boxes_;
};

enum class FaceKind { Test, Web };

class BothFaces : public LabTest, public ::testing::WithParamInterface<FaceKind> {
  protected:
    void SetUp() override {
        LabTest::SetUp();
        if (GetParam() == FaceKind::Web) {
            lab_ = std::make_unique<WebFaceDriver>();
            return;
        }
        lab_ = std::make_unique<TestFaceDriver>(*this);
    }
    LabDriver& lab() { return *lab_; }
    // The nine outputs, in the order of the results.
    std::vector<std::string> Outputs() {
        std::vector<std::string> texts;
        for (const char* name : {"Edit12", "Edit5", "Edit6", "Edit7", "Edit8", "Edit9", "Edit10",
                                 "Edit15", "Edit16"}) {
            texts.push_back(lab().Text(name));
        }
        return texts;
    }

  private:
    // The test face of the fixture itself, through its own helpers.
    class TestFaceDriver : public LabDriver {
      public:
        explicit TestFaceDriver(BothFaces& lab) : lab_(lab) {}
        void Click(const std::string& button) override {
            lab_.LabTest::Click(lab_.c().ButtonNamed(button));
        }
        void Type(const std::string& field, const std::string& text) override {
            lab_.LabTest::Type(lab_.c().FieldNamed(field), text);
        }
        bool Tick(const std::string& timer) override {
            const bool movie = timer == "Timer1";
            const bool on = (movie ? lab_.c().Timer1 : lab_.c().Timer2)->active;
            if (on) {
                lab_.LabTest::Tick(movie ? ControlId::Timer1 : ControlId::Timer2);
            }
            return on;
        }
        void LoadState(const std::string& path, const std::string& name) override {
            lab_.Commands().LoadState(path, name);
        }
        void Equilibrate(const std::string& temperature, const std::string& steps) override {
            lab_.Commands().Equilibrate(temperature, steps);
        }
        std::vector<std::string> TakeBoxes() override {
            std::vector<std::string> texts;
            for (const FakeForm::Box& b : lab_.boxes) {
                texts.push_back(b.text);
            }
            lab_.boxes.clear();
            return texts;
        }
        const Controls& Handles() const override { return lab_.Handles(); }
        const SimulationState& System() const override { return lab_.State; }

      private:
        BothFaces& lab_;
    };

    std::unique_ptr<LabDriver> lab_;
};

// What each scenario showed, by face, to compare the faces at the end.
std::vector<std::string> Seen[2];

TEST_P(BothFaces, ConfigureAndRunShowTheResults) {
    lab().Click("Button10");
    EXPECT_FALSE(lab().Enabled("Button4"));
    lab().Click("Button1");
    EXPECT_FALSE(lab().Enabled("Button1"));
    EXPECT_TRUE(lab().Enabled("Button4"));
    lab().Click("Button4");
    EXPECT_TRUE(lab().TakeBoxes().empty());
    EXPECT_EQ(lab().Text("Edit12"), "0.02"); // ten steps of 0.002
    for (const std::string& text : Outputs()) {
        EXPECT_FALSE(text.empty() || text == " ");
    }
    const std::vector<std::string> outputs = Outputs();
    Seen[static_cast<int>(GetParam())].insert(Seen[static_cast<int>(GetParam())].end(),
                                              outputs.begin(), outputs.end());
}

TEST_P(BothFaces, ABadInputIsRefusedWithTheWindowsMessage) {
    lab().Click("Button10");
    lab().Type("Edit1", "0,05");
    lab().Click("Button1");
    EXPECT_EQ(lab().TakeBoxes(), std::vector<std::string>{AllInputsPositiveMessage});
    EXPECT_TRUE(lab().Enabled("Button1")); // nothing was configured
    lab().Type("Edit1", "0.05");
    lab().Type("Edit4", "0");
    lab().Click("Button1");
    lab().Click("Button4");
    EXPECT_EQ(lab().TakeBoxes(), std::vector<std::string>{RunStepsPositiveMessage});
}

TEST_P(BothFaces, AnEquilibrationIsRefusedThenRunsAndTheRunAfterItShows) {
    lab().Equilibrate("1", "100");
    const std::vector<std::string> refused = lab().TakeBoxes();
    ASSERT_EQ(refused.size(), 1u);
    lab().Click("Button10");
    lab().Click("Button1");
    lab().Equilibrate("0.5", "300");
    EXPECT_TRUE(lab().TakeBoxes().empty());
    EXPECT_TRUE(lab().Enabled("Button4"));
    lab().Click("Button4");
    const std::vector<std::string> outputs = Outputs();
    std::vector<std::string>& seen = Seen[static_cast<int>(GetParam())];
    seen.insert(seen.end(), refused.begin(), refused.end());
    seen.insert(seen.end(), outputs.begin(), outputs.end());
}

TEST_P(BothFaces, AMovieAndASweepAdvanceByTicksAndStop) {
    lab().Click("Button10");
    lab().Click("Button1");
    lab().Click("Button7");
    for (int k = 0; k < 5; ++k) {
        ASSERT_TRUE(lab().Tick("Timer1"));
    }
    lab().Click("Button8");
    EXPECT_FALSE(lab().Tick("Timer1"));
    EXPECT_EQ(lab().System().MovieStepTotal, 50);
    lab().Type("Edit3", "50");
    lab().Click("Button5");
    while (lab().Handles().Series1->Count() < 3 && lab().Tick("Timer2")) {
    }
    lab().Click("Button9");
    EXPECT_EQ(lab().Handles().Series1->Count(), 3);
    EXPECT_TRUE(lab().TakeBoxes().empty());
    Seen[static_cast<int>(GetParam())].push_back(lab().Text("Edit5"));
}

// The page's worker loads a copy of the chosen file from a folder of its own: the box names
// the file the student chose, not the copy.
TEST_P(BothFaces, ARefusedStateFileIsNamedAsTheStudentChoseIt) {
    std::filesystem::create_directory(PathOf("uploads"));
    const std::string copy = PathOf("uploads/nan.state");
    std::ofstream(copy, std::ios::binary) << "2 10 10\n1 1 0 0\nnan 5 0 0\n";
    lab().Click("Button10");
    lab().Click("Button1");
    lab().LoadState(copy, "nan.state");
    const std::vector<std::string> boxes = lab().TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("state file 'nan.state', line 3: ", 0), 0u) << boxes[0];
    EXPECT_EQ(boxes[0].find("uploads"), std::string::npos) << boxes[0];
    EXPECT_TRUE(lab().Enabled("Button4")); // the configured system stays
    Seen[static_cast<int>(GetParam())].push_back(boxes[0]);
}

INSTANTIATE_TEST_SUITE_P(Faces, BothFaces, ::testing::Values(FaceKind::Test, FaceKind::Web),
                         [](const auto& info) {
                             return info.param == FaceKind::Test ? "TestFace" : "WebFace";
                         });

// After the scenarios on both faces (in one process): the faces showed the same texts.
class FacesAlike : public ::testing::Environment {
  public:
    void TearDown() override {
        if (!Seen[0].empty() && !Seen[1].empty()) {
            EXPECT_EQ(Seen[0], Seen[1]) << "the test face and the web face showed different texts";
        }
    }
};
const auto* const facesAlike = ::testing::AddGlobalTestEnvironment(new FacesAlike);

} // namespace
