// The unit's own messages, the menu actions, the wheel filter and the
// locking of the tracked widgets.

#include "tests/tst_mainwindow_fixture.h"
#include "ui_mainwindow.h"

#include "tests/support/fakemidiplatform.h"
#include "tests/support/modalwatcher.h"

#include <QScopedValueRollback>
#include <QScrollArea>
#include <QSpontaneKeyEvent>
#include <QTranslator>
#include <QScrollBar>
#include <QtTest>

#include <memory>

using namespace fixture;

// Drives one live window per test with simulated unit messages, synthetic wheel and key events and
// triggered menu actions, and reads back signals, widget states, popups and flags. Before each
// test, init builds the window from a returning user's session and lets the event loop run
// briefly, because the first load makes the connection on which unit messages travel. Answers to
// popups must be queued in the watcher before an action is triggered, as the trigger call does not
// return while the popup is open. The device objects and ports are shared with the program, so
// they are reset between tests.
class TestMainWindowActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void unitMessages_data();
    void unitMessages();
    void wheelTurn_data();
    void wheelTurn();
    void wheelEventAcceptance();
    void otherEventsPassUntouched_data();
    void otherEventsPassUntouched();
    void shortcutsFromFocusedWidget_data();
    void shortcutsFromFocusedWidget();
    void saveLockRestore();
    void restoreKeepsOwnEnabledFlag();
    void trackedWidgetState();
    void calibrationActions();
    void stopCalibration();
    void goToMappingSettings();
    void learnOneAngleAsksForBeam_data();
    void learnOneAngleAsksForBeam();
    void language_data();
    void language();

private:
    // Used both to add the port and to deliver to it; the two must agree or a message has nowhere
    // to arrive.
    static constexpr const char *unitIn = "MIDIIN2 (ZT4Q Interactive)";
    void showAndActivate();
    void deliver(quint8 status, quint8 data1, quint8 data2);

    FakeMidiPlatform platform;
    std::unique_ptr<ModalWatcher> watcher;
    // Declared last and therefore destroyed first, while the watcher and the platform still exist.
    std::unique_ptr<MainWindow> w;
};

void TestMainWindowActions::initTestCase()
{
    MidiPlatform::install(&platform);
}

void TestMainWindowActions::init()
{
    // The device state and ports are cleared before the window is built, since its first look for
    // the unit would otherwise find leftovers of the previous test.
    resetDeviceState();
    platform.clearPorts();
    // Comes before the window, so that a popup during construction would already be watched.
    watcher = std::make_unique<ModalWatcher>();
    writeSession(returningUser());
    w = std::make_unique<MainWindow>();
    // The first load looks for the unit (there is none) before a test begins.
    QTest::qWait(20);
}

void TestMainWindowActions::cleanup()
{
    w.reset();
    // Only some tests open this port, but it is shared, so it is stopped and closed after each one
    // to let the next test open it afresh.
    ztInPort.stop();
    ztInPort.close();
    watcher.reset();
}

void TestMainWindowActions::showAndActivate()
{
    // With no unit connected nearly all sections are hidden and disabled, and such widgets cannot
    // take the focus that these tests depend on.
    w->showTrackedWidgets();
    w->show();
    w->activateWindow();
    // A widget reports hasFocus only while its window is active, so the tests have to wait for
    // that.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
}

// Through the platform's thread, the router and the queued connection that
// the window's start makes.
void TestMainWindowActions::deliver(quint8 status, quint8 data1, quint8 data2)
{
    // Three steps are needed because the message changes threads: it is handed to the platform's
    // thread, that thread is waited for, and then the queued call is run in this one. Without the
    // last step the spies would still read 0.
    platform.deliver(QString::fromLatin1(unitIn), status, data1, data2);
    platform.waitDelivered();
    QCoreApplication::processEvents();
}

