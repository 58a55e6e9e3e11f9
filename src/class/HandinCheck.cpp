/*
 * Turns a stored activity into the limits a record is held to, replays the record under them and
 * writes the outcome as JSON text. CheckHandin builds the limits before the record is read, so
 * activity JSON that does not parse, or a spread without its assigned value, ends in an exception
 * and not in a verdict.
 */
#include "class/HandinCheck.h"

#include "class/HandinReplay.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

using nlohmann::json;

ActivityLimits LimitsOf(const Activity& activity) {
    ActivityLimits limits;
    // The server's own bound on a run is the activity's range, and a hand-in's work is at most
    // about 10 s of one core.
    limits.maxStepsPerRun = 1e6;
    limits.maxSweepPoints = 1000;
    limits.maxParticleSteps = 1e9;
    const json inputs = json::parse(activity.inputs);
    for (const json& name : json::parse(activity.locked)) {
        // The at() throws when a locked name has no entry in the inputs, so a lock is not dropped
        // unnoticed.
        limits.locked[name.get<std::string>()] = inputs.at(name.get<std::string>()).get<double>();
    }
    if (!activity.spread.empty()) {
        if (!activity.assigned) {
            throw std::invalid_argument("a hand-in to a spread is checked at its student's value");
        }
        const std::string input = json::parse(activity.spread).at("input");
        limits.assigned[input] = *activity.assigned;
    }
    // A seed for the class is a JSON number in text, so "42" sets 42; "per-student" leaves the
    // limit's seed as it was constructed.
    if (activity.seed != "per-student") {
        limits.seed = json::parse(activity.seed).get<std::uint64_t>();
    }
    return limits;
}

std::string CheckHandin(const Activity& activity, const std::string& record) {
    const HandinVerdict verdict = ReplayHandinCsv(record, LimitsOf(activity));
    json rows = json::array();
    for (const RowVerdict& row : verdict.rows) {
        rows.push_back({{"verdict", VerdictWord(row.verdict)}, {"reason", row.reason}});
    }
    return json{{"reproduced", verdict.verdict == Verdict::Reproduced},
                {"verdict", VerdictWord(verdict.verdict)},
                {"reason", verdict.reason},
                {"rows", rows}}
        .dump();
}
