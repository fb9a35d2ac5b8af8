// Logging in: the silent login's paths, the password page and its
// messages, the password status of page 8, the exit notices.
#include "gui_fixture.h"

namespace {

// The "mac text" and "neither" rows expect this text as the second password tried when no master
// password is set.
constexpr const char* kMac1 = "02:43:56:00:00:01";
// The warning expected when the appliance answers 1 to a password change; the "\r\r" is part of
// the expected text.
const std::string kRule =
    "New password is not valid.\r\rIt must be at least 8 characters long, and it must contain "
    "at least 1 non-alphabetic character.";

// Puts one device of the given product on the fake, with the given password, then opens the wizard
// and presses Next once so the silent login runs. It returns the wizard on whatever page that
// login leads to.
std::unique_ptr<SetupWindow> Chosen(Seams& seams, const std::string& password,
                                    const char* product = "Corvane 5x",
                                    const StartOptions& options = {})
{
    seams.fake.devices = {Device(1, product)};
    seams.fake.password = password;
    auto w = OpenWizard(seams, options);
    Next(*w);
    return w;
}

// Turns each recorded login into "old" or "old -> new" in call order, so a test can compare the
// whole sequence of attempts with a plain vector of strings.
std::vector<std::string> Passwords(const GuiFake& fake)
{
    std::vector<std::string> p;
    for (const LoginCall& c : fake.logins)
        p.push_back(c.password + (c.newPassword.empty() ? "" : " -> " + c.newPassword));
    return p;
}

}  // namespace

class LoginTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and clears both variables, so every test starts without them
    // set.
    void init()
    {
        qunsetenv("CVCOM_FACTORY_PASSWORD");
        qunsetenv("CVCOM_MASTER_PASSWORD");
    }

    // Which password works decides the page and the status of page 8.
    void silentLoginPaths()
    {
        // A null status means the row does not look at page 8, as for a failed silent login that
        // stays on the password page.
        const struct {
            const char* name;
            std::string password;  // the appliance's
            std::string master;    // start option
            std::vector<std::string> sent;
            int page;
            const char* status;
        } rows[] = {
            {"factory",
             "tulip",
             "",
             {"tulip"},
             3,
             "Password is factory Default - please change it!"},
            {"master",
             "M4ster-pw",
             "M4ster-pw",
             {"tulip", "M4ster-pw"},
             3,
             "Password is Master PW or MAC addr. - OK!"},
            // The MAC text works but is no secret: never "OK!".
            {"mac text",
             kMac1,
             "",
             {"tulip", kMac1},
             3,
             "Password is the MAC address - anyone on the network can read it: please change "
             "it!"},
            {"neither", "Secret-1", "", {"tulip", kMac1}, 2, nullptr},
        };
        // Each row gets fresh seams, so recorded logins and message boxes never carry over between
        // rows.
        for (const auto& r : rows) {
            Seams seams;
            StartOptions options;
            // An empty master password is what makes the "neither" row try kMac1 second instead.
            options.sMasterPw = r.master;
            auto w = Chosen(seams, r.password, "Corvane 5x", options);
            QVERIFY2(Passwords(seams.fake) == r.sent, r.name);
            QVERIFY2(ShownPage(*w) == r.page, r.name);
            // Silent logins show no message box, whether they pass or fail.
            QVERIFY2(seams.boxes.empty(), r.name);
            for (const LoginCall& c : seams.fake.logins)
                QCOMPARE(c.user, std::string("admin"));
            if (r.status) {
                // Jumps straight to page 8 to read the password status label there.
                w->ShowPageForTest(8, false);
                QCOMPARE(Find<QLabel>(*w, "lblMasterPWorMAC")->text(),
                         QString::fromLatin1(r.status));
                QVERIFY(Find<QLabel>(*w, "lblMasterPWorMAC")->isVisible());
            }
        }
    }

    // Harborline appliances skip the LAN page.
    void harborlineGoesToTheWanPage()
    {
        Seams seams;
        // A factory password that works would land on page 3 for a Corvane product; Harborline
        // expects page 4.
        auto w = Chosen(seams, "tulip", "Harborline Edge 30");
        QCOMPARE(ShownPage(*w), 4);
    }

    void passwordPage()
    {
        Seams seams;
        auto w = Chosen(seams, "Secret-1");
        QCOMPARE(ShownPage(*w), 2);
        QCOMPARE(Find<QLabel>(*w, "lblStep_2")->text(), QStringLiteral("Enter Password"));
        // Only the current-password field is shown; the new and confirm fields and Label9 stay
        // hidden outside change mode.
        QVERIFY(!Find<QLineEdit>(*w, "txtStep2_2")->isVisible() &&
                !Find<QLineEdit>(*w, "txtStep2_3")->isVisible());
        QVERIFY(!Find<QLabel>(*w, "Label9")->isVisible());
        QCOMPARE(Find<QLineEdit>(*w, "txtStep2_0")->text(), QStringLiteral("admin"));
        QCOMPARE(QApplication::focusWidget(), Find<QLineEdit>(*w, "txtStep2_1"));
        QCOMPARE(Find<QLabel>(*w, "Label2")->text(),
                 QStringLiteral("This password is needed for logging on to "
                                "the appliance for configuration and service."));
        // Drops the silent login's calls so each row counts only the attempts made by typing.
        seams.fake.logins.clear();

        // A call count of 0 means the text is refused before anything is sent: blanks alone count
        // as no password.
        const struct {
            const char* typed;
            std::string message;  // "" : logged in
            size_t calls;
        } rows[] = {
            {"   ", "Please enter a password.", 0},
            {"wrong", "The login failed.", 1},
            // Never sent with "?" in place of what the appliance cannot store.
            {"S\xc3\xa9\xe2\x82\xacret",
             "The Password holds characters outside Latin-1 (ISO 8859-1), which the appliances "
             "cannot store.",
             0},
            {"Secret-1", "", 1},
        };
        for (const auto& r : rows) {
            // The same wizard is reused. Each failing row leaves it on page 2, so the succeeding
            // row has to come last.
            seams.boxes.clear();
            seams.fake.logins.clear();
            Find<QLineEdit>(*w, "txtStep2_1")->setText(QString::fromUtf8(r.typed));
            Next(*w);
            QCOMPARE(seams.fake.logins.size(), r.calls);
            if (r.message.empty()) {
                QVERIFY(seams.boxes.empty());
                QCOMPARE(ShownPage(*w), 3);
                QVERIFY(w->state().login.bPasswordEntered);
            } else {
                QCOMPARE(seams.Texts(), std::vector<std::string>{r.message});
                QCOMPARE(seams.boxes[0].icon, MsgIcon::Warning);
                QCOMPARE(ShownPage(*w), 2);
                // After any refusal the typed password is erased and focus returns to the field
                // for retyping.
                QCOMPARE(Find<QLineEdit>(*w, "txtStep2_1")->text(), QString());
                QCOMPARE(QApplication::focusWidget(), Find<QLineEdit>(*w, "txtStep2_1"));
            }
        }
    }

    // The new-password fields (from page 8's "here").
    void changingThePassword()
    {
        Seams seams;
        auto w = Chosen(seams, "tulip");
        w->ShowPageForTest(8, false);
        // Clicking Label16 on page 8 opens page 2 in change mode.
        QTest::mouseClick(Find<QLabel>(*w, "Label16"), Qt::LeftButton);
        QCOMPARE(ShownPage(*w), 2);
        QCOMPARE(Find<QLabel>(*w, "lblStep_2")->text(), QStringLiteral("Enter Passwords"));
        QVERIFY(Find<QLineEdit>(*w, "txtStep2_2")->isVisible() &&
                Find<QLabel>(*w, "Label9")->isVisible());
        QCOMPARE(Find<QLabel>(*w, "Label2")->text(),
                 QStringLiteral(" "));  // from the Advanced page

        const struct {
            const char* newPassword;
            const char* confirm;
            int32_t applianceAnswer;
            std::string message;
        } rows[] = {
            // Compared exactly as typed: a trailing blank is a different
            // password (it is sent untrimmed).
            {"Better-pw1 ", "Better-pw1", 0, "The passwords you typed do not match."},
            {"  ", "  ", 0, "You must specify a new password."},
            {"short", "short", 1, kRule},
        };
        for (const auto& r : rows) {
            seams.boxes.clear();
            seams.fake.logins.clear();
            // changeResult is the answer the fake gives to a change. With changeApplies false the
            // fake keeps "tulip", so every row starts from the same appliance password.
            seams.fake.changeResult = r.applianceAnswer;
            seams.fake.changeApplies = false;
            Find<QLineEdit>(*w, "txtStep2_1")->setText(QStringLiteral("tulip"));
            Find<QLineEdit>(*w, "txtStep2_2")->setText(QString::fromLatin1(r.newPassword));
            Find<QLineEdit>(*w, "txtStep2_3")->setText(QString::fromLatin1(r.confirm));
            Next(*w);
            QCOMPARE(seams.Texts(), std::vector<std::string>{r.message});
            QCOMPARE(seams.boxes[0].icon, MsgIcon::Warning);
            QCOMPARE(ShownPage(*w), 2);
            QCOMPARE(Find<QLineEdit>(*w, "txtStep2_2")->text(), QString());
            QCOMPARE(Find<QLineEdit>(*w, "txtStep2_3")->text(), QString());
            // Focus goes to the new-password field, not the current one, after a change is
            // refused.
            QCOMPARE(QApplication::focusWidget(), Find<QLineEdit>(*w, "txtStep2_2"));
        }

        seams.boxes.clear();
        seams.fake.logins.clear();
        seams.fake.changeResult = 0;
        // Now the fake stores the new password, so the login that follows the change must use it.
        seams.fake.changeApplies = true;
        Find<QLineEdit>(*w, "txtStep2_1")->setText(QStringLiteral("tulip"));
        Find<QLineEdit>(*w, "txtStep2_2")->setText(QStringLiteral("Better-pw1 "));
        Find<QLineEdit>(*w, "txtStep2_3")->setText(QStringLiteral("Better-pw1 "));
        Next(*w);
        QVERIFY(seams.boxes.empty());
        // Two calls are expected: the change from "tulip", then a login with the new password,
        // trailing blank kept.
        QCOMPARE(Passwords(seams.fake),
                 (std::vector<std::string>{"tulip -> Better-pw1 ", "Better-pw1 "}));
        QCOMPARE(ShownPage(*w), 8);  // back to the Advanced page
        QCOMPARE(Find<QLabel>(*w, "lblMasterPWorMAC")->text(),
                 QStringLiteral("Password is customized - OK!"));
    }

    // Credentials the library would refuse are refused first, with their
    // own message, and never sent.
    void overlongMasterPasswordIsNotSent()
    {
        Seams seams;
        StartOptions options;
        // The 100 characters are over the limit that the expected message mentions as 99.
        options.sMasterPw = std::string(100, 'm');
        auto w = Chosen(seams, "Secret-1", "Corvane 5x", options);
        // Only the factory attempt is sent; the overlong master password is refused before any
        // call.
        QCOMPARE(Passwords(seams.fake), std::vector<std::string>{"tulip"});
        QCOMPARE(seams.boxes.size(), size_t(1));
        QCOMPARE(seams.boxes[0].icon, MsgIcon::Warning);
        QVERIFY(QString::fromLatin1(seams.boxes[0].text).contains(QStringLiteral("99")));
        QCOMPARE(ShownPage(*w), 2);
    }

    void exitNotices()
    {
        // With onPage1 set, no notice is expected. The router product's notice lacks the hint
        // about running the Setwright.
        const struct {
            std::string password;
            const char* product;
            bool onPage1;
            std::vector<std::string> texts;
        } rows[] = {
            {"tulip",
             "Corvane 5x",
             false,
             {" >>>>> The password is still default 'tulip' - this is not secure - remember to "
              "change it!<<<<< \n   To secure the password - 1: Run the Setwright and 2: Select "
              "[Advanced Options] on Screen 2.   "}},
            {"tulip",
             "VEL7K-4G Router",
             false,
             {" >>>>> The password is still default 'tulip' - this is not secure - remember to "
              "change it!<<<<< \n      "}},
            {"tulip", "Corvane 5x", true, {}},
            {kMac1, "Corvane 5x", false, {" [The password is now MAC address.] "}},
        };
        for (const auto& r : rows) {
            Seams seams;
            auto w = Chosen(seams, r.password, r.product);
            // Steps back once from the page the login reached before pressing Exit.
            if (r.onPage1)
                Back(*w);
            // Drops messages from opening the wizard so only exit notices are compared.
            seams.boxes.clear();
            Click(*w, "cmdNav_1");
            QCOMPARE(seams.Texts(), r.texts);
            // The icon follows the text: a notice starting with " [" is informational, and every
            // other one is an error.
            for (const WizMessage& m : seams.boxes)
                QCOMPARE(m.icon,
                         m.text.rfind(" [", 0) == 0 ? MsgIcon::Information : MsgIcon::Error);
            QVERIFY(!w->isVisible());
        }
        // The close box shows the same as Exit.
        std::vector<std::string> texts[2];
        // Pass 0 exits with the Exit button and pass 1 with the window's close box. Both use the
        // router product, whose exit gives exactly one notice.
        for (int closeBox = 0; closeBox < 2; ++closeBox) {
            Seams seams;
            auto w = Chosen(seams, "tulip", "VEL7K-4G Router");
            seams.boxes.clear();
            if (closeBox)
                w->close();
            else
                Click(*w, "cmdNav_1");
            QVERIFY(!w->isVisible());
            texts[closeBox] = seams.Texts();
        }
        QCOMPARE(texts[0].size(), size_t(1));
        // Both ways of leaving must produce identical notices.
        QCOMPARE(texts[1], texts[0]);
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(LoginTest)
#include "login_test.moc"
