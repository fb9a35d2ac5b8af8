// Fault state helpers; the faults themselves act in the request handler.
#include "faults.h"

bool FaultsActive(const Faults* f)
{
    return f->drop || f->delayMs || f->duplicate || f->twoInterfaces || f->staleFirst ||
        f->notifyFirst || f->garbageFirst || f->emptyFirst || f->oversizeFirst;
}
