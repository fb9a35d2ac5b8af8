// The active code page of Windows (CP_ACP), through UTF-16.
#include "ansi_text.h"

#include <windows.h>

std::string Utf8FromAnsi(std::string_view ansi)
{
    if (ansi.empty())
        return {};
    // The first call, with a null buffer, only measures how many UTF-16 units the text needs; the
    // second fills a string of exactly that size.
    const int wide = MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), nullptr, 0);
    std::wstring w(size_t(wide), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), w.data(), wide);
    // Same measure-then-fill pattern from UTF-16 to UTF-8. Passing `wide` as the length, not -1,
    // means no terminating NUL is counted or written.
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), wide, nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), wide, out.data(), n, nullptr, nullptr);
    return out;
}

bool AnsiFromUtf8(std::string_view utf8, std::string* ansi)
{
    ansi->clear();
    if (utf8.empty())
        return true;
    // MB_ERR_INVALID_CHARS makes malformed UTF-8 fail with 0 instead of being replaced, and that
    // failure is what returns false here.
    const int wide = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                         int(utf8.size()), nullptr, 0);
    if (wide <= 0)
        return false;
    std::wstring w(size_t(wide), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), w.data(),
                        wide);
    // Character by character, so that what fits before a refused one is kept.
    for (wchar_t c : w) {
        char out[8];
        BOOL lossy = FALSE;
        // WC_NO_BEST_FIT_CHARS, together with the lossy flag, refuses a character the code page
        // could only approximate.
        const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &c, 1, out, sizeof out,
                                          nullptr, &lossy);
        if (n <= 0 || lossy)
            return false;
        // Appended only after the check, so on failure *ansi holds exactly the characters before
        // the refused one.
        ansi->append(out, size_t(n));
    }
    return true;
}
