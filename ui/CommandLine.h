#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>

namespace ui {

// What the command line asks of a run that goes on to start the game. No option changes the
// rules; they only say where things are.
struct StartOptions {
    // Keep the table in the user's data folder instead of the starting folder.
    bool UserScores = false;
};

enum class CommandLineAction { Run, ShowHelp, ShowVersion, Fail };

struct CommandLine {
    CommandLineAction Action = CommandLineAction::Run;
    StartOptions Options;
    // Why the command line was refused, one line without the program's name.
    std::string Error;
};

// Reads the arguments after the program's name. Long options only, "--name" or, for an option
// with a value, "--name VALUE" and "--name=VALUE". The first help or version request wins over
// anything after it; the first fault ends the reading.
CommandLine ParseCommandLine(std::span<const char* const> args);

// The usage text --help prints, one line per option from the option table.
std::string UsageText();

// "Tanglepath" and the version.
std::string VersionText();

// Prints what a help, version or refused command line calls for and returns the exit status
// (0, or 2 for a refusal); returns nothing when the game should start.
std::optional<int> ReportCommandLine(const CommandLine& commandLine, std::ostream& out,
                                     std::ostream& errors);

} // namespace ui
