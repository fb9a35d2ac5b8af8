// The program's language: Setwright's own catalogue (compiled in under
// :/i18n) and Qt's catalogue for its standard texts (the buttons of a
// message box), both chosen by a locale, and the page logic's texts
// (logic/tr.h) routed through the same catalogue.
//
// English needs no catalogue: the sources are the English texts, so a
// locale without a catalogue (C, POSIX, en_*) shows them exactly.
#pragma once

#include <QLocale>

// Replaces the translators a previous call installed (none at first) with
// those for locale's UI languages; returns whether Setwright's own
// catalogue was found for it. Call it on the GUI thread, after the
// application object exists and before the device thread starts.
bool InstallTranslations(const QLocale& locale = QLocale::system());
