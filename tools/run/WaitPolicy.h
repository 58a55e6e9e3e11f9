#pragma once

#include "run/Options.h"

// Between the passes of a step, the threads of a large system wait a few microseconds for
// one another. Sleeping threads take longer than that to wake (on a virtual machine, much
// longer), so a job that may run on several threads starts again with OMP_WAIT_POLICY=active,
// whose waiting threads spin, unless the user has set OMP_WAIT_POLICY. Returns only when it
// did not start again (nothing to do, or the new start failed).
void SpinWaitingThreads(const JobOptions& job, char** argv);
