// The wizard's module: the string table, the program title and version,
// the captions that come from the string table (LoadControlTexts), the
// main window caption (SetWindowTitle) and the tab stops of the appliance
// list (SetListTabStops). The start options and the address conversions
// live in the page logic (wizard/logic).
#pragma once

#include "seams.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QListWidget;
class QWidget;
class SetupWindow;

// The program's start: reads the start options from the arguments (after
// the program name) and the master-password setting; a help request or an
// invalid option shows its box and ends with no window (null *window) and
// no appliance traffic. Otherwise creates and loads the main window. Returns
// the exit status when the program ends here (0 after the usage box, 64 after
// an invalid option), else -1.
int Main(const QStringList& arguments, const WizardSeams& seams,
         std::unique_ptr<SetupWindow>* window);

// Project version, passed in by CMake (9.6.21403).
inline constexpr int kVersionMajor = SETWRIGHT_VERSION_MAJOR;
inline constexpr int kVersionMinor = SETWRIGHT_VERSION_MINOR;
inline constexpr int kVersionBuild = SETWRIGHT_VERSION_BUILD;

// The string table: the text of a number, following "_" continuations (a
// text ending in "_" goes on with the next number, the "_" dropped).
// Empty for numbers that name no text.
QString StringTableText(int number);

// "Appliance Setwright" (string 10): caption of every message box that
// names none of its own.
QString ProgramTitle();

// For every control of form whose Tag is a string-table number: buttons
// and labels get the text as caption, frames as title, images (property
// "isImage") the bitmap resource ":/bitmaps/<n>.png"; picture boxes
// (property "isPictureBox") and controls without a caption are skipped, as
// are numbers without a text.
void LoadControlTexts(QWidget* form);

// "Appliance Setwright v9.6 (Build 21403)".
QString WindowTitleText();
void SetWindowTitle(QWidget* window);

// Tab stops in dialog-template units; the list's delegate draws the TAB
// separated columns of each line at them.
void SetListTabStops(QListWidget* list, const std::vector<int>& stops);
