#pragma once

#include "SiteCache.h"
#include "SiteFiles.h"
#include "class/ClassApi.h"

#include <memory>
#include <string>

namespace httplib {
class Server;
}

// The class's HTTP face: the API under /api/, the browser edition's files (the students'
// page at /a/CODE) compressed once each, each answer with a content security policy that
// allows nothing from elsewhere.
class ClassServer {
  public:
    ClassServer(ClassApi& api, const SiteFiles& site);
    ~ClassServer();
    ClassServer(const ClassServer&) = delete;
    ClassServer& operator=(const ClassServer&) = delete;

    // Binds `host` and `port` (0: any free one); the port bound, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop (from another thread).
    void Listen();
    void Stop();
    // Reads and compresses every site file ahead of its first request (from a thread of its
    // own beside Listen: a request for a file under way waits for it).
    void WarmSite();

  private:
    ClassApi& api_;
    const SiteFiles& site_;
    SiteCache cache_;
    std::unique_ptr<httplib::Server> http_;
};
