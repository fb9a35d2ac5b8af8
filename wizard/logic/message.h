// A message box as data. The wizard's decisions produce these; the window
// shows each one through its single message-box function, so tests see
// exactly what a person would see without any widget.
//
// Texts are Latin-1 bytes (one byte, one character), like every text of the
// logic layer. They hold CR (13) and LF (10) where the wizard's texts have
// them; the window turns CR and CRLF into line breaks and always shows the
// text as plain text (a device name may contain markup).
#pragma once

#include <string>
#include <utility>

// Caption of every box that names no caption of its own.
inline constexpr const char* kProgramTitle = "Appliance Setwright";

enum class MsgIcon { None, Information, Warning, Error };
enum class MsgButtons { Ok, YesNo, YesNoCancel, OkCancel };
// The answer to a box, with the values the classic message-box results have.
enum class MsgAnswer : int { None = 0, Ok = 1, Cancel = 2, Yes = 6, No = 7 };

struct WizMessage {
    std::string text;
    MsgIcon icon = MsgIcon::None;
    std::string caption = kProgramTitle;
    MsgButtons buttons = MsgButtons::Ok;
    // The button Enter presses; None: the first one. A question whose first
    // answer destroys something makes Cancel the default.
    MsgAnswer defaultButton = MsgAnswer::None;

    bool operator==(const WizMessage&) const = default;
};

// A box with the program's caption, OK and `icon`; every plain box of the
// logic is made here.
inline WizMessage BoxOf(std::string text, MsgIcon icon)
{
    WizMessage m;
    m.text = std::move(text);
    m.icon = icon;
    return m;
}
inline WizMessage InfoBox(std::string text) { return BoxOf(std::move(text), MsgIcon::Information); }
inline WizMessage WarningBox(std::string text) { return BoxOf(std::move(text), MsgIcon::Warning); }
inline WizMessage ErrorBox(std::string text) { return BoxOf(std::move(text), MsgIcon::Error); }
