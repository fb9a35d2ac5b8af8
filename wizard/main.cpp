// setwright: the start (Main in modOBWizard.cpp) and the event loop.
#include "frmOBWizard.h"
#include "modOBWizard.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setWindowIcon(QIcon(QStringLiteral(":/bitmaps/icon.png")));
    // Qt has taken its own options (-platform, ...) out of the arguments.
    std::unique_ptr<frmOBWizard> window;
    const int status = Main(QApplication::arguments().mid(1), WizardSeams::Defaults(), &window);
    return status >= 0 ? status : app.exec();
}
