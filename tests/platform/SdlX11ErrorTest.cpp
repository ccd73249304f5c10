// Which X errors the SDL backend's handler keeps from ending the process.
#include "platform/backends/sdl/SdlX11.h"

#include <gtest/gtest.h>

// After GoogleTest, whose names X.h's macros (None) would replace.
#include <X11/X.h>
#include <X11/Xproto.h>

using platform::sdlx11::IsRaceWithTheWindowManager;

// Neither the request nor the error decides alone. BadDrawable is a race when the geometry is
// asked for, but not for X_PutImage or X_CreateGC; X_ChangeProperty may meet a window that is
// gone, but not a bad atom or value.
TEST(SdlX11Errors, OnlyAWindowGoneOrNotViewableIsARace) {
    struct Case {
        const char* Name;
        // The request's major opcode, as an X error event carries it beside the error code.
        int Request;
        int Error;
        bool Race;
    };
    const Case cases[] = {
        {"focus on a window not viewable yet", X_SetInputFocus, BadMatch, true},
        {"focus on a window gone", X_SetInputFocus, BadWindow, true},
        {"stacking a window being reparented", X_ConfigureWindow, BadMatch, true},
        {"a property of a window gone", X_ChangeProperty, BadWindow, true},
        {"the geometry of a window gone", X_GetGeometry, BadDrawable, true},
        {"an event to a window gone", X_SendEvent, BadWindow, true},
        {"a property with a bad atom", X_ChangeProperty, BadAtom, false},
        {"a property with a bad value", X_ChangeProperty, BadValue, false},
        {"the server out of memory", X_ConfigureWindow, BadAlloc, false},
        {"a put into a window gone", X_PutImage, BadDrawable, false},
        {"a graphics context of a window gone", X_CreateGC, BadDrawable, false},
    };
    for (const Case& c : cases) {
        // Passing a real mistake off as a race would hide it, so the false rows matter as much as
        // the true ones.
        EXPECT_EQ(IsRaceWithTheWindowManager(c.Request, c.Error), c.Race) << c.Name;
    }
}
