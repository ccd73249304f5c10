#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

// A display scale as the --scale option and TANGLEPATH_SCALE write it: a whole number from 1
// to 4, nothing else.
std::optional<int> ParseScale(std::string_view text);

struct ScaleChoice {
    int Scale = 1;
    // Why the variable was ignored, one line without the program's name; empty when it was not.
    std::string Warning;
};

// The windows' display scale: the option (0 when not given), else the variable (nullptr when
// unset), else what the desktop asks for. `desktop` is asked only when needed.
ScaleChoice ChooseScale(int option, const char* variable, const std::function<int()>& desktop);

} // namespace ui
