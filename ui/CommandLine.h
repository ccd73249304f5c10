#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ui {

// What the command line asks of a run that goes on to start the game. No option changes the
// rules; they only say where things are.
struct StartOptions {
    // Keep the table in the user's data folder instead of the starting folder.
    bool UserScores = false;
    // The windows' display scale, 1 to 4; 0 when the option is not given.
    int Scale = 0;
};

enum class CommandLineAction { Run, ShowHelp, ShowVersion, Fail };

struct CommandLine {
    CommandLineAction Action = CommandLineAction::Run;
    StartOptions Options;
    // Why the command line was refused, one line without the program's name.
    std::string Error;
};

// One option: its name ("--name"), the name of its value in the usage (nullptr when it takes
// none), its help text (lines after the first continue under it), and what it does to the
// command line. Apply returns why the value is refused, or an empty string.
struct OptionRow {
    std::string_view Name;
    const char* Value;
    const char* Help;
    std::string (*Apply)(CommandLine& commandLine, std::string_view value);
};

// The program's options, in the order --help lists them.
std::span<const OptionRow> ProgramOptions();

// Reads the arguments after the program's name. Long options only, "--name" or, for an option
// with a value, "--name VALUE" and "--name=VALUE". The first help or version request wins over
// anything after it; the first fault ends the reading.
CommandLine ParseCommandLine(std::span<const char* const> args,
                             std::span<const OptionRow> options = ProgramOptions());

// The usage text --help prints, one line per option of the table.
std::string UsageText(std::span<const OptionRow> options = ProgramOptions());

// "Tanglepath" and the version.
std::string VersionText();

// Prints what a help, version or refused command line calls for and returns the exit status
// (0, or 2 for a refusal); returns nothing when the game should start.
std::optional<int> ReportCommandLine(const CommandLine& commandLine, std::ostream& out,
                                     std::ostream& errors);

} // namespace ui
