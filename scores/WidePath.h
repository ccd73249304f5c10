#pragma once

#include <string>

namespace scores {

// A UTF-8 path as the UTF-16 that the Windows API's wide calls take, and back.
std::wstring WidePath(const char* utf8);
std::string Utf8Path(const wchar_t* wide);

} // namespace scores
