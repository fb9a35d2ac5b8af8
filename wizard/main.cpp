// setwright: the start. Reads the start options (the usage and the
// invalid-option boxes end the program before any window or traffic), then
// opens the main window, whose loading searches for appliances.
#include "frmOBWizard.h"
#include "logic/start_options.h"
#include "session.h"  // kEnvMasterPassword: the master-password setting cvcom reads

#include <QApplication>

#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setWindowIcon(QIcon(QStringLiteral(":/bitmaps/icon.png")));
    // Qt has taken its own options (-platform, ...) out of argv by now.
    const QStringList arguments = QApplication::arguments();
    std::vector<std::string> tokens;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        tokens.push_back(arguments[i].toStdString());
    const char* master = std::getenv(kEnvMasterPassword);
    const StartParse parse = ParseStartOptions(CommandLineText(tokens), master ? master : "");
    if (parse.verdict != StartVerdict::Run) {
        DefaultMsgBox(nullptr, parse.message);
        return 0;
    }
    frmOBWizard window(parse.options, WizardSeams::Defaults());
    window.Form_Load();
    return app.exec();
}
