#pragma once

#include <string>

namespace platform {

// UTF-8, the layer's text, to and from the UTF-16 of the Windows API.
std::wstring WideFromUtf8(const std::string& utf8);
std::string Utf8FromWide(const wchar_t* wide);

} // namespace platform
