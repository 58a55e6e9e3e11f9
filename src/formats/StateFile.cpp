#include "formats/StateFile.h"

#include "engine/ArithmeticFault.h"
#include "engine/ForcePass.h"
#include "engine/InitialConfiguration.h"
#include "engine/NeighbourList.h"
#include "engine/SimulationState.h"
#include "formats/FileWait.h"
#include "formats/UsageError.h"
#include "measure/CharConv.h"
#include "measure/FullPrecision.h"
#include "measure/NumberParse.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> Tokens(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;) {
        tokens.push_back(token);
    }
    return tokens;
}

// A finite real with '.' as decimal separator, whatever the process's locale (a window
// started in a decimal-comma language reads the same files).
bool ReadReal(const std::string& token, double& value) {
    const char* start = token.c_str();
    const char* end = start + token.size();
    if (start != end && *start == '+') {
        ++start;
    }
    const auto [stop, error] = DoubleFromChars(start, end, value);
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

// A UTF-8 byte-order mark, which some editors put at the start of a text file.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

std::size_t AfterByteOrderMark(std::string_view text) {
    return text.substr(0, ByteOrderMark.size()) == ByteOrderMark ? ByteOrderMark.size() : 0;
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

namespace {

// A coordinate as the periodic box sees it: in [0, side), a side's length counting as 0.
double Periodic(double x, double side) {
    const double inside = IntoBox(x, side);
    return inside == side ? 0.0 : inside;
}

// The first two particles (the lower first) at one point of the periodic box, or {0, 0}.
std::pair<int, int> CoincidentPair(const ParticleArray& X, const ParticleArray& Y, int n, int width,
                                   int height) {
    struct Point {
        double x, y;
        int k;
    };
    std::vector<Point> points(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) {
        points[static_cast<std::size_t>(k - 1)] = {Periodic(X[k], width), Periodic(Y[k], height),
                                                   k};
    }
    std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) {
        return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.k < b.k;
    });
    for (std::size_t k = 1; k < points.size(); ++k) {
        const Point &a = points[k - 1], &b = points[k];
        if (a.x == b.x && a.y == b.y) {
            return {a.k, b.k};
        }
    }
    return {0, 0};
}

// Two particles at one point of the periodic box (their pair force divides by zero): refused,
// naming the lines.
void RefuseCoincident(const StateFileData& loaded) {
    const auto [a, b] = CoincidentPair(loaded.x, loaded.y, loaded.n, loaded.width, loaded.height);
    if (a == 0) {
        return;
    }
    const auto line = [&](int particle) {
        return particle <= static_cast<int>(loaded.lines.size())
                   ? std::to_string(loaded.lines[static_cast<std::size_t>(particle - 1)])
                   : std::to_string(particle);
    };
    throw UsageError("state file '" + Quoted(loaded.name) + "', lines " + line(a) + " and " +
                     line(b) + ": two particles at the same position");
}

} // namespace

void ApplyState(SimulationState& s, const StateFileData& loaded) {
    RefuseCoincident(loaded);
    // Energies first: a fault here leaves the state untouched.
    Real kinetic = 0;
    for (int k = 1; k <= loaded.n; ++k) {
        kinetic += 0.5 * (loaded.vx[k] * loaded.vx[k] + loaded.vy[k] * loaded.vy[k]);
    }
    const Real potential =
        ConfigurationPotential(loaded.x, loaded.y, loaded.n, loaded.width, loaded.height,
                               s.Neighbours, s.ParticleRadius, s.Threads);
    if (!std::isfinite(kinetic + potential)) {
        ThrowOverflow();
    }
    s.ParticleCount = loaded.n;
    s.BoxWidth = loaded.width;
    s.BoxHeight = loaded.height;
    s.RowCount = 0; // no lattice
    s.X = loaded.x, s.Y = loaded.y, s.VX = loaded.vx, s.VY = loaded.vy;
    s.AX = loaded.ax, s.AY = loaded.ay;
    GrowParticleArrays(s, loaded.n);
    if (!loaded.accelerationsGiven) {
        // The accelerations of the positions, as a force pass gives them (a radius of 0
        // exchanges no pair); its pressure terms are zeroed below.
        Real potentialSum = 0;
        ComputeAccelerations(s, s.ParticleCount, 0.0, potentialSum);
    }
    s.Time = loaded.inputs.time.value_or(0);
    ZeroRunSums(s);
    s.InitialKinetic = kinetic;
    s.InitialPotential = potential;
    s.InitialEnergy = s.InitialKinetic + s.InitialPotential;
}

