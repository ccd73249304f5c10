#pragma once

// The backend that players run, chosen by the target platform.
#ifdef _WIN32
#include "platform/Win32Backend.h"
namespace platform {
using NativeBackend = Win32Backend;
}
#else
#include "platform/SdlBackend.h"
namespace platform {
using NativeBackend = SdlBackend;
}
#endif
