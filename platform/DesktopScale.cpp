/*
 * Picks a whole-number window scale from the desktop's hints. The hints are tried in a fixed
 * order, each parser returning 0 for no answer, and the result is then reduced to fit the work
 * area.
 */
#include "platform/DesktopScale.h"

#include "platform/Scaling.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace platform {

namespace {

constexpr double kMinPlausibleDpi = 50;
constexpr double kMaxPlausibleDpi = 1000;

// A whole number from 1 up, or 0 for anything else ("2x", "", "-1").
int PositiveInteger(const std::string& text) {
    // Three digits at most keep atoi well within range; the caller clamps the result.
    if (text.empty() || text.size() > 3 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return 0;
    }
    return std::atoi(text.c_str());
}

// Xft.dpi from a resource database, 0 when it holds none.
double XftDpi(const std::string& resources) {
    std::istringstream lines(resources);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string key = "Xft.dpi:";
        if (line.compare(0, key.size(), key) != 0) {
            continue;
        }
        char* end = nullptr;
        const double dpi = std::strtod(line.c_str() + key.size(), &end);
        // The first matching line decides, even when its number is unusable.
        return end != line.c_str() + key.size() && std::isfinite(dpi) ? dpi : 0;
    }
    return 0;
}

} // namespace

bool IsPlausibleDpi(double dpi) {
    return dpi >= kMinPlausibleDpi && dpi <= kMaxPlausibleDpi;
}

double DisplayDpi(double diagonal, double horizontal, double vertical) {
    return IsPlausibleDpi(diagonal) && IsPlausibleDpi(horizontal) && IsPlausibleDpi(vertical)
               ? diagonal
               : 0;
}

int ScaleForDpi(double dpi) {
    // Written as a negation so that NaN also gives 1.
    if (!(dpi > 0)) {
        return 1;
    }
    return std::clamp(static_cast<int>(std::floor(dpi / 96 + 0.5)), 1, kMaxScale);
}

int ScaleForDesktop(const DesktopHints& hints, int width, int height) {
    int scale = PositiveInteger(hints.GdkScale);
    if (scale == 0) {
        const double dpi = XftDpi(hints.XResources);
        const double display = IsPlausibleDpi(hints.DisplayDpi) ? hints.DisplayDpi : 0;
        // Only the display's figure is divided: 192 dpi at output scale 2 leaves 96, hence 1.
        scale = ScaleForDpi(dpi > 0 ? dpi : display / std::max(1.0, hints.OutputScale));
    }
    scale = std::clamp(scale, 1, kMaxScale);
    // A width of 800 at scale 3 needs 2400 pixels; a work area of 1920 lowers that to 2. A work
    // area of 0 sets no limit, and 1 is kept even if it does not fit.
    while (scale > 1 && ((hints.WorkAreaWidth > 0 && width * scale > hints.WorkAreaWidth) ||
                         (hints.WorkAreaHeight > 0 && height * scale > hints.WorkAreaHeight))) {
        --scale;
    }
    return scale;
}

} // namespace platform
