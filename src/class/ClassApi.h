#pragma once

#include "class/ClassStore.h"
#include "class/HandinsCsv.h"
#include "class/RateLimit.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

// A request as the API sees it, whatever serves HTTP: the method, the path (decoded), the
// Authorization header, the body, who sent it and the address's query (decoded).
struct ApiRequest {
    std::string method;
    std::string path;
    std::string authorization;
    std::string body;
    std::string client; // the peer's address
    std::map<std::string, std::string> query{};
};
struct ApiResponse {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
};

// The largest body the API reads.
inline constexpr std::size_t MaxBodyBytes = 1 << 20;

// The class's JSON API over its store: activities a teacher makes (calls with the teacher's
// token), the hand-ins students send to an activity's code, and the teacher's tables of them.
// A new hand-in is passed to `replay`, which gives its verdict later; to an activity with a
// spread, with the student's own value (`assigned`).
class ClassApi {
  public:
    using Replay = std::function<void(std::int64_t id, const Activity&, const std::string& record)>;
    ClassApi(ClassStore& store, std::string siteAddress, Replay replay = {});

    ApiResponse Handle(const ApiRequest& request);
    // Where the students' links point (known once the server has bound its port).
    void SetSiteAddress(std::string address) { siteAddress_ = std::move(address); }

  private:
    ApiResponse Route(const ApiRequest& request);
    ApiResponse CreateActivity(const ApiRequest& request);
    ApiResponse ListActivities();
    ApiResponse ShowActivity(const std::string& code, const ApiRequest& request);
    ApiResponse QrCode(const std::string& code);
    ApiResponse HandIn(const std::string& code, const ApiRequest& request);
    ApiResponse ListHandins(const std::string& code);
    ApiResponse HandinsCsv(const std::string& code);
    ApiResponse SetOpen(const std::string& code, bool open);
    ApiResponse DeleteStudent(const std::string& code, const std::string& student);
    bool IsTeacher(const ApiRequest& request);
    nlohmann::json ActivityJson(const Activity& activity) const;
    // The activity as one student sees it: their own value of a spread put in its inputs and
    // locked, and said as "assigned" (assigned now if they have none yet).
    nlohmann::json StudentJson(const Activity& activity, const std::string& student);
    // The student's own value of the activity's spread set in `activity` (none: no spread).
    void AssignTo(Activity& activity, const std::string& student);
    // Each assigned student's own value of the activity's spread (none: no spread).
    std::optional<StudentValues> ValuesOf(const Activity& activity);

    ClassStore& store_;
    std::string siteAddress_;
    Replay replay_;
    RateLimit handinsPerClient_;
    RateLimit handinsPerStudent_;
    RateLimit namesPerAddress_; // ?student= asks, which may assign a spread's value
};
