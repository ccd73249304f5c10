/*
 * Checks the command line from raw arguments to what the user sees. Parsing turns the arguments
 * into an action, options and an error text; reporting then writes help, version or the fault to
 * one of two streams and gives an exit status, or no status when the program should go on. The
 * parser and the usage text also accept another option table, which lets options with values be
 * tested apart from the program's own. Output is captured in string streams, so nothing reaches
 * the terminal.
 */
#include "ui/CommandLine.h"

#include "tests/CaseName.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using ui::CommandLineAction;

namespace {

// The arguments come without the program's name: an empty list is a plain run.
ui::CommandLine Parse(std::vector<const char*> args) {
    return ui::ParseCommandLine(args);
}

using tanglepath::test::PrintTo;

struct Case {
    const char* Label;
    std::vector<const char*> Args;
    CommandLineAction Action;
    bool UserScores;
    // An empty text means that no fault is expected.
    const char* Error;
};

class ParseCommandLine : public testing::TestWithParam<Case> {};

TEST_P(ParseCommandLine, GivesTheActionOptionsAndError) {
    const Case& c = GetParam();
    const ui::CommandLine parsed = Parse(c.Args);
    EXPECT_EQ(parsed.Action, c.Action);
    EXPECT_EQ(parsed.Options.UserScores, c.UserScores);
    EXPECT_EQ(parsed.Error, c.Error);
}

// Arguments are taken from left to right, and the first help request or fault settles the result,
// so swapping --help and --bogus changes the action. Only two dashes followed by a name make an
// option; -h, a lone -- and plain words are unexpected arguments. A fault names the option without
// its value: --colour=red is reported as '--colour'.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseCommandLine,
    testing::Values(
        Case{"Nothing", {}, CommandLineAction::Run, false, ""},
        Case{"UserScores", {"--user-scores"}, CommandLineAction::Run, true, ""},
        Case{"Repeated", {"--user-scores", "--user-scores"}, CommandLineAction::Run, true, ""},
        Case{"Help", {"--help"}, CommandLineAction::ShowHelp, false, ""},
        Case{"Version", {"--version"}, CommandLineAction::ShowVersion, false, ""},
        Case{"HelpWinsOverLaterFaults",
             {"--help", "--bogus"},
             CommandLineAction::ShowHelp,
             false,
             ""},
        Case{"FaultBeforeHelpWins",
             {"--bogus", "--help"},
             CommandLineAction::Fail,
             false,
             "unknown option '--bogus'"},
        Case{"Unknown", {"--scores"}, CommandLineAction::Fail, false, "unknown option '--scores'"},
        Case{"ShortOption", {"-h"}, CommandLineAction::Fail, false, "unexpected argument '-h'"},
        Case{"Positional",
             {"hsco.dat"},
             CommandLineAction::Fail,
             false,
             "unexpected argument 'hsco.dat'"},
        Case{"DoubleDash", {"--"}, CommandLineAction::Fail, false, "unexpected argument '--'"},
        Case{"ValueOnAFlag",
             {"--user-scores=yes"},
             CommandLineAction::Fail,
             false,
             "option '--user-scores' takes no value"},
        Case{"UnknownWithValue",
             {"--colour=red"},
             CommandLineAction::Fail,
             false,
             "unknown option '--colour'"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.Label); });

// A table with an option that takes a value, as the program's own may grow one.
std::string levelSeen;
// Each row holds the name, the name of its value, the help text and a handler. A null value name
// marks a flag, which refuses a value. The handler returns an empty string to accept, or the error
// text to refuse.
const ui::OptionRow kValueOptions[] = {
    {"--level", "N", "start at level N",
     [](ui::CommandLine&, std::string_view value) {
         // Refused before anything is stored, so levelSeen keeps the test's marker.
         if (value == "0") {
             return std::string("level must be 1 or more");
         }
         // Assigning to a string copies the characters, so the result does not depend on how long
         // the view stays valid.
         levelSeen = value;
         return std::string();
     }},
    {"--quiet", nullptr, "say less\nmuch less",
     [](ui::CommandLine& commandLine, std::string_view) {
         commandLine.Options.UserScores = true;
         return std::string();
     }},
};

