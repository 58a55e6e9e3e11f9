#pragma once

#include "PostgresServer.h"
#include "class/PostgresStore.h"
#include "class/SqliteStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

// A test's store of either kind: SQLite in a folder of its own, or a fresh database of the
// tests' PostgreSQL. `Prepare` in SetUp (it skips, or under CI fails, where PostgreSQL is
// missing), then `Open` as often as a restart needs.
class StoreKind {
  public:
    void Prepare(const std::string& kind) {
        kind_ = kind;
        folder_ = std::filesystem::temp_directory_path() /
                  ("ljlab-store-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        if (kind_ != "postgresql") {
            return;
        }
        PostgresServer* server = PostgresServer::Shared();
        if (server == nullptr) {
            if (std::getenv("LJLAB_CI") != nullptr) {
                FAIL() << "PostgreSQL is not installed (Debian's postgresql)";
            }
            GTEST_SKIP() << "PostgreSQL is not installed";
        }
        address_ = server->NewDatabase();
    }
    ~StoreKind() { std::filesystem::remove_all(folder_); }
    std::unique_ptr<ClassStore> Open() const {
        if (kind_ == "postgresql") {
            return std::make_unique<PostgresStore>(address_);
        }
        return std::make_unique<SqliteStore>((folder_ / "class.sqlite").string());
    }

  private:
    std::string kind_;
    std::filesystem::path folder_;
    std::string address_;
};
