#pragma once

#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

// ljlab-class started by a test on loopback (any free port): its first line read, then
// stopped by SIGTERM or killed by SIGKILL. `fileSizeLimit` (bytes), when given, is its
// RLIMIT_FSIZE from the start: its writes past that fail as on a full disk. With
// `filePermissionsHold`, root's power to pass over file permissions is dropped, so that a
// read-only folder is read-only to it too.
class ServerProcess {
  public:
    ServerProcess(const std::string& program, const std::vector<std::string>& arguments,
                  long fileSizeLimit = -1, bool filePermissionsHold = false) {
        int out[2];
        if (::pipe(out) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::dup2(out[1], 2);
            ::close(out[0]);
            if (fileSizeLimit >= 0) {
                rlimit limit{};
                ::getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = static_cast<rlim_t>(fileSizeLimit);
                ::setrlimit(RLIMIT_FSIZE, &limit);
                ::signal(SIGXFSZ, SIG_IGN);
            }
            if (filePermissionsHold) {
                DropFileOverride();
            }
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& a : arguments) {
                argv.push_back(const_cast<char*>(a.c_str()));
            }
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        output_ = ::fdopen(out[0], "r");
        line_ = ReadLine();
    }
    ~ServerProcess() {
        Stop(SIGKILL);
        if (output_ != nullptr) {
            std::fclose(output_);
        }
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Drops CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH and CAP_FOWNER from this process's bounding
    // set, so that the program it runs next never has them, even as root.
    static void DropFileOverride() {
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
            ::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
        }
    }

    pid_t Pid() const { return pid_; }
    // The first line it printed ("teacher: http://...", or its error).
    const std::string& FirstLine() const { return line_; }
    // Reads the line that names the address it listens on when its links name another (a
    // proxy's); Address() gives that one from then on.
    void ReadServingLine() {
        const std::string line = ReadLine();
        const std::size_t start = line.find("http://");
        served_ = line.substr(start == std::string::npos ? line.size() : start);
        served_ = served_.substr(0, served_.find(' '));
    }
    // The address it serves, from the teacher's line.
    std::string Address() const {
        if (!served_.empty()) {
            return served_;
        }
        const std::size_t start = line_.find("http://");
        const std::size_t end = line_.find("/teacher");
        return start == std::string::npos || end == std::string::npos
                   ? std::string()
                   : line_.substr(start, end - start);
    }
    std::string ReadLine() {
        std::string line;
        for (int c = 0; output_ != nullptr && (c = std::fgetc(output_)) != EOF && c != '\n';) {
            line += static_cast<char>(c);
        }
        return line;
    }
    // Sends `signal`, waits, and gives the exit status (-1 if it was already gone).
    int Stop(int signal = SIGTERM) {
        if (pid_ <= 0) {
            return -1;
        }
        ::kill(pid_, signal);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }
    // Waits for it to end by itself.
    int Wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

  private:
    pid_t pid_ = -1;
    FILE* output_ = nullptr;
    std::string line_;
    std::string served_;
};
