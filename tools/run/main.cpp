// ljlab-run: the window's simulation from the command line (see --help).
#include "engine/ArithmeticFault.h"
#include "formats/FileWait.h"
#include "formats/OutputFile.h"
#include "run/Interrupt.h"
#include "run/Job.h"
#include "run/WaitPolicy.h"

#include <cstdio>
#include <exception>

// Parses the options, runs the job and returns its result as the exit status, while an exception
// caught on the way becomes a message on stderr and a status chosen by its type.
int main(int argc, char** argv) {
    try {
        const std::optional<JobOptions> options = ParseOptions(argc, argv);
        if (!options) {
            return ExitDone; // help or version was printed
        }
        // May replace the process, so main runs again from the top; OMP_WAIT_POLICY is set by
        // then, and this call returns at once.
        SpinWaitingThreads(*options, argv);
        InstallInterruptHandlers();
        return RunJob(*options, stdout, stderr);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "ljlab-run: %s\n", error.what());
        return ExitUsage;
    } catch (const ArithmeticFault& fault) {
        std::fprintf(stderr, "ljlab-run: %s\n", fault.what());
        return ExitArithmeticFault;
    } catch (const FileWaitInterrupted& error) {
        std::fprintf(stderr, "ljlab-run: %s (%s)\n", error.what(), SignalName(InterruptSignal()));
        // Follows the shell convention for a signal: SIGINT, number 2, gives 130.
        return 128 + InterruptSignal();
    } catch (const OutputFileError& error) {
        std::fprintf(stderr, "ljlab-run: %s\n", error.what());
        return ExitOutputFile;
    } catch (const std::exception& error) {
        // Handlers are tried in order, so this general one has to stay last.
        std::fprintf(stderr, "ljlab-run: %s\n", error.what());
        return ExitOutputFile;
    }
}
