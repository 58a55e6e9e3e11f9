/*
 * Answers the class's HTTP calls with JSON, CSV or SVG, keeping its lasting data in the
 * ClassStore. Handle bounds the body and turns exceptions into replies, while Route picks the
 * method and asks for the teacher's token on all but the three calls students use. Creating an
 * activity validates everything first, because later calls parse the stored JSON without checking
 * it again. For an activity with a spread, the store keeps only each student's arrival; AssignTo
 * and ValuesOf work the value out from it whenever it is needed. A new hand-in is stored before it
 * goes to the replay callback, and its verdict is read back from the store.
 */
#include "class/ClassApi.h"

#include "class/ActivityCode.h"
#include "class/ActivityInputs.h"
#include "class/ActivitySpread.h"
#include "class/HandinsCsv.h"
#include "class/QrSvg.h"
#include "class/TeacherToken.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

using nlohmann::json;

namespace {

ApiResponse Reply(int status, const json& body) {
    return {status, "application/json", body.dump()};
}
ApiResponse Error(int status, const std::string& message) {
    return Reply(status, json{{"error", message}});
}

// Splits at slashes and drops empty parts, so "/api//activities/" gives "api" and "activities".
// The min turns "no further slash" into the end of the path, which makes the next step end the
// loop.
std::vector<std::string> Segments(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at < path.size()) {
        const std::size_t next = std::min(path.find('/', at), path.size());
        if (next > at) {
            parts.push_back(path.substr(at, next - at));
        }
        at = next + 1;
    }
    return parts;
}

// A text a person typed: 1 to `most` characters, no control characters.
bool IsName(const json& value, std::size_t most) {
    if (!value.is_string()) {
        return false;
    }
    const auto& text = value.get_ref<const std::string&>();
    // The cast matters where char is signed: without it, the bytes of a non-ASCII UTF-8 letter
    // would be negative, count as below 32 and be refused as control characters.
    return !text.empty() && text.size() <= most &&
           std::none_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
}

bool IsClientId(const json& value) {
    if (!value.is_string()) {
        return false;
    }
    const auto& id = value.get_ref<const std::string&>();
    // std::isalnum is undefined for negative values other than EOF, hence the cast.
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
    });
}

// A student's display name (a slash would make their address, .../students/NAME, two).
bool IsStudent(const json& value) {
    return IsName(value, 60) && value.get_ref<const std::string&>().find('/') == std::string::npos;
}
constexpr const char* StudentProblem =
    "student is missing, longer than 60 characters or holds a slash or control characters";

// The body as a JSON object, or the 400 that says why not.
std::optional<json> ObjectBody(const std::string& body, ApiResponse& refusal) {
    // With exceptions turned off, bad JSON comes back as a discarded value. A throw would reach
    // Handle and become a 500 instead of a 400.
    json parsed = json::parse(body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        refusal = Error(400, "the body is not a JSON object");
        return std::nullopt;
    }
    return parsed;
}

std::string SeedProblem(const json& seed) {
    if (seed == "per-student") {
        return {};
    }
    // The parser stores only whole numbers without a minus sign as unsigned, so 5 passes while -5
    // and 5.0 are refused.
    if (!seed.is_number_unsigned()) {
        return "seed is neither a whole number from 0 nor \"per-student\"";
    }
    return {};
}

// A store that cannot take a change: nothing of the request was kept; the page sends its
// hand-in again later (it keeps it while the answer is 5xx).
ApiResponse StoreRefusal(const StoreError& e) {
    switch (e.kind()) {
    case StoreError::Kind::Full:
        return Error(507, "the server's disk is full: nothing was stored; try again later");
    case StoreError::Kind::ReadOnly:
        return Error(503, "the server cannot write its database now: nothing was stored; "
                          "try again later");
    case StoreError::Kind::Unavailable:
        return Error(503, "the server's disk or database failed: nothing was stored; "
                          "try again later");
    case StoreError::Kind::Other:
        break;
    }
    return Error(500, std::string("the server could not do it: ") + e.what());
}

} // namespace

// An empty `replay` is allowed: HandIn then stores the records and starts nothing.
ClassApi::ClassApi(ClassStore& store, std::string siteAddress, Replay replay)
    : store_(store), siteAddress_(std::move(siteAddress)), replay_(std::move(replay)),
      handinsPerClient_(60), handinsPerStudent_(120), namesPerAddress_(1200) {}

