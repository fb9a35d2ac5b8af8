// The program's language: the German catalogue compiled into the program,
// chosen by the locale, reaching the page logic's texts too; English
// locales and C keep the exact English texts.
#include "logic/discovery.h"
#include "logic/navigation.h"
#include "logic/tr.h"
#include "translation.h"

#include <QCoreApplication>
#include <QTest>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Logic texts are Latin-1 bytes.
QString Shown(const std::string& latin1) { return QString::fromLatin1(latin1); }

}  // namespace

class TranslationTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { InstallTranslations(QLocale::c()); }

    // main() set LC_ALL=de_DE.UTF-8 before the application existed, as a
    // German desktop session does (under Wine the test's environment sets
    // it, from which Wine takes the user's locale).
    void theSystemLocaleChoosesGerman()
    {
        QCOMPARE(QLocale::system().language(), QLocale::German);
        QVERIFY(InstallTranslations());
        QCOMPARE(Shown(InvalidIpMessage().text), QStringLiteral("Ungültige IP-Adresse!"));
    }

    void germanTextsTakeTheirArguments_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("title with an interface name")
            << QByteArray("Enter %1 Parameters") << QStringList{QStringLiteral("LAN/DEV1")}
            << QStringLiteral("Parameter für LAN/DEV1 eingeben");
        QTest::newRow("two arguments")
            << QByteArray("Saving stopped at %1: %2.")
            << QStringList{QStringLiteral("Password"), QStringLiteral("CV_TIMEOUT")}
            << QStringLiteral("Speichern abgebrochen bei Password: CV_TIMEOUT.");
        QTest::newRow("accelerator kept")
            << QByteArray("&Next >") << QStringList{} << QStringLiteral("&Weiter >");
        QTest::newRow("line breaks kept")
            << QByteArray("To set %1 parameters only, press [Save/Reboot]\r\r"
                          "To continue the Setwright press [Next >]")
            << QStringList{QStringLiteral("LAN/DEV1")}
            << QStringLiteral("Um nur die Parameter für LAN/DEV1 zu setzen, drücken Sie "
                              "[Speichern/Neustart]\r\rUm mit Setwright fortzufahren, drücken "
                              "Sie [Weiter >]");
    }
    void germanTextsTakeTheirArguments()
    {
        QFETCH(QByteArray, source);
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        QVERIFY(InstallTranslations(QLocale(QLocale::German, QLocale::Germany)));
        std::vector<std::string> values;
        for (const QString& a : args)
            values.push_back(a.toStdString());
        const std::vector<std::string_view> views(values.begin(), values.end());
        QCOMPARE(Shown(FillArguments(Setwright::tr(source.constData()), views)), expected);
    }

    // A device without a name is listed in the program's language.
    void unnamedDeviceInTheList()
    {
        const uint8_t mac[6] = {0x02, 0x43, 0x56, 0x00, 0x00, 0x01};
        uint8_t product[64] = "Corvane 5x", firmware[64] = "4.2.1", device[64] = {};
        QVERIFY(InstallTranslations(QLocale(QLocale::German, QLocale::Germany)));
        QVERIFY(Shown(DeviceListLine(mac, product, firmware, device))
                    .contains(QStringLiteral("\t[Unbenanntes Gerät]    \t")));
        QVERIFY(!InstallTranslations(QLocale::c()));
        QVERIFY(Shown(DeviceListLine(mac, product, firmware, device))
                    .contains(QStringLiteral("\t[Unnamed Device]       \t")));
    }

    void englishAndCShowTheSourceTexts_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("C") << QLocale::c();
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom);
    }
    void englishAndCShowTheSourceTexts()
    {
        QFETCH(QLocale, locale);
        QVERIFY(InstallTranslations(QLocale(QLocale::German, QLocale::Germany)));
        QVERIFY(!InstallTranslations(locale));  // no catalogue: the sources are the texts
        QCOMPARE(Shown(InvalidIpMessage().text), QStringLiteral("Invalid IP address!"));
        QCOMPARE(Shown(Setwright::tr("Enter %1 Parameters", "WAN/UPLINK")),
                 QStringLiteral("Enter WAN/UPLINK Parameters"));
        QCOMPARE(QCoreApplication::translate("Setwright", "&Next >"), QStringLiteral("&Next >"));
    }

    // Qt's own texts (a message box's buttons) follow where Debian ships
    // Qt's catalogues (qt6-translations-l10n).
    void qtsOwnTextsFollow()
    {
        QVERIFY(InstallTranslations(QLocale(QLocale::German, QLocale::Germany)));
        const QString yes = QCoreApplication::translate("QPlatformTheme", "&Yes");
        if (yes == QStringLiteral("&Yes"))
            QSKIP("Qt's German catalogue is not installed");
        QCOMPARE(yes, QStringLiteral("&Ja"));
    }
};

int main(int argc, char** argv)
{
    qputenv("LC_ALL", "de_DE.UTF-8");
    QCoreApplication app(argc, argv);
    TranslationTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "translation_test.moc"
