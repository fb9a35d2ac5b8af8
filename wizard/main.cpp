// setwright: the start (Main in program.cpp) and the event loop.
#include "logic/start_options.h"
#include "program.h"
#include "setup_window.h"
#include "terminal.h"
#include "translation.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string Printed(const char* format, const std::string& argument)
{
    const int size = std::snprintf(nullptr, 0, format, argument.c_str());
    std::string text(size_t(size > 0 ? size : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, format, argument.c_str());
    return text;
}

// --version and --help answer on the terminal wherever they stand, before
// any display is needed (packaging, man pages, a shell without a desktop);
// the wizard's own options, /HELP among them, keep their boxes. The first of
// the two wins. The answer, or empty.
std::string ConsoleAnswer(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0)
            return Printed("setwright %s\n", CV_VERSION);
        if (std::strcmp(argv[i], "--help") == 0) {
            return Printed(
                "Usage: setwright [/OPTION[=VALUE]]...\n"
                "The setup wizard for Corvane family appliances: finds them on the local\n"
                "networks (UDP broadcasts to 255.255.255.255, port 8888, through every "
                "IPv4\n"
                "interface), logs in, edits their network and remote-service settings, "
                "saves\n"
                "and reboots them.\n\n"
                "%s\n\n"
                "The master password can also come from $CVCOM_MASTER_PASSWORD, which "
                "other\n"
                "local users cannot read from the process list.\n\n"
                "  --help     show this help on the terminal\n"
                "  --version  show the version on the terminal\n\n"
                "Exit status: 0 success, 64 an option that is not valid.\n",
                UsageText());
        }
    }
    return {};
}

}  // namespace

int main(int argc, char** argv)
{
    if (const std::string answer = ConsoleAnswer(argc, argv); !answer.empty()) {
        if (TermWrite(answer))
            return 0;
        // Started from a desktop shortcut on Windows: no terminal to answer on.
        QApplication app(argc, argv);
        QMessageBox::information(nullptr, QStringLiteral("setwright"),
                                 QString::fromStdString(answer));
        return 0;
    }
    QApplication app(argc, argv);
    app.setWindowIcon(QIcon(QStringLiteral(":/bitmaps/icon.png")));
    // The language follows the locale (LANG, LC_MESSAGES, LC_ALL); before the
    // first text is made, so the usage box is translated too.
    InstallTranslations();
    // Qt has taken its own options (-platform, ...) out of the arguments.
    std::unique_ptr<SetupWindow> window;
    const int status = Main(QApplication::arguments().mid(1), WizardSeams::Defaults(), &window);
    return status >= 0 ? status : app.exec();
}
