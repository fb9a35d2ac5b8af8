// The console: CONIN$ and CONOUT$, so a question reaches the user even
// when standard input and output are redirected. Texts cross in UTF-16.
#include "terminal.h"

// shellapi.h needs the declarations of windows.h before it.
#include <windows.h>

#include <shellapi.h>

namespace {

// Two passes: the first call measures the UTF-16 length and the second converts. An empty string
// gives n of 0 and an empty result.
std::wstring Wide(const std::string& s)
{
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0);
    std::wstring w(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), w.data(), n);
    return w;
}

// Uses the same two passes, toward UTF-8.
std::string Utf8(const wchar_t* w, size_t length)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, int(length), nullptr, 0, nullptr, nullptr);
    std::string s(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w, int(length), s.data(), n, nullptr, nullptr);
    return s;
}

class Console {
public:
    // A failed open leaves INVALID_HANDLE_VALUE, which ok reports and the destructor skips.
    Console()
        : in_(CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                          OPEN_EXISTING, 0, nullptr)),
          out_(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr))
    {
    }
    ~Console()
    {
        if (in_ != INVALID_HANDLE_VALUE)
            CloseHandle(in_);
        if (out_ != INVALID_HANDLE_VALUE)
            CloseHandle(out_);
    }
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    bool ok() const
    {
        DWORD mode = 0;
        // GetConsoleMode succeeds only on a real console input handle.
        return in_ != INVALID_HANDLE_VALUE && out_ != INVALID_HANDLE_VALUE &&
            GetConsoleMode(in_, &mode);
    }
    void Write(const std::string& s)
    {
        const std::wstring w = Wide(s);
        DWORD written = 0;
        WriteConsoleW(out_, w.data(), DWORD(w.size()), &written, nullptr);
    }
    bool ReadLine(bool echo, std::string* line)
    {
        DWORD old = 0;
        GetConsoleMode(in_, &old);
        // Line input makes ReadConsoleW return only after Enter, and processed input leaves
        // editing keys and Ctrl+C to the system. The old mode is restored once the read is done.
        DWORD mode = old | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT;
        if (echo)
            mode |= ENABLE_ECHO_INPUT;
        else
            mode &= ~DWORD(ENABLE_ECHO_INPUT);
        SetConsoleMode(in_, mode);
        std::wstring text;
        wchar_t buffer[256];
        bool ended = false;
        for (;;) {
            DWORD got = 0;
            // A line longer than the 256-character buffer arrives over several reads and is
            // appended until a newline shows up. A failed or empty read ends the loop without one.
            if (!ReadConsoleW(in_, buffer, 256, &got, nullptr) || got == 0)
                break;
            text.append(buffer, got);
            if (text.find(L'\n') != std::wstring::npos) {
                ended = true;
                break;
            }
        }
        SetConsoleMode(in_, old);
        // With echo off, the Enter key is not shown, so the line end is written here and the next
        // output starts on a new line.
        if (!echo)
            Write("\r\n");
        // In line mode the reply ends with a carriage return and line feed; cutting at the first
        // of either removes them.
        const size_t end = text.find_first_of(L"\r\n");
        if (end != std::wstring::npos)
            text.resize(end);
        *line = Utf8(text.data(), text.size());
        // An Enter on an empty line still counts as an answer; a read that ended without a line
        // end counts only if it brought text.
        return ended || !line->empty();
    }

private:
    HANDLE in_;
    HANDLE out_;
};

}  // namespace

bool TermAvailable()
{
    Console c;
    return c.ok();
}

TermAnswer TermAsk(const std::string& prompt, bool echo, std::string* line)
{
    Console c;
    if (!c.ok())
        return TermAnswer::NoTerminal;
    c.Write(prompt);
    return c.ReadLine(echo, line) ? TermAnswer::Answered : TermAnswer::NoInput;
}

void TermUseUtf8() { SetConsoleOutputCP(CP_UTF8); }

bool TermWrite(const std::string& text)
{
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE) {
        // Without a standard output handle, as in a windowed program, it attaches to the parent's
        // console and opens that console's output.
        if (!AttachConsole(ATTACH_PARENT_PROCESS))
            return false;
        out = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, 0, nullptr);
        if (out == INVALID_HANDLE_VALUE)
            return false;
    }
    DWORD written = 0;
    // WriteFile sends the bytes unchanged, so UTF-8 text shows right on a console once TermUseUtf8
    // has set the output code page.
    return WriteFile(out, text.data(), DWORD(text.size()), &written, nullptr) != 0;
}

std::vector<std::string> TermArguments(int argc, char** argv)
{
    int count = 0;
    // The command line is split again from its UTF-16 text; argc and argv are used only when that
    // fails.
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> args;
    for (int i = 0; i < count; ++i)
        args.push_back(Utf8(wide[i], wcslen(wide[i])));
    LocalFree(wide);
    return args;
}
