/*
 * Turns the path of the running executable and the PATH variable into an advice line with a
 * command to copy. The candidates are tried in order, build tree script, PATH entry, then full
 * path, and the first match wins.
 */
#include "window/NoDisplayAdvice.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Two folder names for one folder (symlinks and trailing slashes aside).
bool SameFolder(const fs::path& a, const fs::path& b) {
    std::error_code error;
    // With the error argument, a folder that cannot be examined counts as different instead of
    // throwing. The empty checks cover a bare program name and blank PATH entries.
    return !a.empty() && !b.empty() && fs::equivalent(a, b, error);
}

} // namespace

std::string VirtualDisplayCommand(const std::string& programPath, const std::string& pathVariable,
                                  const std::string& buildBinDir, const std::string& sourceDir) {
    const fs::path program(programPath);
    const fs::path folder = program.parent_path();
    const fs::path script = fs::path(sourceDir) / "scripts" / "run.sh";
    std::error_code error;
    if (SameFolder(folder, buildBinDir) && fs::exists(script, error)) {
        return "xvfb-run -a bash " + script.string();
    }
    std::istringstream entries(pathVariable);
    for (std::string entry; std::getline(entries, entry, ':');) {
        if (SameFolder(folder, entry)) {
            return "xvfb-run -a " + program.filename().string();
        }
    }
    return "xvfb-run -a " + (programPath.empty() ? std::string("ljlab") : programPath);
}

std::string NoDisplayMessage() {
    std::error_code error;
    // If the link cannot be read, the path is empty, no folder matches, and the command falls back
    // to plain `ljlab`.
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    const char* path = std::getenv("PATH");
    return "ljlab: no display found (DISPLAY is not set); on a machine without a screen run it "
           "under a virtual one: " +
           VirtualDisplayCommand(self.string(), path ? path : "", LJLAB_BUILD_BIN_DIR,
                                 LJLAB_SOURCE_DIR) +
           " (Debian packages xvfb xauth)\n";
}
