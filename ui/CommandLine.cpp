/*
 * Reads the program's arguments against a table of option rows and prints the help, version or
 * error text they lead to. ParseCommandLine finds a row by name, works out its value and lets the
 * row's Apply function change the CommandLine being built. A fault goes through Refuse, which
 * starts a fresh result and makes the message printable. ReportCommandLine then turns the result
 * into output and an exit status, or into nothing when the game should start.
 */
#include "ui/CommandLine.h"

#include "ui/DisplayScale.h"
#include "ui/Target.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string_view>

#ifndef TANGLEPATH_VERSION
#error "the build defines TANGLEPATH_VERSION"
#endif

namespace ui {

namespace {

constexpr const char* kProgramName = "tanglepath";

// A new option is one more row here, and a paragraph in the manual page.
const std::array kOptions = {
    OptionRow{"--user-scores", nullptr, kUserScoresHelp,
              [](CommandLine& commandLine, std::string_view) {
                  commandLine.Options.UserScores = true;
                  return std::string();
              }},
    OptionRow{"--scale", "N",
              "show every pixel as an N x N block, N from 1 to 4 (by default\n"
              "$TANGLEPATH_SCALE, else what the desktop asks for)",
              [](CommandLine& commandLine, std::string_view value) {
                  const std::optional<int> scale = ParseScale(value);
                  if (!scale) {
                      return "the scale must be a whole number from 1 to 4, not '" +
                             std::string(value) + "'";
                  }
                  // A repeated --scale overwrites the earlier one. ParseScale never yields 0, so 0
                  // keeps its meaning of "not given".
                  commandLine.Options.Scale = *scale;
                  return std::string();
              }},
    OptionRow{"--help", nullptr, "show this help and exit",
              [](CommandLine& commandLine, std::string_view) {
                  commandLine.Action = CommandLineAction::ShowHelp;
                  return std::string();
              }},
    OptionRow{"--version", nullptr, "show the version and exit",
              [](CommandLine& commandLine, std::string_view) {
                  commandLine.Action = CommandLineAction::ShowVersion;
                  return std::string();
              }},
};

// Names must match exactly; abbreviations are not accepted. The result points into the caller's
// table, so that table must outlive it.
const OptionRow* FindOption(std::span<const OptionRow> options, std::string_view name) {
    for (const OptionRow& row : options) {
        if (row.Name == name) {
            return &row;
        }
    }
    return nullptr;
}

// The length of the UTF-8 sequence that starts text, or 0 when it starts with no whole one.
std::size_t Utf8Length(std::string_view text) {
    // Reads the first byte unconditionally, so text must not be empty; Printable's loop condition
    // sees to that.
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0x80                   ? 1
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xF0 && lead < 0xF5 ? 4
                                                             : 0;
    // A sequence cut off by the end of the text counts as not whole: E2 82 alone has a lead byte
    // asking for 3 bytes but only 2 are there, so the result is 0.
    if (length == 0 || length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        // Continuation bytes have the form 10xxxxxx, which the mask C0 and the value 80 test for.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

// An argument echoed back must not drive the terminal: C0 controls, DEL, the C1 controls
// (U+0080 to U+009F) and bytes that are no UTF-8 (an 8-bit terminal may read 9B as a CSI) are
// shown as \xHH.
std::string Printable(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    std::string shown;
    while (!text.empty()) {
        std::size_t length = Utf8Length(text);
        const auto lead = static_cast<unsigned char>(text[0]);
        // Must be worked out before length is raised to 1 below, since 0 is what marks a bad byte.
        // A lone 9B has length 0 and becomes \x9b; the pair C2 9B has length 2 and becomes
        // \xc2\x9b; C3 A9 is kept as it is.
        const bool control =
            length == 1
                ? lead < 0x20 || lead == 0x7F
                : length == 0 || (lead == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0);
        // A bad byte is consumed alone, so the loop always advances and reading resumes at the
        // very next byte.
        length = std::max<std::size_t>(length, 1);
        if (!control) {
            shown += text.substr(0, length);
        } else {
            for (const char byte : text.substr(0, length)) {
                const auto value = static_cast<unsigned char>(byte);
                shown += {'\\', 'x', kHex[value >> 4], kHex[value & 0xF]};
            }
        }
        text.remove_prefix(length);
    }
    return shown;
}

// Builds a new CommandLine, so options applied before the fault are dropped. Escaping the whole
// message here lets callers paste in raw arguments, and a newline in one becomes \x0a, which keeps
// the error on one line.
CommandLine Refuse(const std::string& error) {
    CommandLine refused;
    refused.Action = CommandLineAction::Fail;
    refused.Error = Printable(error);
    return refused;
}

} // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const OptionRow> ProgramOptions() {
    return kOptions;
}

CommandLine ParseCommandLine(std::span<const char* const> args,
                             std::span<const OptionRow> options) {
    CommandLine commandLine;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // A bare "--" is refused too, as are short options such as "-h" and plain words.
        if (!arg.starts_with("--") || arg == "--") {
            return Refuse("unexpected argument '" + std::string(arg) + "'");
        }
        // Splits at the first '=' only: "--scale=a=b" gives the name "--scale" and the value
        // "a=b". Without one, equals is npos and substr takes the whole argument.
        const std::size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        const OptionRow* row = FindOption(options, name);
        if (row == nullptr) {
            return Refuse("unknown option '" + std::string(name) + "'");
        }
        std::string_view value;
        if (row->Value == nullptr) {
            // Tests for the sign rather than for a non-empty value, so "--help=" is refused as
            // well.
            if (equals != std::string_view::npos) {
                return Refuse("option '" + std::string(name) + "' takes no value");
            }
        } else if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // Takes the next argument whatever it looks like and steps over it: "--scale --help"
            // passes "--help" as the value, which ParseScale then refuses.
            value = args[++i];
        } else {
            return Refuse("option '" + std::string(name) + "' needs a value");
        }
        if (std::string error = row->Apply(commandLine, value); !error.empty()) {
            return Refuse(error);
        }
        // Later arguments stay unread: "--help --bogus" shows the help, while "--bogus --help" is
        // refused.
        if (commandLine.Action != CommandLineAction::Run) {
            return commandLine;
        }
    }
    return commandLine;
}