ApiResponse ClassApi::Handle(const ApiRequest& request) {
    if (request.body.size() > MaxBodyBytes) {
        return Error(413, "the body is larger than 1 MB");
    }
    try {
        return Route(request);
    } catch (const StoreError& e) {
        // Placed before the general handler so that a store failure gets the status for its kind.
        // Other standard exceptions, such as a JSON type error, end as a 500.
        return StoreRefusal(e);
    } catch (const std::exception& e) {
        return Error(500, std::string("the server could not do it: ") + e.what());
    }
}

bool ClassApi::IsTeacher(const ApiRequest& request) {
    static constexpr std::string_view Bearer = "Bearer ";
    // The hash is read from the store on each call, so nothing here has to be refreshed when it is
    // replaced. Without a stored hash nobody counts as the teacher.
    const std::optional<std::string> hash = store_.TokenHash();
    return hash && request.authorization.starts_with(Bearer) &&
           TokenMatches(request.authorization.substr(Bearer.size()), *hash);
}

ApiResponse ClassApi::Route(const ApiRequest& request) {
    const std::vector<std::string> s = Segments(request.path);
    const std::string& m = request.method;
    if (s.size() < 2 || s[0] != "api" || s[1] != "activities") {
        return Error(404, "no such address");
    }
    // The calls open to students come first, ahead of the token check. The size is tested before
    // any part is indexed.
    if (s.size() == 3 && m == "GET") {
        return ShowActivity(s[2], request);
    }
    if (s.size() == 4 && s[3] == "handins" && m == "POST") {
        return HandIn(s[2], request);
    }
    if (s.size() == 4 && s[3] == "qr.svg" && m == "GET") {
        return QrCode(s[2]);
    }
    // Everything below needs the token, so a new route for teachers belongs after this line. An
    // unknown address under activities also answers 401, not 404, to a caller without the token.
    if (!IsTeacher(request)) {
        return Error(401, "this call needs the teacher's token");
    }
    if (s.size() == 2) {
        return m == "POST" ? CreateActivity(request)
                           : (m == "GET" ? ListActivities() : Error(405, "not allowed"));
    }
    if (s.size() == 4 && m == "GET" && s[3] == "handins") {
        return ListHandins(s[2]);
    }
    if (s.size() == 4 && m == "GET" && s[3] == "handins.csv") {
        return HandinsCsv(s[2]);
    }
    if (s.size() == 4 && m == "POST" && (s[3] == "close" || s[3] == "open")) {
        return SetOpen(s[2], s[3] == "open");
    }
    // The name is a single part of the path, which is why IsStudent refuses a slash.
    if (s.size() == 5 && m == "DELETE" && s[3] == "students") {
        return DeleteStudent(s[2], s[4]);
    }
    return Error(404, "no such address");
}

json ClassApi::ActivityJson(const Activity& a) const {
    // "per-student" is stored as a bare word, which json::parse would reject; a number is stored
    // as its JSON text.
    json seed = a.seed == "per-student" ? json("per-student") : json::parse(a.seed);
    json shown = {{"code", a.code},
                  {"link", siteAddress_ + "/a/" + a.code},
                  {"title", a.title},
                  {"instructions", a.instructions},
                  {"inputs", json::parse(a.inputs)},
                  {"seed", seed},
                  {"locked", json::parse(a.locked)},
                  {"open", a.open},
                  {"created", a.created}};
    if (!a.spread.empty()) {
        shown["spread"] = json::parse(a.spread);
    }
    return shown;
}

// The store makes the arrival on the first call for a student and returns the same one afterwards,
// so repeated calls give the same value. With a spread present, ValueAt has a result, so it can be
// dereferenced.
void ClassApi::AssignTo(Activity& activity, const std::string& student) {
    if (!activity.spread.empty()) {
        activity.assigned = ValueAt(activity, store_.Assign(activity.code, student))->value;
    }
}

json ClassApi::StudentJson(const Activity& activity, const std::string& student) {
    // Works on a copy, so the caller's activity stays without an assigned value.
    Activity theirs = activity;
    AssignTo(theirs, student);
    json shown = ActivityJson(theirs);
    if (theirs.assigned) {
        const std::string input = shown["spread"]["input"];
        // SpreadProblem refused a spread whose input was already preset or locked, so this
        // overwrites no preset and adds no duplicate lock.
        shown["inputs"][input] = *theirs.assigned;
        shown["locked"].push_back(input);
        shown["assigned"] = {{"input", input}, {"value", *theirs.assigned}};
    }
    return shown;
}

