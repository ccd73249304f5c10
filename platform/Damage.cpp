/*
 * Compares a new frame with the last one shown, row by row, and reports the changed rectangles.
 * Neighbouring differing rows gather into a run; an equal row or the end of the area closes it,
 * which copies the run into the shown bitmap and emits its rectangle.
 */
#include "platform/Damage.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// The first and one past the last column in [left, right) where the rows differ, or an empty
// span (first == right) when they are equal.
void DifferingSpan(const Pixel* a, const Pixel* b, int left, int right, int& first, int& last) {
    first = left;
    while (first < right && a[first] == b[first]) {
        ++first;
    }
    last = right;
    while (last > first && a[last - 1] == b[last - 1]) {
        --last;
    }
}

} // namespace

void TakeDamage(const Bitmap& frame, Bitmap& shown, const Rect& area, std::vector<Rect>& out) {
    const Rect clipped = Intersect(area, {0, 0, frame.Width(), frame.Height()});
    if (clipped.Empty()) {
        return;
    }
    const int left = clipped.Left;
    const int right = clipped.Right();
    const std::size_t bytes = static_cast<std::size_t>(clipped.Width) * sizeof(Pixel);
    int runTop = -1;
    int runLeft = right;
    int runRight = left;
    // Copying waits until the run's full width is known. If row 4 differs in columns 10 to 19 and
    // row 5 in 15 to 29, the result is {10, 4, 20, 2}. Pixels outside the span are equal already.
    auto closeRun = [&](int bottom) {
        if (runTop < 0) {
            return;
        }
        const std::size_t spanBytes = static_cast<std::size_t>(runRight - runLeft) * sizeof(Pixel);
        for (int y = runTop; y < bottom; ++y) {
            std::memcpy(shown.Row(y) + runLeft, frame.Row(y) + runLeft, spanBytes);
        }
        out.push_back({runLeft, runTop, runRight - runLeft, bottom - runTop});
        runTop = -1;
        // Inverted limits, so the next run's first row sets both.
        runLeft = right;
        runRight = left;
    };
    for (int y = clipped.Top; y < clipped.Bottom(); ++y) {
        const Pixel* now = frame.Row(y);
        const Pixel* was = shown.Row(y);
        if (std::memcmp(now + left, was + left, bytes) == 0) {
            closeRun(y);
            continue;
        }
        int first = 0;
        int last = 0;
        DifferingSpan(now, was, left, right, first, last);
        if (runTop < 0) {
            runTop = y;
        }
        runLeft = std::min(runLeft, first);
        runRight = std::max(runRight, last);
    }
    // Closes a run that reaches the last row.
    closeRun(clipped.Bottom());
}

} // namespace platform
