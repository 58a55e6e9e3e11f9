#pragma once

#include "class/ClassStore.h"
#include "class/RateLimit.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <string>

// A request as the API sees it, whatever serves HTTP: the method, the path (decoded), the
// Authorization header, the body and who sent it.
struct ApiRequest {
    std::string method;
    std::string path;
    std::string authorization;
    std::string body;
    std::string client; // the peer's address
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
// A new hand-in is passed to `replay`, which gives its verdict later.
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
    ApiResponse ShowActivity(const std::string& code);
    ApiResponse QrCode(const std::string& code);
    ApiResponse HandIn(const std::string& code, const ApiRequest& request);
    ApiResponse ListHandins(const std::string& code);
    ApiResponse HandinsCsv(const std::string& code);
    ApiResponse SetOpen(const std::string& code, bool open);
    ApiResponse DeleteStudent(const std::string& code, const std::string& student);
    bool IsTeacher(const ApiRequest& request);
    nlohmann::json ActivityJson(const Activity& activity) const;

    ClassStore& store_;
    std::string siteAddress_;
    Replay replay_;
    RateLimit handinsPerClient_;
    RateLimit handinsPerStudent_;
};