void TestMainWindowActions::unitMessages_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<bool>("waiting");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("data1");
    QTest::addColumn<int>("data2");
    QTest::addColumn<QString>("triggered");   // "start", "pause" or ""

    // From 8.03 on, controller 124 carries these messages; older firmware uses 44. Value 0 means
    // start and 1 means pause in both.
    QTest::newRow("8.03 start") << 8 << 3 << false << 0xB7 << 124 << 0 << "start";
    QTest::newRow("8.03 pause") << 8 << 3 << false << 0xB7 << 124 << 1 << "pause";
    // A minor number of 0 is below 3, so this row fails if the two parts are compared separately
    // instead of major first.
    QTest::newRow("9.00 start") << 9 << 0 << false << 0xB7 << 124 << 0 << "start";
    QTest::newRow("8.03 old start ignored") << 8 << 3 << false << 0xB7 << 44 << 0 << "";
    QTest::newRow("8.03 debug value") << 8 << 3 << false << 0xB5 << 3 << 7 << "";
    QTest::newRow("8.02 start") << 8 << 2 << false << 0xB7 << 44 << 0 << "start";
    QTest::newRow("8.02 pause") << 8 << 2 << false << 0xB7 << 44 << 1 << "pause";
    QTest::newRow("8.02 new start ignored") << 8 << 2 << false << 0xB7 << 124 << 0 << "";
    // Version 0.00, from before any read-out, counts as old firmware and so listens to controller
    // 44.
    QTest::newRow("no unit read yet") << 0 << 0 << false << 0xB7 << 44 << 0 << "start";
    // Anything but 0 and 1 triggers neither action, even on the right controller.
    QTest::newRow("other value") << 8 << 3 << false << 0xB7 << 124 << 2 << "";
    QTest::newRow("other status") << 8 << 3 << false << 0xB0 << 124 << 0 << "";
    // An answer to a pending read (parameter 124 read as 0) is no start message.
    QTest::newRow("answer to a read") << 8 << 3 << true << 0xB7 << 124 << 0 << "";
}

void TestMainWindowActions::unitMessages()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(bool, waiting);
    QFETCH(int, status);
    QFETCH(int, data1);
    QFETCH(int, data2);
    QFETCH(QString, triggered);

    // The port has to exist before it can be opened, and be started before it passes messages on.
    platform.addInput(QString::fromLatin1(unitIn));
    QCOMPARE(ztInPort.open(0, w.get()), 0u);
    QCOMPARE(ztInPort.start(), 0u);
    // The window's first load connected harpInCalled to onHarpInCalled.
    comZt4q.setVersionPart(ComHwZt4q::FirmwareMajor, major);
    comZt4q.setVersionPart(ComHwZt4q::FirmwareMinor, minor);
    comZt4q.setConnected(true);
    // This flag is what separates the last row from the first: the same three bytes are either an
    // answer or a start message.
    comZt4q.setWaitingFeedback(waiting);
    // Set in every row, so that the check further down really shows the message ending this wait
    // too.
    comDfu.setWaitingFeedback(true);
    // Without a unit the window leaves both disabled, and a disabled action does not emit
    // triggered.
    w->ui->actionStart->setEnabled(true);
    w->ui->actionPause->setEnabled(true);
    QSignalSpy start(w->ui->actionStart, &QAction::triggered);
    QSignalSpy pause(w->ui->actionPause, &QAction::triggered);

    deliver(status, data1, data2);
    // Both counts are checked in every row, so a start that also set off pause would be noticed.
    QCOMPARE(start.count(), triggered == QLatin1String("start") ? 1 : 0);
    QCOMPARE(pause.count(), triggered == QLatin1String("pause") ? 1 : 0);
    // Every message ends the waits of both protocol objects.
    QVERIFY(!comZt4q.isWaitingFeedback());
    QVERIFY(!comDfu.isWaitingFeedback());

    // A disabled action ignores the unit's message.
    if (!triggered.isEmpty()) {
        // The same message is sent again with both actions off. The sum stays at the 1 from the
        // first delivery; it would be 2 if the second had got through.
        w->ui->actionStart->setEnabled(false);
        w->ui->actionPause->setEnabled(false);
        deliver(status, data1, data2);
        QCOMPARE(start.count() + pause.count(), 1);
    }
}

void TestMainWindowActions::wheelTurn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("focused");
    // One widget for each kind that holds a value: whole number, decimal, slider and list.
    for (const char *name : {"FPSspinBox", "angleDoubleSpinBox_1", "FPSSlider", "hardAmpComboBox"}) {
        QTest::addRow("%s unfocused", name) << name << false;
        QTest::addRow("%s focused", name) << name << true;
    }
}

