// ljlab-class: a class on one link. `serve` serves the browser edition and the class's API
// from a data folder; `token` prints the teacher's token.
#include "ClassServer.h"
#include "DataFolder.h"
#include "ListenAddress.h"
#include "class/HandinCheck.h"
#include "class/ReplayPool.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include <csignal>
#include <iostream>
#include <pthread.h>
#include <stdexcept>
#include <thread>

#ifndef LJLAB_DEFAULT_SITE
#define LJLAB_DEFAULT_SITE "site"
#endif

namespace {

struct ServeOptions {
    std::string data = "ljlab-class-data";
    std::string listen = "127.0.0.1:8090";
    std::string site = LJLAB_DEFAULT_SITE;
    std::string database;  // empty: SQLite in the data folder
    std::string publicUrl; // empty: http://HOST:PORT as bound
};

// The address the links name: the one given (a proxy's, https://...) without its last slash.
std::string SiteAddress(const std::string& publicUrl, const std::string& bound) {
    if (publicUrl.empty()) {
        return bound;
    }
    if (!publicUrl.starts_with("http://") && !publicUrl.starts_with("https://")) {
        throw std::runtime_error("--public-url " + publicUrl +
                                 " is not an http:// or https:// "
                                 "address");
    }
    return publicUrl.ends_with('/') ? publicUrl.substr(0, publicUrl.size() - 1) : publicUrl;
}

// SIGINT and SIGTERM stop the server from a thread of its own, after the answers under way.
std::thread StopOnSignal(ClassServer& server) {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return std::thread([&server, signals] {
        int received = 0;
        sigwait(&signals, &received);
        server.Stop();
    });
}

int Serve(const ServeOptions& o) {
    // A limit on file sizes makes a write fail (EFBIG), answered as a full disk, not the end.
    std::signal(SIGXFSZ, SIG_IGN);
    const ListenAddress at = ParseListenAddress(o.listen);
    DataFolder data = OpenDataFolder(o.data, o.database);
    const SiteFiles site(o.site);
    // The replays on a few cores beside the requests; those a stop left unchecked, first.
    const std::size_t cores = std::max(1U, std::thread::hardware_concurrency() / 2);
    ReplayPool replays(*data.store, CheckHandin, std::min<std::size_t>(cores, 4));
    replays.AddUnchecked();
    ClassApi api(*data.store, "",
                 [&replays](std::int64_t id, const Activity& activity, const std::string& record) {
                     replays.Add(id, activity, record);
                 });
    ClassServer server(api, site);
    const int port = server.Bind(at.host, at.port);
    if (port < 0) {
        std::cerr << "ljlab-class: cannot listen on " << o.listen << "\n";
        return 1;
    }
    const std::string address =
        SiteAddress(o.publicUrl, "http://" + at.host + ":" + std::to_string(port));
    api.SetSiteAddress(address);
    std::cout << "teacher: " << address << "/teacher#" << data.token << "\n";
    if (!o.publicUrl.empty()) {
        std::cout << "ljlab-class: serving http://" << at.host << ":" << port << " for " << address
                  << "\n";
    }
    if (!IsLoopback(at.host)) {
        std::cout << "ljlab-class: listening on " << at.host << ":" << port
                  << ": anyone who can reach this machine there can open the students' pages\n";
    }
    std::cout.flush();
    std::thread stopper = StopOnSignal(server);
    std::thread warming([&server] { server.WarmSite(); });
    server.Listen();
    warming.join();
    stopper.join();
    return 0;
}

int Run(int argc, char** argv) {
    CLI::App app{"ljlab-class: a class on one link (activities, hand-ins, checked results)"};
    app.require_subcommand(1);
    ServeOptions serve;
    CLI::App* serving = app.add_subcommand("serve", "serve the page and the class's API");
    serving->add_option("--data", serve.data, "the data folder (database, teacher's token)");
    serving->add_option("--listen", serve.listen, "HOST:PORT (loopback unless asked; port 0: any)");
    serving->add_option("--site", serve.site, "the browser edition's folder");
    serving->add_option("--database", serve.database,
                        "postgresql://user@host:port/name (default: SQLite in the data folder)");
    serving->add_option("--public-url", serve.publicUrl,
                        "the address students reach, as a proxy in front serves it "
                        "(https://class.example.org); the links and QR codes name it");
    std::string tokenData = serve.data;
    CLI::App* token = app.add_subcommand("token", "print the teacher's token");
    token->add_option("--data", tokenData, "the data folder");
    CLI11_PARSE(app, argc, argv);
    if (*token) {
        std::cout << ReadTeacherToken(tokenData) << "\n";
        return 0;
    }
    return Serve(serve);
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "ljlab-class: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "ljlab-class: an unknown failure\n";
    }
    return 1;
}
