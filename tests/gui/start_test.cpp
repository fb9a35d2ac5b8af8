// The start: options from the command line (and the master-password
// setting), the usage and invalid-option boxes, no window after them.
#include "gui_fixture.h"
#include "program.h"

namespace {

const char* kUsageStart = "Available Start Option:\n\n  /DONTreboot \n";

}  // namespace

class StartTest : public QObject {
    Q_OBJECT

private slots:
    void init() { qunsetenv("CVCOM_MASTER_PASSWORD"); }

    void optionTable()
    {
        const struct {
            QStringList arguments;
            std::string box;  // "" : the window opens; "usage" : the usage box
            StartOptions options;
        } rows[] = {
            {{}, "", {}},
            {{"/dontReboot"}, "", {true, "", "", "", ""}},
            {{"/flserver=Ferry.Example", "/HLSERVER=10.1.2.3", "/HlToken=Tok=en="},
             "",
             {false, "Ferry.Example", "10.1.2.3", "Tok", ""}},
            {{"/HLTOKEN="}, "", {}},
            {{"/MASTERPW=Pw"}, "", {false, "", "", "", "Pw"}},
            {{"/FLSERVER"}, "Then Start Option [/FLSERVER] is not a valid option (try: /help)", {}},
            // The token is shown only up to its first "=": the rest may be
            // a secret.
            {{"/MASTERPASS=hunter2"},
             "Then Start Option [/MASTERPASS] is not a valid option (try: /help)",
             {}},
            {{"/DONTREBOOT", ""}, "Then Start Option [] is not a valid option (try: /help)", {}},
            {{"/help"}, "usage", {}},
            {{"/?"}, "usage", {}},
            {{"/DONTREBOOT", "/HELP"}, "usage", {}},
            {{"/bogus", "/HELP"},
             "Then Start Option [/bogus] is not a valid option (try: /help)",
             {}},
            {{"/FLSERVER=a b"}, "Then Start Option [b] is not a valid option (try: /help)", {}},
        };
        for (const auto& r : rows) {
            Seams seams;
            std::unique_ptr<SetupWindow> window;
            const int status = Main(r.arguments, seams.Make(), &window);
            const QString what = r.arguments.join(QLatin1Char(' '));
            if (r.box.empty()) {
                QVERIFY2(status < 0 && window, qPrintable(what));
                QVERIFY2(window->options() == r.options, qPrintable(what));
                QVERIFY2(seams.boxes.empty(), qPrintable(what));
                window->close();
                continue;
            }
            // The usage box is an answer; an invalid option a usage error.
            QVERIFY2(status == (r.box == "usage" ? 0 : 64) && !window, qPrintable(what));
            QVERIFY2(seams.fake.log.empty() && seams.creates == 0, qPrintable(what));
            QCOMPARE(seams.boxes.size(), size_t(1));
            QCOMPARE(seams.boxes[0].icon, MsgIcon::None);
            QCOMPARE(seams.boxes[0].buttons, MsgButtons::Ok);
            QCOMPARE(seams.boxes[0].caption, std::string("Appliance Setwright"));
            if (r.box == "usage")
                QVERIFY2(seams.boxes[0].text.rfind(kUsageStart, 0) == 0, qPrintable(what));
            else
                QCOMPARE(seams.boxes[0].text, r.box);
        }
    }

    // The master password from the setting, off the command line; the
    // option wins when it has a value.
    void masterPasswordSetting()
    {
        qputenv("CVCOM_MASTER_PASSWORD", "from-setting");
        const struct {
            QStringList arguments;
            const char* master;
        } rows[] = {{{}, "from-setting"}, {{"/MASTERPW=typed"}, "typed"}};
        for (const auto& r : rows) {
            Seams seams;
            std::unique_ptr<SetupWindow> window;
            Main(r.arguments, seams.Make(), &window);
            QVERIFY(window);
            QCOMPARE(window->options().sMasterPw, std::string(r.master));
            window->close();
        }
    }
};

QTEST_MAIN(StartTest)
#include "start_test.moc"