std::string UsageText(std::span<const OptionRow> options) {
    std::string text = std::string("Usage: ") + kProgramName +
                       " [OPTION]...\n"
                       "Tanglepath, a snake game: steer with the arrow keys, Escape quits.\n\n"
                       "Options:\n";
    constexpr std::size_t kHelpColumn = 22;
    for (const OptionRow& row : options) {
        std::string left = "  " + std::string(row.Name);
        if (row.Value != nullptr) {
            left += std::string(" ") + row.Value;
        }
        // Pads to the help column, with at least two spaces after a long name. "  --scale N" is 11
        // characters and gets 11 spaces, so its help starts at column 22, counted from 0.
        left.resize(std::max(left.size() + 2, kHelpColumn), ' ');
        text += left;
        // Continuation lines of a help text line up under its first line.
        for (const char* c = row.Help; *c != '\0'; ++c) {
            text += *c;
            if (*c == '\n') {
                text += std::string(kHelpColumn, ' ');
            }
        }
        text += '\n';
    }
    return text;
}

std::string VersionText() {
    return std::string("Tanglepath ") + TANGLEPATH_VERSION + "\n";
}

// Requested text goes to out and a refusal to errors, so redirecting the help does not mix it with
// faults.
std::optional<int> ReportCommandLine(const CommandLine& commandLine, std::ostream& out,
                                     std::ostream& errors) {
    switch (commandLine.Action) {
    case CommandLineAction::Run:
        return std::nullopt;
    case CommandLineAction::ShowHelp:
        out << UsageText() << std::flush;
        return 0;
    case CommandLineAction::ShowVersion:
        out << VersionText() << std::flush;
        return 0;
    case CommandLineAction::Fail:
        errors << kProgramName << ": " << commandLine.Error << "\n"
               << "Try '" << kProgramName << " --help' for more information.\n"
               << std::flush;
        return 2;
    }
    // Reached only by a value outside the enumeration, which counts as a refusal.
    return 2;
}

} // namespace ui
