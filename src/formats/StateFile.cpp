// A state file's text, checked line by line.
#include "formats/StateFile.h"

#include "formats/StateLineWords.h"
#include "formats/UsageError.h"
#include "measure/CharConv.h"
#include "measure/NumberParse.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// A finite real with '.' as decimal separator, whatever the process's locale (a window
// started in a decimal-comma language reads the same files).
bool ReadReal(const std::string& token, double& value) {
    const char* start = token.c_str();
    const char* end = start + token.size();
    // std::from_chars accepts no leading '+', so it is stepped over first.
    if (start != end && *start == '+') {
        ++start;
    }
    const auto [stop, error] = DoubleFromChars(start, end, value);
    // The whole token must be used up, which refuses "1.5x"; the last test refuses "inf" and
    // "nan".
    return error == std::errc() && stop == end && std::isfinite(value);
}

// The input a comment's key names ("# radius 0.9"), or none.
std::optional<double> StateFileInputs::*NumberInput(const std::string& key) {
    const std::pair<const char*, std::optional<double> StateFileInputs::*> inputs[] = {
        {"time", &StateFileInputs::time},
        {"density", &StateFileInputs::density},
        {"radius", &StateFileInputs::radius},
        {"time_step", &StateFileInputs::timeStep},
        {"max_velocity", &StateFileInputs::maxVelocity},
    };
    for (const auto& [name, input] : inputs) {
        if (key == name) {
            return input;
        }
    }
    return nullptr;
}

// "WxH" with whole numbers of at least 1 into the view's size; anything else is left out.
void ReadView(const std::string& text, StateFileInputs& inputs) {
    const std::size_t x = text.find('x');
    const auto w = ParseWholeNumber(text.substr(0, x));
    const auto h = x == std::string::npos ? std::nullopt : ParseWholeNumber(text.substr(x + 1));
    if (w && h && *w > 0 && *h > 0) {
        inputs.viewWidth = *w;
        inputs.viewHeight = *h;
    }
}

// A comment line "# key value" that names an input: stored in `inputs`. A known key whose
// value is no number is a problem (returned), not a missing input.
std::string ReadInputComment(const std::vector<std::string>& tokens, StateFileInputs& inputs) {
    if (tokens.size() != 3 || tokens[0] != "#") {
        return {};
    }
    if (tokens[1] == "view") {
        ReadView(tokens[2], inputs);
        return {};
    }
    const auto input = NumberInput(tokens[1]);
    double value = 0;
    if (input != nullptr && !ReadReal(tokens[2], value)) {
        std::string problem = "'";
        problem += Quoted(tokens[2]);
        problem += "' is not a number";
        if (tokens[2].find(',') != std::string::npos) {
            problem += ": the decimal separator of a state file is '.'";
        }
        return problem;
    }
    // The time reached may be 0; every other input is positive or left out.
    const bool time = input == &StateFileInputs::time;
    if (input != nullptr && (value > 0 || (time && value == 0))) {
        inputs.*input = value;
    }
    return {};
}

// A state file's text line by line, where it lies (a stream over it would copy it: a
// million particles' file is about 110 MB), with the number of the line last read.
class StateLines {
  public:
    StateLines(const std::string& text, const std::string& name, StateFileInputs& inputs)
        : text_(text), name_(name), inputs_(inputs), at_(AfterByteOrderMark(text)) {}

    // The next line that holds anything but a comment, as tokens; false at the end of the
    // text. The comments on the way are read into the inputs.
    bool Next(std::vector<std::string>& tokens) {
        while (GetLine()) {
            ++lineNumber_;
            tokens = Tokens(line_);
            if (!tokens.empty() && tokens[0].rfind('#', 0) == 0) {
                const std::string problem = ReadInputComment(tokens, inputs_);
                if (!problem.empty()) {
                    Refuse(problem);
                }
                continue;
            }
            if (!tokens.empty()) {
                return true;
            }
        }
        return false;
    }