// Only the first problem found is reported, and nothing is stored unless all the checks pass.
ApiResponse ClassApi::CreateActivity(const ApiRequest& request) {
    ApiResponse refusal;
    const std::optional<json> body = ObjectBody(request.body, refusal);
    if (!body) {
        return refusal;
    }
    const json& b = *body;
    const json inputs = b.value("inputs", json::object());
    const json locked = b.value("locked", json::array());
    const json seed = b.value("seed", json("per-student"));
    std::string problem;
    if (!IsName(b.value("title", json()), 200)) {
        problem = "title is missing, longer than 200 characters or holds control characters";
    } else if (b.contains("instructions") && !b["instructions"].is_string()) {
        problem = "instructions is not a text";
    } else if (problem = InputsProblem(inputs); problem.empty()) {
        problem = LockedProblem(locked, inputs);
    }
    if (problem.empty()) {
        problem = SeedProblem(seed);
    }
    // Runs only when nothing is wrong so far: value() throws when instructions is present but not
    // a string, and the chain above has ruled that out.
    if (problem.empty() && b.value("instructions", std::string()).size() > 20000) {
        problem = "instructions are longer than 20000 characters";
    }
    // A spread that is absent and one given as null both mean that the activity has none.
    const json spread = b.value("spread", json());
    if (problem.empty() && !spread.is_null()) {
        // Comes after the checks of inputs and locked, because it searches both for the spread's
        // input.
        problem = SpreadProblem(spread, inputs, locked);
    }
    if (!problem.empty()) {
        return Error(400, problem);
    }
    // The values follow the order of Activity's fields, so a field inserted there must be inserted
    // here. The code is filled in by the loop below. The spread is rebuilt from its two known
    // keys, which drops any others the body held.
    Activity a{"",
               b["title"],
               b.value("instructions", std::string()),
               inputs.dump(),
               seed.is_string() ? "per-student" : seed.dump(),
               locked.dump(),
               true,
               "",
               spread.is_null()
                   ? ""
                   : json{{"input", spread["input"]}, {"values", spread["values"]}}.dump()};
    // AddActivity returns false when the code is taken, so a new one is drawn, up to ten times.
    for (int attempt = 0; attempt < 10; ++attempt) {
        a.code = NewActivityCode();
        if (store_.AddActivity(a)) {
            return Reply(201, json{{"code", a.code}, {"link", siteAddress_ + "/a/" + a.code}});
        }
    }
    return Error(503, "no free activity code was found; try again");
}

ApiResponse ClassApi::ListActivities() {
    json all = json::array();
    for (const Activity& a : store_.Activities()) {
        all.push_back(ActivityJson(a));
    }
    return Reply(200, all);
}

ApiResponse ClassApi::ShowActivity(const std::string& code, const ApiRequest& request) {
    const std::optional<Activity> a = store_.FindActivity(code);
    if (!a) {
        return Error(404, "no activity has this code");
    }
    const auto student = request.query.find("student");
    // Without a name the activity is shown as the teacher made it: no value is assigned and the
    // rate limit is not touched.
    if (student == request.query.end()) {
        return Reply(200, ActivityJson(*a));
    }
    // The name is checked before the rate limit and the store see it, so a malformed one uses up
    // no allowance.
    if (!IsStudent(student->second)) {
        return Error(400, StudentProblem);
    }
    // Each new name costs a row: one address may ask for four classes of 300 a minute.
    if (!namesPerAddress_.Allow(code + '\n' + request.client, std::chrono::steady_clock::now())) {
        return Error(429, "too many names from one address this minute; wait a moment");
    }
    // Although this is a GET, it can write: a student new to a spread gets their arrival here.
    return Reply(200, StudentJson(*a, student->second));
}

ApiResponse ClassApi::QrCode(const std::string& code) {
    // The lookup only keeps a code that does not exist from getting a picture of a dead link.
    if (!store_.FindActivity(code)) {
        return Error(404, "no activity has this code");
    }
    return {200, "image/svg+xml", QrSvg(siteAddress_ + "/a/" + code)};
}