static double valueOf(QWidget *widget)
{
    // The casts are tried in turn and the last one is not checked, so only these four kinds of
    // widget may be passed in.
    if (auto *s = qobject_cast<QSpinBox *>(widget))
        return s->value();
    if (auto *d = qobject_cast<QDoubleSpinBox *>(widget))
        return d->value();
    if (auto *s = qobject_cast<QSlider *>(widget))
        return s->value();
    return qobject_cast<QComboBox *>(widget)->currentIndex();
}

static void turnWheel(QWidget *widget, int delta)
{
    const QPointF pos = QPointF(widget->rect().center());
    // A delta of 120 is one notch of an ordinary mouse wheel, turned away from the user when
    // positive.
    QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // As from the mouse: only such wheel events travel on to the parents.
    QSpontaneKeyEvent::setSpontaneous(&event);
    // Sent and not posted, so the event has been fully handled when this returns and the value can
    // be read at once.
    QApplication::sendEvent(widget, &event);
}

void TestMainWindowActions::wheelTurn()
{
    QFETCH(QString, name);
    QFETCH(bool, focused);
    showAndActivate();
    auto *widget = w->findChild<QWidget *>(name);
    QVERIFY(widget);
    // A value in the middle of the range, so that a turn can change it; set
    // as the read-out sets it, without writing to the unit.
    {
        // Lives only in this block, so the flag is back to its old value before the wheel is
        // turned.
        const QScopedValueRollback<bool> guard(w->updatingUi, true);
        // At its first item a list could not move further up, which would look the same as an
        // ignored turn. Index 2 leaves room for both notches.
        if (auto *c = qobject_cast<QComboBox *>(widget))
            c->setCurrentIndex(2);
        else if (auto *d = qobject_cast<QDoubleSpinBox *>(widget))
            d->setValue(0.0);
    }
    // Both cases set the focus explicitly, because showing the window may already have given it to
    // some widget.
    if (focused) {
        widget->setFocus();
        QTRY_VERIFY(widget->hasFocus());
    } else {
        w->ui->midiInComboBox->setFocus();
        QTRY_VERIFY(!widget->hasFocus());
    }
    const double before = valueOf(widget);
    turnWheel(widget, 120);
    turnWheel(widget, 120);
    // One comparison covers both directions: a focused widget must change and an unfocused one
    // must not.
    QCOMPARE(valueOf(widget) != before, focused);
}

// An unfocused widget leaves the turn unaccepted, so that the framework
// hands it on to the parents (a scroll area scrolls); a focused one takes it.
void TestMainWindowActions::wheelEventAcceptance()
{
    showAndActivate();
    QComboBox *combo = w->ui->X0Z0_ComboBox;
    for (bool focused : {false, true}) {
        if (focused)
            combo->setFocus();
        else
            w->ui->midiInComboBox->setFocus();
        QTRY_COMPARE(combo->hasFocus(), focused);
        QWheelEvent event(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // The flag is preset to the value expected afterwards, so the check shows that the filter
        // leaves it as it was.
        event.setAccepted(focused);
        // Returning true stops the event from reaching the list, which would otherwise change its
        // item.
        QCOMPARE(w->eventFilter(combo, &event), !focused);
        QCOMPARE(event.isAccepted(), focused);
    }
    // Other kinds of objects keep their wheel.
    QWheelEvent event(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // The tab widget does not hold a value that a turn could change by accident, so the filter
    // lets the event through.
    QVERIFY(!w->eventFilter(w->ui->midiTabWidget, &event));
}

void TestMainWindowActions::otherEventsPassUntouched_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("accepted");
    // Both starting states are tried, since a filter that always set or always cleared the flag
    // would pass with just one of them.
    for (bool accepted : {false, true}) {
        QTest::addRow("key press %d", accepted) << int(QEvent::KeyPress) << accepted;
        // This event asks the focused widget whether it wants the key for itself; accepting it
        // keeps the key from acting as a shortcut.
        QTest::addRow("shortcut override %d", accepted) << int(QEvent::ShortcutOverride) << accepted;
    }
}

// The filter hands every other event on as it came.
void TestMainWindowActions::otherEventsPassUntouched()
{
    QFETCH(int, type);
    QFETCH(bool, accepted);
    QKeyEvent event(QEvent::Type(type), Qt::Key_Escape, Qt::NoModifier);
    event.setAccepted(accepted);
    QVERIFY(!w->eventFilter(w->ui->FPSspinBox, &event));
    QCOMPARE(event.isAccepted(), accepted);
}

void TestMainWindowActions::shortcutsFromFocusedWidget_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("action");
    for (const char *name : {"FPSspinBox", "angleDoubleSpinBox_2", "FPSSlider", "hardAmpComboBox"}) {
        // Spin boxes, sliders and lists handle keys of their own, so a shortcut has to get past
        // each of them.
        QTest::addRow("%s Esc", name) << name << int(Qt::Key_Escape) << "actionStopCal";
        QTest::addRow("%s F5", name) << name << int(Qt::Key_F5) << "actionUpdate_All";
    }
}

