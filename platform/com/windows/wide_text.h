// UTF-8 and the system's UTF-16 texts, for paths and registry values.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// Converts in two passes: the first call measures the UTF-16 length and the second fills a string
// of exactly that size. Empty input returns early, since a zero length makes the call fail.
inline std::wstring WideFromUtf8(std::string_view text)
{
    if (text.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring out(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n);
    return out;
}

// Uses the same measure-then-fill passes as WideFromUtf8, in the other direction.
inline std::string Utf8FromWide(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}
