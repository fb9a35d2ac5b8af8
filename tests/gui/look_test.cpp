// How the pages look to the person in front of them: text that a disabled
// field still shows must stay readable (4.5:1 against its background, the
// contrast that body text needs).
#include "appliance_rig.h"
#include "translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyleFactory>

#include <cmath>
#include <map>
#include <memory>

namespace {

// Relative luminance and contrast ratio as the web content accessibility
// guidelines define them.
double Luminance(const QColor& c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every disabled control on the shown page that holds a text, with the
// contrast of that text against its own background.
struct Shown {
    QString name;
    QString text;
    double contrast;
};

std::vector<Shown> DisabledTexts(QWidget* page)
{
    std::vector<Shown> out;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isEnabled())
            continue;
        const QPalette& p = w->palette();
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit && !edit->text().isEmpty())
            out.push_back({w->objectName(), edit->text(),
                           Contrast(p.color(QPalette::Disabled, QPalette::Text),
                                    p.color(QPalette::Disabled, QPalette::Base))});
        else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->currentIndex() >= 0)
            out.push_back({w->objectName(), combo->currentText(),
                           Contrast(p.color(QPalette::Disabled, QPalette::Text),
                                    p.color(QPalette::Disabled, QPalette::Base))});
        else if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty())
            out.push_back({w->objectName(), label->text(),
                           Contrast(p.color(QPalette::Disabled, QPalette::WindowText),
                                    p.color(QPalette::Disabled, QPalette::Window))});
    }
    return out;
}

// The contrast of a picture's sharpest detail against its most common
// colour: text drawn on a background.
double SharpestContrast(const QImage& image)
{
    std::map<QRgb, int> count;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++count[image.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    for (const auto& [rgb, n] : count)
        if (n > most)
            background = rgb, most = n;
    double best = 1.0;
    for (const auto& [rgb, n] : count)
        best = std::max(best, Contrast(QColor(rgb), QColor(background)));
    return best;
}

}  // namespace

class LookTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { InstallTranslations(QLocale::c()); }

    // Page 4 in DHCP mode greys the static address fields that still hold
    // the appliance's addresses; every page of every kind is looked at.
    void disabledFieldsStayReadable()
    {
        int greyedWithValue = 0;
        for (int kind : {0, 2, 4, 5}) {
            Rig r(kind);
            for (int guard = 0; guard < 12 && r.w->state().iStep != 9; ++guard) {
                if (r.w->state().iStep == 4) {
                    auto* mode = r.w->findChild<QComboBox*>(QStringLiteral("cmbMode_0"));
                    mode->setCurrentIndex(1);  // DHCP
                }
                QWidget* page =
                    r.w->findChild<QWidget*>(QStringLiteral("picStep_%1").arg(r.w->state().iStep));
                for (const Shown& s : DisabledTexts(page)) {
                    QVERIFY2(s.contrast >= 4.5,
                             qPrintable(QStringLiteral("kind %1 page %2: %3 \"%4\" at %5:1")
                                            .arg(kind)
                                            .arg(r.w->state().iStep)
                                            .arg(s.name, s.text)
                                            .arg(s.contrast, 0, 'f', 2)));
                    greyedWithValue +=
                        qobject_cast<QLineEdit*>(page->findChild<QWidget*>(s.name)) != nullptr;
                }
                const int before = r.w->state().iStep;
                Click(*r.w, "cmdNav_3");
                if (r.w->state().iStep == before)
                    break;
            }
        }
        QVERIFY(greyedWithValue > 0);
    }

    // Page 8's Apply, then its password link: the disabled button on page 2
    // reads Save/Reboot, not Apply.
    void disabledSaveButtonNeverCarriesAnotherPagesCaption()
    {
        Rig r(0);
        r.WalkTo(3);
        ClickLink(*r.w, "lblAdvanced");
        auto* save = r.w->findChild<QPushButton*>(QStringLiteral("cmdNav_4"));
        QCOMPARE(save->text(), QStringLiteral("Apply"));
        QTest::mouseClick(r.w->findChild<QLabel*>(QStringLiteral("Label16")), Qt::LeftButton);
        QCOMPARE(r.w->state().iStep, 2);
        QVERIFY(!save->isEnabled());
        QCOMPARE(save->text(), QStringLiteral("Save/Reboot"));
    }

    // A successful Apply says so; the next page does not repeat it.
    void successfulApplyIsVisible()
    {
        Rig r(0);
        r.WalkTo(3);
        ClickLink(*r.w, "lblAdvanced");
        QTest::mouseClick(r.w->findChild<QPushButton*>(QStringLiteral("cmdNav_4")), Qt::LeftButton);
        QCOMPARE(r.Texts(), std::vector<std::string>{});
        auto* status = r.w->findChild<QLabel*>(QStringLiteral("lblProgress"));
        QVERIFY(status->isVisible());
        QCOMPARE(status->text(), QStringLiteral("The settings were written to the appliance."));
        QTest::mouseClick(r.w->findChild<QPushButton*>(QStringLiteral("cmdNav_2")), Qt::LeftButton);
        QCOMPARE(r.w->state().iStep, 3);
        QVERIFY(!status->isVisible());
    }

    // Page 8's side headings look alike whatever the password status says;
    // a factory or MAC-text password is bold in the status line.
    void page8SideHeadingsShareOneStyle()
    {
        Rig r(0);
        r.WalkTo(3);
        ClickLink(*r.w, "lblAdvanced");
        QCOMPARE(r.w->state().iStep, 8);
        auto* password = r.w->findChild<QWidget*>(QStringLiteral("frmPassword"));
        auto* reset = r.w->findChild<QLabel*>(QStringLiteral("Label1"))->parentWidget();
        QCOMPARE(password->font().bold(), reset->font().bold());
        QCOMPARE(password->font().pointSizeF(), reset->font().pointSizeF());
        auto* status = r.w->findChild<QLabel*>(QStringLiteral("lblMasterPWorMAC"));
        QVERIFY(status->isVisible());
        QVERIFY(status->font().bold());  // the factory password is in force
    }

    // Page 8's DNS fields start at one x, those of the master DNS frame
    // too, in English and in German (whose captions are longer).
    void page8DnsFieldsLineUp_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("English") << QLocale::c();
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
    }
    void page8DnsFieldsLineUp()
    {
        QFETCH(QLocale, locale);
        InstallTranslations(locale);
        Rig r(0);
        r.WalkTo(3);
        ClickLink(*r.w, "lblAdvanced");
        QCOMPARE(r.w->state().iStep, 8);
        const auto left = [&r](const char* name, bool group) {
            QWidget* w = r.w->findChild<QWidget*>(QString::fromLatin1(name));
            if (group)
                w = w->parentWidget();  // the address group holding the box
            return w->mapTo(r.w.get(), QPoint()).x();
        };
        const int column = left("cmbDNSUseISP", false);
        const struct {
            const char* name;
            bool group;
        } fields[] = {{"txt_ip_32", true},   {"txtDNSDomain", false}, {"txtDNSSubnet", false},
                      {"txt_ip_36", true},   {"txt_ip_40", true},     {"cmbDNSAccess", false},
                      {"cmbDNSProxy", false}};
        for (const auto& f : fields)
            QVERIFY2(left(f.name, f.group) == column,
                     qPrintable(QStringLiteral("%1 at %2, the column at %3")
                                    .arg(QLatin1String(f.name))
                                    .arg(left(f.name, f.group))
                                    .arg(column)));
    }

    // The button Enter presses looks like the default button: Next while a
    // field has the focus, the focused button of the bar otherwise. The
    // keyboard focus shows on its own, also on the default button.
    void focusOnAButtonIsNotTheDefaultLook()
    {
        Rig r(0);
        r.WalkTo(3);
        auto* back = r.w->findChild<QPushButton*>(QStringLiteral("cmdNav_2"));
        auto* next = r.w->findChild<QPushButton*>(QStringLiteral("cmdNav_3"));
        r.w->findChild<QWidget*>(QStringLiteral("txt_ip_4"))->setFocus(Qt::TabFocusReason);
        QVERIFY(next->isDefault());
        QVERIFY(!back->isDefault());
        const QImage defaultLook = next->grab().toImage();
        next->setFocus(Qt::TabFocusReason);
        QVERIFY(next->isDefault());
        QVERIFY(next->grab().toImage() != defaultLook);
        back->setFocus(Qt::TabFocusReason);
        QVERIFY(back->isDefault());
        QVERIFY(!next->isDefault());
        QVERIFY(next->grab().toImage() != defaultLook);
    }

    // The chosen appliance on page 1 stays readable in every style the
    // program can run with (Windows' own style draws a selected row light
    // and keeps the text's colour; the others fill it dark). 3:1, the
    // least contrast for a control's text, which Qt's own Fusion selection
    // (white on #308cc6, 3.7:1) meets.
    void selectedApplianceIsReadableInEveryStyle_data()
    {
        QTest::addColumn<QString>("style");
        for (const QString& key : QStyleFactory::keys())
            QTest::newRow(qPrintable(key)) << key;
    }

    void selectedApplianceIsReadableInEveryStyle()
    {
        QFETCH(QString, style);
        std::unique_ptr<QStyle> look(QStyleFactory::create(style));
        Rig r(0);
        auto* list = r.w->findChild<QListWidget*>(QStringLiteral("List1"));
        list->setStyle(look.get());
        QCOMPARE(list->count(), 1);
        QVERIFY(list->item(0)->isSelected());
        const QRect row = list->visualItemRect(list->item(0));
        const double contrast = SharpestContrast(list->viewport()->grab(row).toImage());
        list->setStyle(nullptr);
        QVERIFY2(contrast >= 3.0, qPrintable(QStringLiteral("%1:1").arg(contrast, 0, 'f', 2)));
    }

    // Page 9's password warning after a Finish that made the MAC text the
    // password stands out without looking like a link: no underline.
    void page9WarningIsNoLink()
    {
        Rig r(0);
        r.WalkTo(7);
        QTest::mouseClick(r.w->findChild<QPushButton*>(QStringLiteral("cmdNav_3")), Qt::LeftButton);
        QCOMPARE(r.w->state().iStep, 9);
        auto* warning = r.w->findChild<QLabel*>(QStringLiteral("Label10"));
        QVERIFY(warning->isVisible());
        QVERIFY(warning->text().contains(QStringLiteral("MAC address")));
        QVERIFY(!warning->font().underline());
        QVERIFY(warning->font().bold());
    }
};

QTEST_MAIN(LookTest)
#include "look_test.moc"
