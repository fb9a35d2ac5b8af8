// SetupWindow: the wizard's main window. One page at a time over a bar of
// navigation buttons.
//
// Which page leads where (Next; Back in brackets), by product kind:
//   kind 0: 1 -> (2) -> 3 -> 4 -> 5 -> 6 -> 7 -> 9
//   kind 2: 1 -> (2) -> 3 -> 4 -> 11 -> 5 -> 6 -> 7 -> 9
//   kind 4: 1 -> (2) -> 3 -> 4 -> 11 -> 6 -> 7 -> 9
//   kind 5: 1 -> (2) -> 4 -> 6 -> 7 -> 9
// Page 2 only when the silent login fails (or a password change is asked
// for); page 8 (Advanced) from page 3's link; 9 is the reboot page; pages 0
// and 10 exist and are never shown. The page order, checks and messages are
// decided by the page logic (wizard/logic); this class shows and collects,
// and its handlers are split by topic into setup_window_<topic>.cpp: nav
// (ShowStep, SetNavButtons, the buttons), discovery (page 1), login (page 2,
// password status and notices), settings, saving, advanced (page 8),
// address_boxes, build (the controls).
//
// Threads: every device call runs on the device thread (devicethread.h)
// through objCvCom, a DeviceProxy; the window waits in a local event loop
// without user input. A close asked for while an action runs (a message box
// shown in the middle of a sequence would otherwise deliver it) waits until
// the action has ended, so the object is never released under it.
//
// Every control is private; its object name ("txt_ip_4", "cmdNav_3",
// "Label12") is how tests, screenshots and the lab drivers find it.
#pragma once

#include "controls.h"
#include "devicethread.h"
#include "link_label.h"
#include "logic/navigation.h"
#include "logic/remote_pages.h"
#include "logic/save.h"
#include "logic/settings_work.h"
#include "logic/start_options.h"
#include "logic/wizard_state.h"
#include "seams.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QElapsedTimer;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QPushButton;
class QTimer;
class AboutDialog;
class AddressEdit;
class AdvancedOptionsPage;
class ApplianceListPage;
class FerrylinkSettingsPage;
class FinishPage;
class HarborlineSettingsPage;
class LanSettingsPage;
class PasswordPage;
class RebootPage;
class Wan2SettingsPage;
class WanSettingsPage;
class WizardPage;

class SetupWindow : public QWidget, private DeviceWaitObserver {
    Q_OBJECT

public:
    SetupWindow(const StartOptions& options, WizardSeams seams, QWidget* parent = nullptr);
    ~SetupWindow() override;

    // Sizes the window, creates the automation object, resets every page,
    // fills the lists and shows page 1 (which searches).
    void Load();

    // The wizard's variables (the page shown, the login, the kind, the
    // values read and typed).
    const WizardState& state() const { return state_; }
    const StartOptions& options() const { return options_; }
    // Whether the automation object exists.
    bool HasCvCom() const { return device_.HasObject(); }

