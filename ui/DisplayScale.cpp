/*
 * Parses a display scale and settles which source decides it. ChooseScale parses the variable
 * itself but takes a non-zero option as already checked.
 */
#include "ui/DisplayScale.h"

#include "platform/Scaling.h"

namespace ui {

std::optional<int> ParseScale(std::string_view text) {
    // Exactly one digit, so "", "02" and "+2" are refused.
    if (text.size() != 1 || text[0] < '1' || text[0] > '0' + platform::kMaxScale) {
        return std::nullopt;
    }
    return text[0] - '0';
}

ScaleChoice ChooseScale(int option, const char* variable, const std::function<int()>& desktop) {
    if (option != 0) {
        return {option, {}};
    }
    ScaleChoice choice;
    // An empty variable counts as unset and gives no warning.
    if (variable != nullptr && *variable != '\0') {
        if (std::optional<int> scale = ParseScale(variable)) {
            choice.Scale = *scale;
            return choice;
        }
        // The value is not echoed: it may hold anything, terminal controls included.
        choice.Warning = "TANGLEPATH_SCALE is not a whole number from 1 to 4; ignored";
    }
    choice.Scale = desktop();
    return choice;
}

} // namespace ui