void TestMainWindowActions::shortcutsFromFocusedWidget()
{
    QFETCH(QString, name);
    QFETCH(int, key);
    QFETCH(QString, action);
    showAndActivate();
    // As a calibration shows it: the stop action visible and enabled.
    w->setCalibrationActionsState(false, true);
    w->ui->actionStopCal->setVisible(true);
    // Set after the action is made visible, because a hidden action also counts as disabled.
    w->ui->actionStopCal->setEnabled(true);
    auto *widget = w->findChild<QWidget *>(name);
    widget->setFocus();
    QTRY_VERIFY(widget->hasFocus());
    auto *target = w->findChild<QAction *>(action);
    QSignalSpy spy(target, &QAction::triggered);
    // The key goes to the focused widget, not to the window, and so takes the way through the
    // event filter.
    QTest::keyClick(widget, Qt::Key(key));
    QCOMPARE(spy.count(), 1);
}

void TestMainWindowActions::saveLockRestore()
{
    showAndActivate();
    QVector<bool> enabled, hidden;
    for (int i = 0; i < MainWindow::trackedWidgetCount; ++i) {
        QWidget *t = w->trackedWidgets[i];
        // The two patterns have periods 3 and 4, so all four combinations occur: entry 0 is
        // disabled and shown, 1 enabled and hidden, 2 enabled and shown, 9 disabled and hidden.
        t->setEnabled(i % 3 != 0);
        t->setHidden(i % 4 == 1);
        // Reads the widget's own flag. isEnabled would also be false when only a parent is
        // disabled.
        enabled << !t->testAttribute(Qt::WA_ForceDisabled);
        hidden << t->isHidden();
    }
    w->saveTrackedWidgetStates();
    // Both rounds restore from the single save above, so restoring must not use up or overwrite
    // the saved states.
    for (bool hide : {false, true}) {
        w->lockTrackedWidgets(hide);
        for (QWidget *t : w->trackedWidgets) {
            QVERIFY(!t->isEnabled());
            // Only the hiding lock promises anything about visibility; in the first round some
            // widgets are hidden already by the pattern.
            if (hide)
                QVERIFY(t->isHidden());
        }
        w->restoreTrackedWidgetStates();
        for (int i = 0; i < MainWindow::trackedWidgetCount; ++i) {
            QWidget *t = w->trackedWidgets[i];
            QCOMPARE(!t->testAttribute(Qt::WA_ForceDisabled), enabled.at(i));
            QCOMPARE(t->isHidden(), hidden.at(i));
        }
    }
}

// A section disabled only through its disabled page keeps its own flag.
void TestMainWindowActions::restoreKeepsOwnEnabledFlag()
{
    showAndActivate();
    QWidget *page = w->trackedWidgets[5];       // midiTabWidget
    QWidget *section = w->trackedWidgets[8];    // enableGroup of Port 1
    // The test has a meaning only if the section lies inside the page, so this is checked first.
    QVERIFY(page->isAncestorOf(section));
    page->setEnabled(false);
    // The section is disabled here through its page alone; its own flag is still on.
    QVERIFY(!section->isEnabled());
    w->saveTrackedWidgetStates();
    w->lockTrackedWidgets(false);
    w->restoreTrackedWidgetStates();
    page->setEnabled(true);
    // Had the save stored isEnabled, the restore would have disabled the section itself, and it
    // would stay disabled after its page is enabled again.
    QVERIFY(section->isEnabled());
}

