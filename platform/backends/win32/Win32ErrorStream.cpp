#include "platform/backends/win32/Win32ErrorStream.h"

#include "platform/backends/win32/Win32Text.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

namespace platform {

namespace {

// The program's own name, "tanglepath" for tanglepath.exe, as the box's caption.
std::wstring ProgramName() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name = path;
    name = name.substr(name.find_last_of(L"\\/") + 1);
    return name.substr(0, name.rfind(L'.'));
}

// Collects what is written and shows it when the stream is flushed.
class MessageBoxBuffer final : public std::stringbuf {
protected:
    int sync() override {
        std::string text = str();
        str(std::string());
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
            text.pop_back();
        }
        if (!text.empty()) {
            MessageBoxW(nullptr, WideFromUtf8(text).c_str(), ProgramName().c_str(),
                        MB_OK | MB_ICONWARNING | MB_SETFOREGROUND | MB_TASKMODAL);
        }
        return 0;
    }
};

bool HasErrorHandle() {
    HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

} // namespace

void ConnectErrorStream() {
    if (HasErrorHandle()) {
        return;
    }
    // Started from a command prompt: a GUI program gets no handles, but may write to its
    // console.
    if (AttachConsole(ATTACH_PARENT_PROCESS) && std::freopen("CONOUT$", "w", stderr) != nullptr) {
        std::cerr.clear();
        return;
    }
    // Never destroyed: the runtime flushes std::cerr after static objects are gone.
    static auto* buffer = new MessageBoxBuffer;
    std::cerr.rdbuf(buffer);
}

} // namespace platform
