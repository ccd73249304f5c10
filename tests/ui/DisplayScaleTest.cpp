/*
 * Checks how the pixel scale is chosen. The command line yields a number from 1 to 4, or 0 when
 * none was given; that number then competes with an environment variable and the desktop's own
 * scale, in this order. A faulty option is an error, while a faulty variable only leads to a
 * warning and the next source.
 */
#include "ui/DisplayScale.h"
#include "ui/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ScaleOption, TakesAWholeNumberFromOneToFour) {
    struct Case {
        std::vector<const char*> Args;
        int Scale;
        const char* Error;
    };
    // The text must be exactly one digit from 1 to 4, so "02" is refused although its value is 2.
    // A repeated option is no fault, and the last one counts: 3 then 1 gives 1.
    const Case cases[] = {
        {{}, 0, ""},
        {{"--scale", "2"}, 2, ""},
        {{"--scale=4"}, 4, ""},
        {{"--scale", "1", "--user-scores"}, 1, ""},
        {{"--scale", "3", "--scale", "1"}, 1, ""},
        {{"--scale", "5"}, 0, "the scale must be a whole number from 1 to 4, not '5'"},
        {{"--scale", "0"}, 0, "the scale must be a whole number from 1 to 4, not '0'"},
        {{"--scale=1.5"}, 0, "the scale must be a whole number from 1 to 4, not '1.5'"},
        {{"--scale", "02"}, 0, "the scale must be a whole number from 1 to 4, not '02'"},
        {{"--scale="}, 0, "the scale must be a whole number from 1 to 4, not ''"},
        {{"--scale"}, 0, "option '--scale' needs a value"},
    };
    for (const Case& c : cases) {
        const ui::CommandLine parsed = ui::ParseCommandLine(c.Args);
        // Names the case by its last argument; back() on an empty list is undefined, hence the
        // check.
        SCOPED_TRACE(c.Args.empty() ? "(none)" : c.Args.back());
        EXPECT_EQ(parsed.Options.Scale, c.Scale);
        EXPECT_EQ(parsed.Error, c.Error);
    }
}

TEST(ScaleOption, IsInTheHelp) {
    const std::string usage = ui::UsageText();
    EXPECT_NE(usage.find("\n  --scale N           show every pixel as an N x N block"),
              std::string::npos)
        << usage;
}

TEST(ChooseScale, OptionThenVariableThenDesktop) {
    struct Case {
        const char* Name;
        int Option;
        const char* Variable;
        int Expected;
        bool DesktopAsked;
        bool Warned;
    };
    const Case cases[] = {
        {"the option wins over the variable", 1, "3", 1, false, false},
        {"the option wins over a faulty variable", 2, "x", 2, false, false},
        {"the variable wins over the desktop", 0, "4", 4, false, false},
        {"no variable: the desktop", 0, nullptr, 3, true, false},
        {"an empty variable counts as unset", 0, "", 3, true, false},
        {"a faulty variable is ignored, with a warning", 0, "9", 3, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        bool asked = false;
        // The desktop is passed as a function, so the test can see whether it was asked. It
        // answers 3, which no option or valid variable in the table leads to, so an expected 3 can
        // come only from here.
        const ui::ScaleChoice choice = ui::ChooseScale(c.Option, c.Variable, [&] {
            asked = true;
            return 3;
        });
        EXPECT_EQ(choice.Scale, c.Expected);
        EXPECT_EQ(asked, c.DesktopAsked);
        EXPECT_EQ(!choice.Warning.empty(), c.Warned) << choice.Warning;
    }
}
