// How the gui tests answer a message box the window shows: the next
// scripted answer, or else the box's harmless one (OK for a plain box,
// Cancel for a question).
#pragma once

#include "logic/message.h"

#include <deque>

inline MsgAnswer NextAnswer(std::deque<MsgAnswer>& answers, const WizMessage& box)
{
    if (!answers.empty()) {
        const MsgAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    return box.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
}