void TestMainWindowActions::trackedWidgetState()
{
    showAndActivate();
    QWidget *group = w->trackedWidgets[8];
    QVERIFY(!group->isHidden());
    // The arguments are the index, the wanted state and whether turning off also hides.
    w->setTrackedWidgetState(8, false, true);
    QVERIFY(group->isHidden());
    QVERIFY(!group->isEnabled());
    w->setTrackedWidgetState(8, false, false);
    // Turning off without hiding does not bring a hidden widget back; only turning it on does, as
    // the next call shows.
    QVERIFY(group->isHidden());
    w->setTrackedWidgetState(8, true, false);
    QVERIFY(!group->isHidden());
    QVERIFY(group->isEnabled());
    w->setTrackedWidgetState(8, false, false);   // disables without hiding
    QVERIFY(!group->isHidden());
    QVERIFY(!group->isEnabled());
    // The nearest indexes outside the table, one on each side. The calls have to return without
    // reaching beyond the array.
    w->setTrackedWidgetState(-1, true, false);
    w->setTrackedWidgetState(MainWindow::trackedWidgetCount, true, false);

    w->lockTrackedWidgets(true);
    // Brings everything back without using the saved states, so it needs no save beforehand.
    w->showTrackedWidgets();
    for (QWidget *t : w->trackedWidgets) {
        QVERIFY(!t->isHidden());
        QVERIFY(t->isEnabled());
    }
}

void TestMainWindowActions::calibrationActions()
{
    QAction *const actions[] = {w->ui->actionDetection_Assistant, w->ui->actionAuto_Calibration,
                                w->ui->actionLearn_One_Angle, w->ui->actionLearn_All_One_by_One,
                                w->ui->actionInvert_X_Notes};
    // All four combinations are tried, each from the state the previous one left. The one that
    // matters is enabled but not visible, which must end up disabled.
    for (bool enabled : {false, true}) {
        for (bool visible : {false, true}) {
            w->setCalibrationActionsState(enabled, visible);
            for (QAction *a : actions) {
                // A hidden action is also disabled.
                QCOMPARE(a->isEnabled(), enabled && visible);
                QCOMPARE(a->isVisible(), visible);
            }
        }
    }
    w->setStatusLabelText("status");
    QCOMPARE(w->ui->statusLabel->text(), QStringLiteral("status"));
    w->setFlashButtonText("flash");
    QCOMPARE(w->ui->flashProgButton->text(), QStringLiteral("flash"));
}

void TestMainWindowActions::stopCalibration()
{
    comZt4q.setConnected(true);
    // The wait is what makes the protocol object busy, so the last check shows that stopping ends
    // a pending read as well.
    comZt4q.setWaitingFeedback(true);
    // A disabled action would ignore the trigger, and no calibration is running here to enable it.
    w->ui->actionStopCal->setEnabled(true);
    w->ui->actionStopCal->trigger();
    QVERIFY(stopCalibrationRequested);
    QVERIFY(!comZt4q.isBusy());
}

// The mapping page is found by its title in either page arrangement.
void TestMainWindowActions::goToMappingSettings()
{
    QTabWidget *tabs = w->ui->tabWidget;
    w->ui->actionGo_to_mapping_settings->trigger();
    QCOMPARE(tabs->currentWidget(), w->ui->mappingTab);

    // Puts the firmware page in front, which moves the mapping page from index 1 to 2. Going to a
    // fixed index would now open the main page.
    tabs->insertTab(0, w->ui->firmwareTab, w->tabTitles[2]);
    // Leaves the mapping page first, so that the action has to bring it back.
    tabs->setCurrentIndex(0);
    w->ui->actionGo_to_mapping_settings->trigger();
    QCOMPARE(tabs->currentWidget(), w->ui->mappingTab);

    // Updater mode: the firmware page alone; nothing to go to.
    tabs->removeTab(tabs->indexOf(w->ui->mainTab));
    // The index is looked up again because the first removal shifted it. removeTab does not delete
    // the page, so the form's pointers stay valid.
    tabs->removeTab(tabs->indexOf(w->ui->mappingTab));
    w->ui->actionGo_to_mapping_settings->trigger();
    // With no matching title the current page must stay as it is.
    QCOMPARE(tabs->currentWidget(), w->ui->firmwareTab);
}