    int LineNumber() const { return lineNumber_; }

    // Throws the problem, naming the file and the line last read (or `line`).
    [[noreturn]] void Refuse(const std::string& problem) const { Refuse(lineNumber_, problem); }
    [[noreturn]] void Refuse(int line, const std::string& problem) const {
        throw UsageError("state file '" + Quoted(name_) + "', line " + std::to_string(line) + ": " +
                         problem);
    }

  private:
    bool GetLine() {
        if (at_ >= text_.size()) {
            return false;
        }
        const std::size_t end = std::min(text_.find('\n', at_), text_.size());
        line_.assign(text_, at_, end - at_);
        at_ = end + 1;
        return true;
    }

    const std::string& text_;
    const std::string& name_;
    StateFileInputs& inputs_;
    std::size_t at_;
    std::string line_;
    int lineNumber_ = 0;
};

// The first line that is not a comment: "N Lx Ly", checked, into `s`.
void ReadHeader(StateLines& lines, StateFileData& s) {
    std::vector<std::string> tokens;
    if (!lines.Next(tokens)) {
        lines.Refuse(1, "the file is empty; expected \"N Lx Ly\"");
    }
    const auto whole = [](const std::string& t) { return ParseWholeNumber(t); };
    if (tokens.size() != 3 || !whole(tokens[0]) || !whole(tokens[1]) || !whole(tokens[2])) {
        lines.Refuse("expected three whole numbers \"N Lx Ly\"");
    }
    s.n = *whole(tokens[0]);
    s.width = *whole(tokens[1]);
    s.height = *whole(tokens[2]);
    if (s.n < 1 || s.n > MaxToolParticles) {
        lines.Refuse("the particle count must be from 1 to " + std::to_string(MaxToolParticles));
    }
    if (s.width < 1 || s.height < 1) {
        lines.Refuse("the box sides must be at least 1");
    }
}

// Particle k's line "x y vx vy [ax ay]", checked, into `s` (its position into the box).
void ReadParticle(StateLines& lines, StateFileData& s, int k, std::vector<std::string>& tokens) {
    if (!lines.Next(tokens)) {
        lines.Refuse("the file ends after " + std::to_string(k - 1) + " of " + std::to_string(s.n) +
                     " particle lines");
    }
    if (tokens.size() != 4 && tokens.size() != 6) {
        lines.Refuse("expected 4 or 6 numbers (x y vx vy [ax ay])");
    }
    s.accelerationsGiven = s.accelerationsGiven && tokens.size() == 6;
    s.lines.push_back(lines.LineNumber());
    double v[6] = {0, 0, 0, 0, 0, 0};
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        if (!ReadReal(tokens[t], v[t])) {
            std::string problem = "'"; // built by appends: GCC 12 warns of "'" + a temporary
            problem += Quoted(tokens[t]);
            problem += "' is not a finite number";
            lines.Refuse(problem);
        }
    }
    s.x[k] = IntoBox(v[0], s.width), s.y[k] = IntoBox(v[1], s.height), s.vx[k] = v[2],
    s.vy[k] = v[3], s.ax[k] = v[4], s.ay[k] = v[5];
}

StateFileData Parse(const std::string& text, const std::string& name) {
    StateFileData s;
    s.name = name;
    StateLines lines(text, name, s.inputs);
    ReadHeader(lines, s);
    for (ParticleArray* a : {&s.x, &s.y, &s.vx, &s.vy, &s.ax, &s.ay}) {
        a->Grow(s.n);
    }
    std::vector<std::string> tokens;
    for (int k = 1; k <= s.n; ++k) {
        ReadParticle(lines, s, k, tokens);
    }
    if (lines.Next(tokens)) {
        lines.Refuse("more particle lines than the " + std::to_string(s.n) + " announced");
    }
    return s;
}

} // namespace

StateFileData ParseStateText(const std::string& text, const std::string& name) {
    return Parse(text, name);
}
