/*
 * Hands the process's arguments to the command line and returns its exit code.
 */
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    app::CommandLine commandLine(app::CommandLine::ProcessContext());
    return commandLine.Run(argc, argv);
}