void TestMainWindowActions::learnOneAngleAsksForBeam_data()
{
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("next");
    QTest::newRow("en") << QString() << "Enter Beam Number" << "Enter Beam Number: 1-16"
                        << "Interact with beams n\u00b05";
    // The colon keeps its no-break space in French.
    QTest::newRow("fr") << "zt4qinterface_fr" << "Entrez le num\u00e9ro du faisceau"
                        << "Entrez le num\u00e9ro du faisceau\u00a0: 1-16"
                        << "Interagir avec le faisceau n\u00b05";
}

void TestMainWindowActions::learnOneAngleAsksForBeam()
{
    QFETCH(QString, translation);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, next);
    QTranslator translator;
    if (!translation.isEmpty()) {
        // The translation is read from the program's folder, and must be loaded before it is
        // installed.
        QVERIFY(translator.load(QCoreApplication::applicationDirPath() + '/' + translation));
        QVERIFY(QCoreApplication::installTranslator(&translator));
    }
    // Runs on the early return of a failed check too, so French texts do not carry over into other
    // tests.
    const auto untranslate =
        qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
    {
        // As a read-out of a unit with 16 beams shows it.
        const QScopedValueRollback<bool> guard(w->updatingUi, true);
        // Index 15 stands for 16 beams, which is where the upper end of "1-16" in the expected
        // text comes from.
        w->ui->nBeamsXComboBox->setCurrentIndex(15);
    }
    w->ui->actionLearn_One_Angle->setEnabled(true);
    // The answers are used in order: 5 goes to the number prompt, and Cancel to the popup that
    // follows, which ends the learning there.
    watcher->answerValue("5");
    watcher->answer(QMessageBox::Cancel);
    w->ui->actionLearn_One_Angle->trigger();
    // Exactly two popups: the question and the first step of the learning.
    QCOMPARE(watcher->count(), 2);
    const auto asked = watcher->seen().at(0);
    QCOMPARE(asked.className, QStringLiteral("QInputDialog"));
    QCOMPARE(asked.title, title);
    QCOMPARE(asked.text, text);
    // Beam 5 is learned next.
    QCOMPARE(watcher->last().title, next);
}

void TestMainWindowActions::language_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("restart");
    QTest::newRow("French, yes") << "actionFrench" << "fr" << true;
    QTest::newRow("French, no") << "actionFrench" << "fr" << false;
    QTest::newRow("English, yes") << "actionEnglish" << "en" << true;
    QTest::newRow("English, no") << "actionEnglish" << "en" << false;
}

void TestMainWindowActions::language()
{
    QFETCH(QString, action);
    QFETCH(QString, code);
    QFETCH(bool, restart);
    // The window must be visible at the start, since the test tells a close by its disappearing.
    w->show();
    watcher->answer(restart ? QMessageBox::Yes : QMessageBox::No);
    w->findChild<QAction *>(action)->trigger();
    QCOMPARE(watcher->count(), 1);
    QCOMPARE(watcher->last().title, QStringLiteral("Restart to apply changes"));
    QCOMPARE(watcher->last().text, QStringLiteral("The program needs to restart to apply changes."
                                                  "\n\nDo you want to restart now?"));
    QCOMPARE(watcher->last().icon, QMessageBox::Question);
    // The choice is stored with either answer, so after a No it applies at the next start.
    QCOMPARE(sessionValue("lang").toString(), code);
    // Only a Yes raises the flag that asks for a new start once the window has closed.
    QCOMPARE(restartRequested, restart);
    // The close is queued, not run inside the action.
    QVERIFY(w->isVisible());
    // Gives the queued close time to run. After a No the same wait shows that no close was queued.
    QTest::qWait(50);
    QCOMPARE(w->isVisible(), !restart);
}

QTEST_MAIN(TestMainWindowActions)
#include "tst_mainwindow_actions.moc"
