#pragma once
// Runs the program for a parsed command line; returns the process exit code.

#include "app/CommandLine.h"

namespace app {

int RunApp(const Options& options);

}  // namespace app