void LoadStateText(SimulationState& s, const std::string& text, const std::string& name) {
    ApplyState(s, Parse(text, name));
}

namespace {

// The bytes of a file opened without waiting, read in blocks; a FIFO, pipe or terminal is
// waited on before each block (FileWait), where a signal can end the wait.
class ByteSource {
  public:
    ByteSource(int fd, bool waits, const std::string& interrupted)
        : fd_(fd), waits_(waits), interrupted_(interrupted) {}
    ~ByteSource() { ::close(fd_); }
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;

    // The next byte, or EOF at the end (or on an error, which Error() then tells).
    int Next() {
        if (at_ == size_ && !Fill()) {
            return EOF;
        }
        return static_cast<unsigned char>(buffer_[at_++]);
    }
    int Error() const { return error_; }

  private:
    bool Fill() {
        while (error_ == 0) {
            if (waits_ && !WaitForFile(fd_, POLLIN, interrupted_.c_str())) {
                error_ = errno;
                break;
            }
            const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
            if (n > 0) {
                at_ = 0;
                size_ = static_cast<std::size_t>(n);
                return true;
            }
            if (n == 0) {
                break;
            }
            if (errno != EINTR && errno != EAGAIN) {
                error_ = errno;
            }
        }
        return false;
    }

    int fd_;
    bool waits_;
    const std::string& interrupted_;
    std::vector<char> buffer_ = std::vector<char>(1 << 16);
    std::size_t at_ = 0, size_ = 0;
    int error_ = 0;
};

// Throws a problem of the file at `path`, after `what` ("--load-state: ").
struct FileRefusal {
    const std::string& what;
    const std::string& path;
    [[noreturn]] void operator()(const std::string& problem) const {
        throw UsageError(what + "'" + Quoted(path) + "' " + problem);
    }
};

// The file opened for reading without waiting (a FIFO with no writer yet would block the
// open itself, where no signal could end it), `info` its status; a directory is refused.
int OpenStateFile(const std::string& path, struct stat& info, const FileRefusal& refuse) {
    if (::stat(path.c_str(), &info) != 0) {
        refuse(std::string("cannot be opened: ") + std::strerror(errno));
    }
    if (S_ISDIR(info.st_mode)) {
        refuse("is a directory, not a state file");
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        const int error = errno;
        if (fd >= 0) {
            ::close(fd);
        }
        refuse(std::string("cannot be opened: ") + std::strerror(error));
    }
    return fd;
}

// Whether `line` (the `number`-th) is the header "N Lx Ly"; if so, and its count is one a
// file may hold, `maxLines` becomes enough lines for that many particles.
bool LimitToHeader(const std::string& line, int number, int& maxLines) {
    const std::size_t start = number == 1 ? AfterByteOrderMark(line) : 0;
    const std::vector<std::string> tokens = Tokens(line.substr(start));
    if (tokens.empty() || tokens[0].rfind('#', 0) == 0) {
        return false;
    }
    const auto n = ParseWholeNumber(tokens[0]);
    if (n && *n >= 1 && *n < MaxToolParticles) {
        maxLines = number + *n + 2 * MaxStateExtraLines;
    }
    return true;
}

// The file's text, read line by line within the longest line and the most lines a state
// file may have (`size` the regular file's, or 0).
std::string BoundedText(ByteSource& file, long long size, const FileRefusal& refuse) {
    // Enough lines for the largest file: a header, every particle, comments and blanks;
    // once the header has announced its count, enough for that many particles.
    int maxLines = 1 + MaxToolParticles + 2 * MaxStateExtraLines;
    bool announced = false;
    std::string text, line;
    // Room for the whole file at once: growing by doubling would hold up to three times its
    // size for a moment.
    if (size > 0) {
        const long long most = static_cast<long long>(maxLines) * MaxStateLineLength;
        text.reserve(static_cast<std::size_t>(std::min<long long>(size, most)) + 1);
    }
    int lines = 0;
    for (int c = file.Next(); c != EOF; c = file.Next()) {
        if (c != '\n') {
            if (line.size() == MaxStateLineLength) {
                refuse("line " + std::to_string(lines + 1) + " is longer than " +
                       std::to_string(MaxStateLineLength) + " characters: not a state file");
            }
            line += static_cast<char>(c);
            continue;
        }
        if (++lines > maxLines) {
            refuse("has more than " + std::to_string(maxLines) + " lines: not a state file");
        }
        announced = announced || LimitToHeader(line, lines, maxLines);
        text += line;
        text += '\n';
        line.clear();
    }
    if (file.Error() != 0) {
        refuse(std::string("cannot be read: ") + std::strerror(file.Error()));
    }
    text += line;
    return text;
}

} // namespace

