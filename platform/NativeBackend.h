#pragma once

// The backend players run, chosen here for every target: the one place that picks it.
#if defined(_WIN32)
#include "platform/backends/win32/Win32Backend.h"
namespace platform {
using NativeBackend = Win32Backend;
}
#elif defined(__EMSCRIPTEN__)
#include "platform/backends/web/WebBackend.h"
namespace platform {
using NativeBackend = WebBackend;
}
#else
#include "platform/backends/sdl/SdlBackend.h"
namespace platform {
using NativeBackend = SdlBackend;
}
#endif