struct ValueCase {
    const char* Label;
    std::vector<const char*> Args;
    // What the --level handler stored, or "(none)" if it stored nothing. This tells an accepted
    // empty value, as in --level=, from no value at all.
    const char* Seen;
    const char* Error;
};

class ParseOptionValue : public testing::TestWithParam<ValueCase> {};

TEST_P(ParseOptionValue, TakesTheValueAfterTheNameOrTheEqualsSign) {
    const ValueCase& c = GetParam();
    // levelSeen outlives a single case, so it is reset here; otherwise a value from an earlier
    // case could pass for this one's.
    levelSeen = "(none)";
    const ui::CommandLine parsed = ui::ParseCommandLine(c.Args, kValueOptions);
    EXPECT_EQ(parsed.Error, c.Error);
    // The action follows from the error: an empty text must go with Run, any other with Fail.
    EXPECT_EQ(parsed.Action, *c.Error == '\0' ? CommandLineAction::Run : CommandLineAction::Fail);
    EXPECT_EQ(levelSeen, c.Seen);
}

// An option that needs a value takes the next argument unseen: in --level --quiet the text
// "--quiet" becomes the level and the flag is not applied. Only when no argument follows is the
// value missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseOptionValue,
    testing::Values(
        ValueCase{"Separate", {"--level", "3"}, "3", ""},
        ValueCase{"Joined", {"--level=4"}, "4", ""}, ValueCase{"JoinedEmpty", {"--level="}, "", ""},
        ValueCase{
            "NextArgumentIsTheValueWhateverItLooksLike", {"--level", "--quiet"}, "--quiet", ""},
        ValueCase{"Missing", {"--quiet", "--level"}, "(none)", "option '--level' needs a value"},
        ValueCase{"RefusedByTheOption", {"--level", "0"}, "(none)", "level must be 1 or more"},
        ValueCase{
            "ValueOnAFlagOfThisTable", {"--quiet=1"}, "(none)", "option '--quiet' takes no value"},
        ValueCase{"ProgramOptionsAreNotInThisTable",
                  {"--user-scores"},
                  "(none)",
                  "unknown option '--user-scores'"}),
    [](const testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.Label); });

TEST(UsageText, ShowsTheValueNameAndIndentsContinuationLines) {
    const std::string usage = ui::UsageText(kValueOptions);
    // Help texts start in column 22, counted from 0: two spaces, the nine characters of "--level
    // N" and eleven spaces of padding. A continuation line gets 22 spaces to line up with it.
    EXPECT_NE(usage.find("\n  --level N           start at level N\n"), std::string::npos) << usage;
    EXPECT_NE(usage.find("\n  --quiet             say less\n"
                         "                      much less\n"),
              std::string::npos)
        << usage;
}

struct Reported {
    // Empty when the program should go on to run; otherwise the exit status.
    std::optional<int> Status;
    std::string Out;
    std::string Errors;
};

// Parses with the program's own options and reports into two separate streams, so a test can tell
// which one a text went to.
Reported Report(std::vector<const char*> args) {
    std::ostringstream out;
    std::ostringstream errors;
    Reported reported;
    reported.Status = ui::ReportCommandLine(Parse(args), out, errors);
    reported.Out = out.str();
    reported.Errors = errors.str();
    return reported;
}

// Where --user-scores keeps the table, and the start of its help's second line.
#ifdef _WIN32
constexpr const char* kUserFolder = "%APPDATA%\\Tanglepath";
// The other system's folder must not appear in the help, so each branch also names what has to be
// absent.
constexpr const char* kOtherSystemsFolder = "XDG_DATA_HOME";
constexpr const char* kSecondLine = "starting folder";
#else
constexpr const char* kUserFolder = "$XDG_DATA_HOME/tanglepath";
constexpr const char* kOtherSystemsFolder = "APPDATA";
constexpr const char* kSecondLine = "~/.local/share/tanglepath";
#endif

