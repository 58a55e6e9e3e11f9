#pragma once

#include <pqxx/pqxx>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

// Debian's PostgreSQL started by the tests in a folder of their own (initdb, pg_ctl), reached
// only through a socket in that folder; run as user postgres when the tests run as root.
class PostgresServer {
  public:
    // The one server of this test program, started on first use; null where PostgreSQL is not
    // installed.
    static PostgresServer* Shared() {
        static const std::unique_ptr<PostgresServer> server = Start();
        return server.get();
    }
    ~PostgresServer() {
        Run(Bin("pg_ctl") + " -D " + data_ + " -m immediate stop >/dev/null");
        std::filesystem::remove_all(folder_);
    }
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // A fresh, empty database's address.
    std::string NewDatabase() {
        const std::string name = "class_test_" + std::to_string(++databases_);
        pqxx::connection admin(Address("postgres"));
        pqxx::nontransaction(admin).exec("CREATE DATABASE " + name);
        return Address(name);
    }
    std::string Address(const std::string& database) const {
        return "postgresql://postgres@/" + database + "?host=" + folder_ + "&port=" + Port();
    }

  private:
    explicit PostgresServer(std::string folder, std::string bin)
        : folder_(std::move(folder)), data_(folder_ + "/data"), bin_(std::move(bin)) {}

    static std::unique_ptr<PostgresServer> Start() {
        std::string bin;
        for (const auto& version : std::filesystem::directory_iterator("/usr/lib/postgresql")) {
            bin = (version.path() / "bin").string();
        }
        if (bin.empty() || !std::filesystem::exists(bin + "/initdb")) {
            return nullptr;
        }
        const std::string folder = std::filesystem::temp_directory_path().string() + "/ljlab-pg-" +
                                   std::to_string(::getpid());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::unique_ptr<PostgresServer> server(new PostgresServer(folder, bin));
        if (::geteuid() == 0) {
            server->Run("chown postgres " + folder);
        }
        const bool started = server->Run(server->Bin("initdb") + " -D " + server->data_ +
                                         " -A trust -U postgres --no-sync >/dev/null") &&
                             server->Run(server->Bin("pg_ctl") + " -D " + server->data_ + " -l " +
                                         folder + "/log -w -o \"-c listen_addresses='' -k " +
                                         folder + " -p " + Port() + " -F\" start >/dev/null");
        return started ? std::move(server) : nullptr;
    }
    // A command as the user that runs the server.
    std::string Bin(const std::string& program) const {
        return (::geteuid() == 0 ? "runuser -u postgres -- " : "") + bin_ + "/" + program;
    }
    static bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }
    // The socket's number: its own for each test program (the socket lies in its folder).
    static std::string Port() { return std::to_string(20000 + ::getpid() % 40000); }

    std::string folder_;
    std::string data_;
    std::string bin_;
    int databases_ = 0;
};
