/*
 * Sends a child's stdout and stderr to files in a fresh temporary folder, waits for it to end,
 * then reads both files back and deletes the folder.
 */
#include "support/ProgramRun.h"

#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "support/ChildProcess.h"
#include "support/TextLines.h"

namespace fs = std::filesystem;

ProgramRun RunToEnd(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                    std::chrono::milliseconds timeout) {
    std::string folder = (fs::temp_directory_path() / "tandrel-run-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        throw std::runtime_error("cannot create a temporary directory");
    }
    const fs::path output = fs::path(folder) / "stdout";
    const fs::path errors = fs::path(folder) / "stderr";
    ProgramRun run;
    {
        // The inner scope destroys the child before its files are read, so a program that
        // outlasted the time-out is no longer writing to them.
        ChildProcess program(arguments, {environment, output.string(), errors.string()});
        run.status = program.WaitForExit(timeout);
    }
    run.output = ReadWholeFile(output);
    run.errors = ReadWholeFile(errors);
    fs::remove_all(folder);
    return run;
}