StateFileData ReadStateFile(const std::string& path, const std::string& what) {
    const FileRefusal refuse{what, path};
    struct stat info {};
    const int fd = OpenStateFile(path, info, refuse);
    const std::string interrupted =
        what + "'" + Quoted(path) + "' was not read: interrupted while waiting for its writer";
    ByteSource file(fd, !S_ISREG(info.st_mode), interrupted);
    const long long size = S_ISREG(info.st_mode) ? static_cast<long long>(info.st_size) : 0;
    return Parse(BoundedText(file, size, refuse), path);
}

namespace {

// The first number of the particles that is not finite, named (empty when all are).
std::string NonFiniteProblem(const SimulationState& s) {
    const ParticleArray* values[] = {&s.X, &s.Y, &s.VX, &s.VY, &s.AX, &s.AY};
    const char* names[] = {"x", "y", "vx", "vy", "ax", "ay"};
    for (int k = 1; k <= s.ParticleCount; ++k) {
        for (int v = 0; v < 6; ++v) {
            if (!std::isfinite((*values[v])[k])) {
                return "particle " + std::to_string(k) + "'s " + names[v] + " is " +
                       FullPrecision((*values[v])[k]) + ": a state file holds finite numbers only";
            }
        }
    }
    return {};
}

} // namespace

std::string UnloadableStateProblem(const SimulationState& s) {
    if (std::string problem = NonFiniteProblem(s); !problem.empty()) {
        return problem;
    }
    const int n = s.ParticleCount;
    // The positions a reader gets, checked as ApplyState checks them.
    ParticleArray x, y;
    x.Grow(n);
    y.Grow(n);
    Real kinetic = 0;
    for (int k = 1; k <= n; ++k) {
        x[k] = IntoBox(s.X[k], s.BoxWidth);
        y[k] = IntoBox(s.Y[k], s.BoxHeight);
        kinetic += 0.5 * (s.VX[k] * s.VX[k] + s.VY[k] * s.VY[k]);
    }
    const auto [a, b] = CoincidentPair(x, y, n, s.BoxWidth, s.BoxHeight);
    if (a != 0) {
        return "particles " + std::to_string(a) + " and " + std::to_string(b) +
               " lie at one point of the periodic box (whole box lengths apart), and a state "
               "file of two particles at one position does not load";
    }
    NeighbourList list;
    Real potential = 0;
    try {
        potential = ConfigurationPotential(x, y, n, s.BoxWidth, s.BoxHeight, list, s.ParticleRadius,
                                           s.Threads);
    } catch (const ArithmeticFault& fault) {
        return std::string("the energy of its positions ends in \"") + fault.what() +
               "\", as loading the file would";
    }
    if (!std::isfinite(kinetic + potential)) {
        return "the energy of the particles (kinetic " + FullPrecision(kinetic) + ", potential " +
               FullPrecision(potential) +
               ") is beyond the doubles, and a state file of them does "
               "not load";
    }
    return {};
}