// The checks run from cheap to lasting: activity, body, fields, rate limits, and only then the
// store. A request refused on the way leaves neither an assignment nor a hand-in.
ApiResponse ClassApi::HandIn(const std::string& code, const ApiRequest& request) {
    const std::optional<Activity> a = store_.FindActivity(code);
    if (!a) {
        return Error(404, "no activity has this code");
    }
    if (!a->open) {
        return Error(409, "the activity is closed");
    }
    ApiResponse refusal;
    const std::optional<json> body = ObjectBody(request.body, refusal);
    if (!body) {
        return refusal;
    }
    const json& b = *body;
    if (!IsStudent(b.value("student", json()))) {
        return Error(400, StudentProblem);
    }
    if (!IsClientId(b.value("client_id", json()))) {
        return Error(400, "client_id is missing or not 1 to 64 letters, digits, - or _");
    }
    // A NUL is refused because PostgreSQL, one of the possible stores, cannot keep one in a text
    // column.
    if (!b.contains("record") || !b["record"].is_string() ||
        b["record"].get_ref<const std::string&>().find('\0') != std::string::npos) {
        return Error(400, "record is missing or not the lab record's text");
    }
    const auto now = std::chrono::steady_clock::now();
    const std::string student = b["student"], client = b["client_id"];
    // Keys start with the code, so each activity is counted separately. The newline cannot occur
    // in a checked client id or name, so it separates the parts clearly. When the client's limit
    // refuses, the student's is not asked.
    if (!handinsPerClient_.Allow(code + '\n' + client, now) ||
        !handinsPerStudent_.Allow(code + '\n' + student, now)) {
        return Error(429, "too many hand-ins this minute; wait a moment");
    }
    Activity theirs = *a;
    AssignTo(theirs, student); // a student new to a spread gets their value now
    // The same client_id sent again to this activity returns the earlier id with isNew false, so a
    // page can repeat a hand-in without storing it twice.
    const StoredHandin stored = store_.AddHandin({0, code, student, client, b["record"], {}, ""});
    // Only a new hand-in is replayed, and with `theirs`, so that the replay knows the student's
    // assigned value. Calling an empty std::function would throw.
    if (stored.isNew && replay_) {
        replay_(stored.id, theirs, b["record"]);
    }
    // Stays null until the store has a verdict. A repeated hand-in can find one from its earlier
    // replay, which is how a page learns the result.
    json verdict = json(nullptr);
    if (const std::optional<std::string> known = store_.VerdictOf(stored.id)) {
        verdict = json::parse(*known).value("reproduced", json(nullptr));
    }
    return Reply(stored.isNew ? 201 : 200, json{{"id", stored.id}, {"reproduced", verdict}});
}

ApiResponse ClassApi::ListHandins(const std::string& code) {
    const std::optional<Activity> a = store_.FindActivity(code);
    if (!a) {
        return Error(404, "no activity has this code");
    }
    // Worked out once for the whole list, not again for each hand-in.
    const std::optional<StudentValues> values = ValuesOf(*a);
    json all = json::array();
    for (const Handin& h : store_.Handins(code)) {
        json shown = {{"id", h.id},
                      {"student", h.student},
                      {"time", h.created},
                      {"record", h.record},
                      {"verdict", h.verdict ? json::parse(*h.verdict) : json(nullptr)}};
        // The "assigned" key appears only for an activity with a spread; there, null marks a
        // student without an assignment.
        if (values) {
            const auto value = values->find(h.student);
            shown["assigned"] =
                value == values->end()
                    ? json(nullptr)
                    : json{{"input", json::parse(a->spread)["input"]}, {"value", value->second}};
        }
        all.push_back(std::move(shown));
    }
    return Reply(200, all);
}

ApiResponse ClassApi::HandinsCsv(const std::string& code) {
    const std::optional<Activity> a = store_.FindActivity(code);
    if (!a) {
        return Error(404, "no activity has this code");
    }
    // Takes its values from ValuesOf as ListHandins does, so the table and the JSON agree on them.
    return {200, "text/csv; charset=utf-8", ClassCsv(store_.Handins(code), ValuesOf(*a))};
}

std::optional<StudentValues> ClassApi::ValuesOf(const Activity& activity) {
    if (activity.spread.empty()) {
        return std::nullopt;
    }
    StudentValues values;
    for (const auto& [student, arrival] : store_.Assignments(activity.code)) {
        // Values are derived from the arrival each time, so changing a stored spread's list would
        // change the values of students who already have one.
        values[student] = ValueAt(activity, arrival)->value;
    }
    return values;
}

ApiResponse ClassApi::SetOpen(const std::string& code, bool open) {
    if (!store_.SetOpen(code, open)) {
        return Error(404, "no activity has this code");
    }
    return Reply(200, json{{"code", code}, {"open", open}});
}

ApiResponse ClassApi::DeleteStudent(const std::string& code, const std::string& student) {
    // Without this check an unknown code would not get its 404. For a known activity, a count of 0
    // is an ordinary answer.
    if (!store_.FindActivity(code)) {
        return Error(404, "no activity has this code");
    }
    return Reply(200, json{{"deleted", store_.DeleteStudent(code, student)}});
}
