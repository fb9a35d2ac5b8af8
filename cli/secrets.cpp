// Asking on the terminal; see secrets.h.
#include "secrets.h"

#include "results.h"

#include "terminal.h"

bool HaveTerminal() { return TermAvailable(); }

int PromptSecret(const std::string& prompt, std::string* secret, std::string* error)
{
    // NoInput falls through to "no password entered"; every failure returns kExitIo with *error
    // set.
    switch (TermAsk(prompt, false, secret)) {
    case TermAnswer::Answered:
        return 0;
    case TermAnswer::NoTerminal:
        *error = "no terminal to ask for the password on";
        return kExitIo;
    case TermAnswer::NoInput:
        break;
    }
    *error = "no password entered";
    return kExitIo;
}

bool ConfirmOnTerminal(const std::string& question)
{
    std::string answer;
    if (TermAsk(question, true, &answer) != TermAnswer::Answered)
        return false;
    // Only these exact spellings count as yes; anything else, or no answer at all, is no.
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "YES" || answer == "Yes";
}