TEST(ReportCommandLine, HelpPrintsTheUsageWithEveryOptionOnStandardOutput) {
    const Reported help = Report({"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_EQ(help.Errors, "");
    EXPECT_TRUE(help.Out.starts_with("Usage: tanglepath [OPTION]...\n")) << help.Out;
    // The leading line break and the trailing space make sure the option heads a line of its own,
    // rather than being mentioned within another option's text.
    for (const char* option : {"\n  --user-scores ", "\n  --help ", "\n  --version "}) {
        EXPECT_NE(help.Out.find(option), std::string::npos) << option;
    }
    // A help text of two lines continues in the help column.
    EXPECT_NE(help.Out.find("\n                      " + std::string(kSecondLine)),
              std::string::npos)
        << help.Out;
}

TEST(ReportCommandLine, HelpNamesTheFolderOfTheUserTableOnThisSystem) {
    const std::string help = Report({"--help"}).Out;
    EXPECT_NE(help.find(kUserFolder), std::string::npos) << help;
    EXPECT_EQ(help.find(kOtherSystemsFolder), std::string::npos) << help;
}

TEST(ReportCommandLine, VersionPrintsTheNameAndVersion) {
    const Reported version = Report({"--version"});
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out, ui::VersionText());
    // Only the major number is fixed here, so a new minor version leaves the test valid.
    EXPECT_TRUE(version.Out.starts_with("Tanglepath 1.")) << version.Out;
    EXPECT_EQ(version.Errors, "");
}

TEST(ReportCommandLine, AFaultGivesOneLineAndAHintOnErrorsAndStatusTwo) {
    const Reported fault = Report({"--bogus"});
    EXPECT_EQ(fault.Status, 2);
    EXPECT_EQ(fault.Out, "");
    EXPECT_EQ(fault.Errors, "tanglepath: unknown option '--bogus'\n"
                            "Try 'tanglepath --help' for more information.\n");
}

// A crafted argument must not drive the terminal: its control bytes are shown escaped.
struct EchoCase {
    const char* Label;
    std::vector<const char*> Args;
    // Just the message; the test adds the program's name before it and the hint after it.
    const char* Error;
};

class RefusalEcho : public testing::TestWithParam<EchoCase> {};

TEST_P(RefusalEcho, ShowsControlBytesEscapedWithStatusTwo) {
    const EchoCase& c = GetParam();
    const Reported fault = Report(c.Args);
    EXPECT_EQ(fault.Status, 2);
    EXPECT_EQ(fault.Errors, std::string("tanglepath: ") + c.Error +
                                "\nTry 'tanglepath --help' for more information.\n");
}

// Control bytes appear as \x and two lowercase hex digits, so a bell becomes \x07. Byte 9b shows
// that context counts: alone it is invalid UTF-8, and after c2 it encodes a control character, so
// both are escaped, but after c5 it completes a letter and stands. Literals such as "\x9b" "31m"
// are split because a hex escape would otherwise swallow the digits 31. A value given to a flag is
// not echoed at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusalEcho,
    testing::Values(
        EchoCase{"EscapeInAScale",
                 {"--scale", "2\x1b[31m"},
                 "the scale must be a whole number from 1 to 4, not '2\\x1b[31m'"},
        EchoCase{"BellInAnUnknownOption", {"--a\ab"}, "unknown option '--a\\x07b'"},
        EchoCase{"NewlineTabAndDelete", {"x\n\t\x7f"}, "unexpected argument 'x\\x0a\\x09\\x7f'"},
        EchoCase{"C1ControlInUtf8",
                 {"--\xc2\x9b"
                  "31m"},
                 "unknown option '--\\xc2\\x9b31m'"},
        EchoCase{"ByteThatIsNoUtf8",
                 {"--\x9b"
                  "31m"},
                 "unknown option '--\\x9b31m'"},
        EchoCase{"CutUtf8", {"--\xc5"}, "unknown option '--\\xc5'"},
        EchoCase{"Utf8LettersStand", {"--\xc5\x9bwiat=1"}, "unknown option '--\xc5\x9bwiat'"},
        EchoCase{"ValueOnAFlag",
                 {"--user-scores=\x1b]0;x\x07"},
                 "option '--user-scores' takes no value"}),
    [](const testing::TestParamInfo<EchoCase>& info) { return std::string(info.param.Label); });

TEST(ReportCommandLine, ARunPrintsNothingAndGoesOn) {
    const Reported run = Report({"--user-scores"});
    // No status is the signal to go on; a status of 0 would mean a finished, successful run, as
    // for help.
    EXPECT_FALSE(run.Status.has_value());
    EXPECT_EQ(run.Out + run.Errors, "");
}

} // namespace
