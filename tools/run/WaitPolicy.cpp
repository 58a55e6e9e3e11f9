#include "run/WaitPolicy.h"

#include "engine/Threads.h"

#include <cstdlib>
#include <unistd.h>

void SpinWaitingThreads(const JobOptions& job, char** argv) {
    const bool large = !job.loadState.empty() || job.inputs.ParticleCount >= ThreadsFrom;
    if (job.threads <= 1 || !large || std::getenv("OMP_WAIT_POLICY") != nullptr) {
        return;
    }
    // The thread library reads its settings as the program starts: only a new start sees it.
    if (setenv("OMP_WAIT_POLICY", "active", 1) != 0) {
        return;
    }
    execv("/proc/self/exe", argv);
    unsetenv("OMP_WAIT_POLICY"); // no new start: this one goes on as it is
}
