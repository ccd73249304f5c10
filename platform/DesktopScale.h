#pragma once

#include <string>

namespace platform {

// What a desktop says about its pixel density, each part empty or 0 where it says nothing.
struct DesktopHints {
    std::string GdkScale;   // the GDK_SCALE variable
    std::string XResources; // the X resource database as text ("Xft.dpi:\t192" among others)
    double DisplayDpi = 0;  // the display's DPI in its real pixels, as SDL reports it
    int WorkAreaWidth = 0;  // the screen's work area in the pixels windows are sized in
    int WorkAreaHeight = 0;
    // Real pixels per window pixel where the compositor scales the output itself (Wayland):
    // that much of the display's density is served already.
    double OutputScale = 1;
};

// Whether a DPI is one that real screens report. An output that gives no physical size (a
// virtual one, say) makes SDL report tens of thousands, or a negative figure.
bool IsPlausibleDpi(double dpi);

// The display's diagonal DPI when it and its horizontal and vertical ones are plausible, which
// they are only for an output of a real physical size; 0, saying nothing, otherwise.
double DisplayDpi(double diagonal, double horizontal, double vertical);

// The whole factor closest to `dpi` / 96, halves rounding up: 144 dpi gives 2.
int ScaleForDpi(double dpi);

// The first hint that names a scale (GDK_SCALE, then Xft.dpi, then the display's DPI when
// plausible, less the output's own scale), 1 when none does, lowered until a window of `width` x
// `height` logical pixels fits the work area.
int ScaleForDesktop(const DesktopHints& hints, int width, int height);

} // namespace platform
