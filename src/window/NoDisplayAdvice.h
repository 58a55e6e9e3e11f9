#pragma once

#include <string>

// The command that starts the window on a virtual display, fitting how this program was
// started: the source tree's script for the program in the build tree, `xvfb-run -a ljlab`
// when the program's folder is on the PATH (installed), else the program's full path.
std::string VirtualDisplayCommand(const std::string& programPath, const std::string& pathVariable,
                                  const std::string& buildBinDir, const std::string& sourceDir);

// The message printed when there is no display, with the command above for this process.
std::string NoDisplayMessage();
