#pragma once

// The backend that players run, chosen by the target platform.
#ifdef _WIN32
#include "platform/backends/win32/Win32Backend.h"
namespace platform {
using NativeBackend = Win32Backend;
}
#else
#include "platform/backends/sdl/SdlBackend.h"
namespace platform {
using NativeBackend = SdlBackend;
}
#endif