    // Test hooks: a test that starts on a later page (or from a state a
    // user reaches only through an appliance of its own) sets the state and
    // shows the page as navigation would. Nothing of the program calls them.
    WizardState& StateForTest() { return state_; }
    void ShowPageForTest(int page, bool askNewPassword = false) { ShowStep(page, askNewPassword); }

signals:
    // After every page shown to its end (tests and screenshots).
    void stepShown(int page);
    // Each progress text of the settings work, as the window shows it.
    void progressShown(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // ---- pages and navigation (setup_window_nav.cpp)
    void ShowStep(int page, bool askNewPassword);
    void SetNavButtons(const PageSetup& setup);
    // Back, Next and Save/Reboot share one width: the form's, or the
    // widest caption's where that needs more (a translation).
    void SizeNavButtons();
    static constexpr int kNavButtonWidth = 89;
    // The buttons of the bar, in their order (Help, never shown, has none).
    enum class NavAction { Exit, Back, Next, Save };
    void Navigate(NavAction pressed);
    // Runs an address check of the page logic over its group; false (with
    // the message shown and the box focused) when a box fails.
    bool CheckAddresses(const AddressCheck& check);
    // Page 3's device name, when its box is in use: false (with the message
    // shown and the box focused) when a character is not allowed.
    bool DeviceNameAccepted();
    // Every page control back to its load-time state (a new appliance was
    // chosen: nothing of the previous one may be shown or written).
    void ResetPageControls();

    // ---- page 1 (setup_window_discovery.cpp)
    void FillDeviceList();
    void SearchAgain();
    void ShowSelectedAppliance();
    // The appliance part of Next on page 1; false when it stopped.
    bool ChooseSelectedAppliance();

    // ---- login and password (setup_window_login.cpp)
    void PreparePasswordPage(bool askNewPassword);
    // Next on page 2: true when the login or change succeeded.
    bool PasswordPageNext();
    // The silent login after the choice: 0, 99 (refused: page 2), or
    // CV_COMMUNICATION_BROKEN (no answer: page 1 stays).
    int32_t DefaultLogin();
    MsgAnswer AskDefaultPassword();
    void ShowPasswordStatus();
    void ShowExitNotices();

    // ---- the settings pages (setup_window_settings.cpp: reading, showing, collecting)
    int32_t PrepareConfigPages();
    // Every settings control from state.pages and the entry flags.
    void ShowSettingsPages();
    // What the user typed or picked back into state.pages; false (with the
    // message shown and the box focused) when a text is not Latin-1.
    bool CollectSettingsPages();
    void ModeChosen(int index);
    void SwitchAddressEntry(AddressEntry which);
    // The start options and the progress line for the settings work.
    SettingsContext Context();
    // Runs a whole piece of settings work with the automation object on the
    // device thread: one hand-over for a sequence of calls, not one per
    // call. The window waits meanwhile (no user input) and shows the
    // progress the work reports; the progress line is hidden afterwards.
    void RunSettingsWork(const std::function<void(ICCvComIf*)>& work);
    // The progress line: the settings work's current call, once it changed.
    void ShowSettingsProgress();

    // ---- saving (setup_window_saving.cpp)
    // Finish: 0 when every store succeeded (page 9 follows).
    int32_t SaveSequence();
    // Page 7's password box and notice, as the password now stands.
    void ShowFinishPassword();
    // The short sequence; the page to show next (9, 3, or 0: stay).
    int SaveLanAndReboot();
    void ShowRebootPage(int fromPage);
    void CopySettingsToClipboard();

    // ---- page 8 (setup_window_advanced.cpp)
    void OpenAdvancedPage();
    // Back and Apply on page 8; false when the page stays.
    bool AdvancedBack();
    void AdvancedApply();
    // Page 8's fields to the appliance, with the messages: true when all
    // were written.
    bool WriteAdvanced();
    void FactoryReset();

    // ---- clipboard: only the wizard's own summary is ever cleared
    void PutOnClipboard(const QString& text);
    void ClearOwnClipboard();

    // ---- the seams
    MsgAnswer MsgBox(const WizMessage& message);
    bool OpenUrl(const QString& url);
    ICCvComIf* objCvCom() { return &proxy_; }

    // ---- address groups (setup_window_address_boxes.cpp): each page's
    // groups by what they hold, for the page checks.
    AddressEdit* addressGroup(AddressGroup group) const;
    // The widget's own enabled flag (its page may be disabled while hidden).
    static bool OwnEnabled(const QWidget* w);

    WizardState state_;

    // ---- controls
    QStackedWidget* pages_ = nullptr;
    ControlArray<WizardPage> picStep;  // pages 1..9 and 11
    // Each page by the number the page logic gives its title.
    std::map<int, WizardPage*> titleIndex_;
    QWidget* picNav = nullptr;
    ControlArray<QPushButton> cmdNav;  // 0 Help (never visible), 1 Exit, 2 Back, 3 Next, 4 Save

    ApplianceListPage* appliancePage_ = nullptr;
    PasswordPage* passwordPage_ = nullptr;
    FinishPage* finishPage_ = nullptr;
    RebootPage* rebootPage_ = nullptr;
    LanSettingsPage* lanPage_ = nullptr;
    WanSettingsPage* wanPage_ = nullptr;
    Wan2SettingsPage* wan2Page_ = nullptr;
    FerrylinkSettingsPage* ferrylinkPage_ = nullptr;
    HarborlineSettingsPage* harborlinePage_ = nullptr;
    AdvancedOptionsPage* advancedPage_ = nullptr;

    // Nav bar: which read or write the settings work is on (a dead
    // appliance takes 5 s a call, with repeats).
    QLabel* lblProgress = nullptr;

    // The About dialog while it is open.
    QPointer<AboutDialog> about;

    // setup_window_build.cpp
    void BuildForm();
    void BuildNavBar();
    // The bar's button that Enter presses looks like the default button.
    void ShowEnterButton(QWidget* focus);
    QLabel* NewLabel(QWidget* parent, const QString& name, const QString& text, int x, int y, int w,
                     int h);

    // Load steps (setup_window.cpp)
    void FillLists();
    // What every control of pages 2 to 11 looks like once the form has
    // loaded; ResetPageControls puts it back.
    void TakeLoadSnapshot();
    void ResetAddressBoxes();
    // The captions that name the interfaces, set once at load.
    void ShowInterfaceCaptions();
    // The window at least as large as every page needs.
    void FitToPages();
    void CreateCvCom();
    void ReportCreateFailure();

    // setup_window_settings.cpp
    void ShowWanControls();
    void ShowWan2Controls();
    void ShowFerrylinkControls();
    void ShowHarborlineControls();
    void ShowAdvancedControls();
    void ShowAddressEntry(AddressEntry which, const AddressEntryView& view);
    void ShowMessages(const std::vector<WizMessage>& messages);

    // setup_window_nav.cpp
    // The About dialog, from any page's About link.
    void ShowAbout();

    // DeviceWaitObserver
    void DeviceWaitStarted(bool discovery) override;
    void DeviceWaitEnded(bool discovery) override;
    std::vector<QPointer<QPushButton>> waitDisabled_;  // usable again after the wait
    QPointer<QWidget> focusBeforeWait_;
    QMetaObject::Connection enterFollowsFocus_;  // the Enter button follows the focus

    // Every user action that may call the device runs inside one; a close
    // asked for meanwhile runs when the outermost one ends.
    class Action {
    public:
        explicit Action(SetupWindow* w) : w_(w) { ++w_->actionDepth_; }
        ~Action();
        Action(const Action&) = delete;
        Action& operator=(const Action&) = delete;

    private:
        SetupWindow* w_;
    };
    friend class Action;

    StartOptions options_;
    WizardSeams seams_;
    DeviceThread device_;
    DeviceProxy proxy_{&device_};
    HRESULT createResult_ = S_OK;
    // Ends the program as Exit does: its notices (once), then the object
    // released and the window closed. Runs outside any action.
    void EndAsExit();

    int actionDepth_ = 0;
    bool closePending_ = false;
    bool exitNoticesShown_ = false;
    bool closing_ = false;
    bool sizedToFrame_ = false;
    struct ControlSnapshot;
    std::vector<ControlSnapshot> loadSnapshot_;
    // The settings controls show an appliance's values (until another is
    // chosen).
    bool pagesRead_ = false;
    bool settingsWorkRunning_ = false;
    // The call the settings work is on, written by the device thread and
    // shown by a timer only once the work has taken a while: a fast save
    // never repaints for its progress, a dead appliance shows each read.
    std::mutex progressMutex_;
    std::string progressText_;
    QString progressShownText_;
    QTimer* settingsProgressTimer_ = nullptr;
    // What the last reboot command did, for page 9.
    RebootResult lastReboot_;
    QString clipboardSummary_;  // what the wizard put on the clipboard last
    QTimer* progressTimer_ = nullptr;
    std::unique_ptr<QElapsedTimer> searchClock_;
};
