// The run lock over a simulated unit: inside each kind of run, every door of
// the window (its actions and their shortcuts, its buttons, keys and value
// widgets) and every kind of controller row leaves the run as it is. Each
// case compares the unit's whole side (what it was asked, what it holds) and
// the boxes shown with the same run left alone.

#include "tests/tst_runs_fixture.h"

#include "app/messages.h"
#include "editors/keyboard.h"
#include "editors/keyboardkey.h"
#include "mapping/mappingtable.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QMenu>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

using namespace calibration;
using namespace runs;

namespace {

// One row of each kind: commands, a delayed one, a value command, the per
// port buttons, a note, an output switch, a widget, and the two kinds of load.
const char *const remoteRows[] = {
    "Start ZT4Q",           "Pause ZT4Q",         "Restart ZT4Q",
    "Restore Defaults",     "Save in ZT4Q",       "Invert X",
    "Detection Assistant",  "Auto Calibration",   "Learn One",
    "Learn All",            "Plus Half Tone - Port 1", "User Notes 1 - Port 1",
    "Send Note 1 - Port 1", "Toggle Note On/Off - Port 1", "Frames Per Second",
    "Main Config #1",       "Notes Preset #1 - Port 1",
};

// Each row answers its own controller message: (0xB0, 20 + k, any).
void mapRemoteRows(MainWindow *w)
{
    int k = 0;
    for (const char *key : remoteRows)
        w->setMappingRowValues(rowOf(QLatin1String(key)), {0xB0, 20 + k++, -1});
}

void sendRemoteRows(MainWindow *w)
{
    for (int k = 0; k < int(std::size(remoteRows)); ++k)
        w->onExtInCalled(0xB0, uchar(20 + k), 1);
}

// The window's actions that the user reaches by the menus and the tool bar.
QList<QAction *> windowActions(MainWindow *w)
{
    QList<QAction *> all = w->ui->toolBar->actions();
    for (QMenu *menu : w->ui->menuBar->findChildren<QMenu *>())
        all += menu->actions();
    QList<QAction *> found;
    for (QAction *action : std::as_const(all)) {
        if (!action->isSeparator() && !action->menu() && !found.contains(action))
            found << action;
    }
    return found;
}

bool runsOwn(MainWindow *w, QAction *action)
{
    return action == w->ui->actionStopCal || action == w->ui->actionQuit;
}

QString nameOf(const QObject *door)
{
    const auto *action = qobject_cast<const QAction *>(door);
    return QLatin1String(door->metaObject()->className()) + QLatin1Char(':') + door->objectName()
           + (action ? QLatin1Char(' ') + action->text() : QString());
}

// Presses every door a user has, as a user would, and names those that were
// live: every action but Stop and Quit, their shortcuts, the page tabs, the
// buttons of the page on screen, a key of a keyboard, and a combo, a slider
// and a spin box.
QStringList pressEveryDoor(MainWindow *w)
{
    QStringList live;
    for (QAction *action : windowActions(w)) {
        if (runsOwn(w, action))
            continue;
        if (action->isEnabled())
            live << nameOf(action);
        action->trigger();
    }
    for (QAction *action : windowActions(w)) {
        if (!runsOwn(w, action) && !action->shortcut().isEmpty())
            QTest::keySequence(w, action->shortcut());
    }
    QList<QWidget *> controls{w->ui->mainSaveAsButton,       w->ui->mainManageButton,
                              w->angleLearnButtons[0],       w->toneShiftButtons[0][0],
                              w->userNotesButtons[0][0],     w->saveNotesPresetButtons[0],
                              w->manageNotesPresetButtons[0], w->ui->enableNotesOnOffButton,
                              w->ui->loadMappingPushButton,  w->ui->defaultMappingPushButton};
    if (w->keyboards[0])
        controls << w->keyboards[0]->findChild<KeyboardKey *>();
    // Only what is on screen can be clicked; the tabs keep the mapping page away.
    QTabBar *tabs = w->ui->tabWidget->tabBar();
    QWidget *const page = w->ui->tabWidget->currentWidget();
    QTest::mouseClick(tabs, Qt::LeftButton, {},
                      tabs->tabRect(w->ui->tabWidget->indexOf(w->ui->mappingTab)).center());
    if (w->ui->tabWidget->currentWidget() != page)
        live << QStringLiteral("page tabs");
    for (QWidget *control : std::as_const(controls)) {
        if (!control || !control->isVisible())
            continue;
        if (control->isEnabled())
            live << nameOf(control);
        QTest::mouseClick(control, Qt::LeftButton);
    }
    const auto keyInto = [&](QWidget *widget, Qt::Key key) {
        if (widget->isEnabled())
            live << nameOf(widget);
        QTest::keyClick(widget, key);
        QTest::keyClick(widget, Qt::Key_Return);
    };
    keyInto(w->ui->midiInComboBox, Qt::Key_Home);
    keyInto(w->ui->mainConfigComboBox, Qt::Key_Down);
    keyInto(w->ui->FPSSlider, Qt::Key_PageUp);
    keyInto(w->ui->accuracySpinBox, Qt::Key_Up);
    return live;
}

// What the unit saw of one run, and the window around it.
struct Outcome {
    bool tried = false;
    QStringList sent;
    QList<int> before;
    QList<int> after;
    int boxes = 0;
    QStringList liveDoors;
    QStringList enabledAfter;
    bool pagesBack = false;
};

QStringList enabledActions(MainWindow *w)
{
    QStringList names;
    for (QAction *action : windowActions(w)) {
        if (action->isEnabled())
            names << action->objectName();
    }
    return names;
}

// The modal windows the tool opens at rest, each by its own door.
enum class Dialog { SaveMain, SaveNotes, ManageMain, ManageNotes, About, Version, Box, File };

} // namespace

Q_DECLARE_METATYPE(Dialog)

class TestRunLock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { QFile::remove(logFileName()); }
    void doorsInsideARun_data();
    void doorsInsideARun();
    void shortcutsLiveAtRest();
    void noRowHeldForAfterARun_data();
    void noRowHeldForAfterARun();
    void runRightAfterARun_data();
    void runRightAfterARun();
    void rowsUnderADialog_data();
    void rowsUnderADialog();
    void focusBackAfterAShortRun_data();
    void focusBackAfterAShortRun();

private:
    // One run over a freshly read unit; with `press`, every door and every
    // row come inside the wait that follows the n-th message that starts
    // with `trigger`.
    Outcome runOnce(Run run, const QString &trigger, int n, const QString &stop, int stopN,
                    bool press);
};

// A configuration and notes that differ from the unit's, so that their
// loads write to it.
void TestRunLock::initTestCase()
{
    QVERIFY(runs::savePresetsUnlikeTheUnit(QStringLiteral("Lock")));
}

Outcome TestRunLock::runOnce(Run run, const QString &trigger, int n, const QString &stop,
                             int stopN, bool press)
{
    Outcome outcome;
    auto b = readout::connectedBench();
    if (!b)
        return outcome;
    MainWindow *w = b->window.get();
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w))
        return outcome;
    mapRemoteRows(w);
    outcome.before = parametersOf(b->unit->unit);
    auto seen = std::make_shared<int>(0);
    onSent(
        *b, [=](const QString &t) { return t.startsWith(trigger) && ++*seen == n; },
        [&, w] {
            outcome.tried = true;
            if (press) {
                outcome.liveDoors = pressEveryDoor(w);
                sendRemoteRows(w);
            }
        },
        // In a calibration's own wait, once it waits; a read-out's request at once.
        trigger == stop ? 150 : 0);
    // The calibrations wait for a hand that never comes until they are stopped.
    if (!stop.isEmpty())
        stopAt(*b, stop, stopN, 400);
    start(w, run);
    // Whatever a door or a row would have left behind has its turn.
    QTest::qWait(run == Run::PortCount || run == Run::Restart ? 3000 : 400);
    outcome.sent = texts(b->sent());
    outcome.after = parametersOf(b->unit->unit);
    outcome.boxes = b->watcher.count();
    outcome.enabledAfter = enabledActions(w);
    outcome.pagesBack = w->ui->mainTab->isEnabled() && w->ui->mappingTab->isEnabled();
    return outcome;
}

void TestRunLock::doorsInsideARun_data()
{
    QTest::addColumn<Run>("run");
    QTest::addColumn<QString>("trigger");   // the run waits after a message that starts so
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("stop");      // the calibrations stop after this message
    QTest::addColumn<int>("stopN");
    QTest::addColumn<QString>("endMessage");   // sent at the run's end, when it has one
    const QString none;
    const QString detect = QStringLiteral("C0 00 00");
    const QString end = QStringLiteral("B0 30 7A");
    QTest::newRow("read-out") << Run::ReadOut << "p90" << 1 << none << 0 << none;
    // The read-out's last request: the last of the seven reads of parameter 84.
    QTest::newRow("read-out, last request") << Run::ReadOut << "p84" << 7 << none << 0 << none;
    QTest::newRow("main configuration") << Run::MainConfig << "p2" << 1 << none << 0 << none;
    // The interaction's wait, which has no limit of its own.
    QTest::newRow("detection assistant")
        << Run::Assistant << "B0 30 7C" << 2 << "B0 30 7C" << 2 << end;
    QTest::newRow("angle learning") << Run::Learning << detect << 1 << detect << 1 << end;
    QTest::newRow("automatic calibration") << Run::Automatic << detect << 1 << detect << 1 << end;
    // The read-out after a stopped calibration, and its last request.
    QTest::newRow("angle learning's read-out")
        << Run::Learning << "p140" << 1 << detect << 1 << end;
    QTest::newRow("automatic calibration's last request")
        << Run::Automatic << "p84" << 7 << detect << 1 << end;
    QTest::newRow("tone shift") << Run::ToneShift << "p130" << 1 << none << 0 << none;
    QTest::newRow("notes save") << Run::NotesSave << "p130" << 1 << none << 0 << none;
    QTest::newRow("port count") << Run::PortCount << "C0 73 00" << 1 << none << 0 << none;
    QTest::newRow("restart") << Run::Restart << "C0 22 00" << 1 << none << 0 << none;
    // Between the quick mode's own steps: after its detection speed's write.
    QTest::newRow("quick mode") << Run::QuickMode << "B0 12" << 1 << none << 0 << none;
}

// Nothing a user or the controller can reach acts inside a run: the unit is
// asked and holds what it would without, the run's end message is sent, no
// box opens, every door looked locked, every row is logged as dropped, and
// the window comes back as the run alone leaves it.
void TestRunLock::doorsInsideARun()
{
    QFETCH(Run, run);
    QFETCH(QString, trigger);
    QFETCH(int, n);
    QFETCH(QString, stop);
    QFETCH(int, stopN);
    QFETCH(QString, endMessage);
    const Outcome alone = runOnce(run, trigger, n, stop, stopN, false);
    const Outcome pressed = runOnce(run, trigger, n, stop, stopN, true);

    QVERIFY(alone.tried);
    QVERIFY(pressed.tried);
    QVERIFY2(pressed.liveDoors.isEmpty(), qPrintable(pressed.liveDoors.join(QLatin1Char(' '))));
    QCOMPARE(pressed.sent, alone.sent);
    QCOMPARE(pressed.after, alone.after);
    QCOMPARE(pressed.boxes, alone.boxes);
    if (!endMessage.isEmpty()) {
        QVERIFY(pressed.sent.contains(endMessage));
        QCOMPARE(pressed.after, pressed.before);
    }
    const QString log = logText();
    for (const char *key : remoteRows)
        QVERIFY2(log.contains(QStringLiteral("Remote control row ") + QLatin1String(key)
                              + QStringLiteral(" dropped: a run is going on")),
                 key);
    QCOMPARE(pressed.enabledAfter, alone.enabledAfter);
    QVERIFY(alone.pagesBack);
    QVERIFY(pressed.pagesBack);
    QVERIFY(alone.enabledAfter.contains(QStringLiteral("actionSave_in_Memory")));
}

// The shortcuts the run test presses reach the window at rest: Ctrl+S saves
// into the unit's flash.
void TestRunLock::shortcutsLiveAtRest()
{
    auto b = readout::connectedBench();
    QVERIFY(b);
    MainWindow *w = b->window.get();
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keySequence(w, w->ui->actionSave_in_Memory->shortcut());
    QTest::qWait(100);
    QVERIFY(texts(b->sent()).contains(QStringLiteral("p122")));
}

void TestRunLock::noRowHeldForAfterARun_data()
{
    QTest::addColumn<QString>("starter");   // the row that starts the run, or none
    QTest::addColumn<QString>("key");       // the row sent while the run lasts
    QTest::newRow("assistant behind a calibration's row")
        << "Auto Calibration" << "Detection Assistant";
    QTest::newRow("load behind a calibration's row") << "Auto Calibration" << "Main Config #1";
    QTest::newRow("assistant inside a calibration") << QString() << "Detection Assistant";
    QTest::newRow("learning inside a calibration") << QString() << "Learn All";
}

// A row that came while a run lasted is not carried out once it has ended:
// the unit hears what the run alone asks, and no box of the row opens.
void TestRunLock::noRowHeldForAfterARun()
{
    QFETCH(QString, starter);
    QFETCH(QString, key);
    QStringList sent[2];
    int boxes[2] = {};
    for (int remote = 0; remote < 2; ++remote) {
        auto b = readout::connectedBench();
        QVERIFY(b);
        MainWindow *w = b->window.get();
        w->setMappingRowValues(rowOf(key), {0xB0, 40, -1});
        if (!starter.isEmpty())
            w->setMappingRowValues(rowOf(starter), {0xB0, 41, -1});
        onSent(
            *b, [](const QString &t) { return t == QStringLiteral("C0 00 00"); },
            [w, remote] {
                if (remote)
                    w->onExtInCalled(0xB0, 40, 0);
            },
            100);
        stopAt(*b, QStringLiteral("C0 00 00"), 1, 300);
        if (starter.isEmpty())
            w->autoCalibration();
        else
            w->onExtInCalled(0xB0, 41, 0);
        // A run that a held row starts now would wait for a hand for ever.
        QTimer stopper;
        QObject::connect(&stopper, &QTimer::timeout, w, [w] {
            if (w->calibrationRunning)
                w->on_actionStopCal_triggered();
        });
        stopper.start(300);
        // Long past the assistant's 100 ms and every queued handling.
        QTest::qWait(1500);
        sent[remote] = texts(b->sent());
        boxes[remote] = b->watcher.count();
        QVERIFY(!w->calibrationRunning);
    }
    QCOMPARE(sent[1], sent[0]);
    QCOMPARE(boxes[1], boxes[0]);
    QVERIFY(sent[1].contains(QStringLiteral("B0 30 7A")));
    QVERIFY(logText().contains(QStringLiteral("Remote control row ") + key
                               + QStringLiteral(" dropped: a run is going on")));
}

void TestRunLock::runRightAfterARun_data()
{
    QTest::addColumn<int>("gapMs");
    for (int gap : {0, 25, 50})
        QTest::addRow("%d ms", gap) << gap;
}

// A configuration load asked for by the controller 0 to 50 ms after a notes
// load ended is locked from its first exchange: the ports dialog, F5 and the
// rows inside it change nothing of what it asks.
void TestRunLock::runRightAfterARun()
{
    QFETCH(int, gapMs);
    QStringList sent[2];
    QList<int> after[2];
    int boxes[2] = {};
    for (int press = 0; press < 2; ++press) {
        auto b = readout::connectedBench();
        QVERIFY(b);
        MainWindow *w = b->window.get();
        mapRemoteRows(w);
        const int notes = rowOf(QStringLiteral("Notes Preset #1 - Port 1"));
        const int config = rowOf(QStringLiteral("Main Config #1"));
        bool tried = false;
        onSent(
            *b, [](const QString &t) { return t == QStringLiteral("p2"); },
            [&, w] {
                if (tried)
                    return;
                tried = true;
                if (press) {
                    w->ui->actionMidi_configuration->trigger();
                    w->ui->actionUpdate_All->trigger();
                    sendRemoteRows(w);
                }
            });
        w->runMappingAction(notes, 0);
        QTimer::singleShot(gapMs, w, [w, config] { w->runMappingAction(config, 0); });
        QTest::qWait(2000);
        QVERIFY(tried);
        sent[press] = texts(b->sent());
        after[press] = parametersOf(b->unit->unit);
        boxes[press] = b->watcher.count();
    }
    QCOMPARE(sent[1], sent[0]);
    QCOMPARE(after[1], after[0]);
    QCOMPARE(boxes[1], boxes[0]);
}

void TestRunLock::rowsUnderADialog_data()
{
    QTest::addColumn<Dialog>("dialog");
    QTest::addColumn<bool>("save");   // the dialog's own Save closes it, else Cancel
    QTest::newRow("Save Main Configuration as..., saved") << Dialog::SaveMain << true;
    QTest::newRow("Save Notes, saved") << Dialog::SaveNotes << true;
    QTest::newRow("Manage main configurations") << Dialog::ManageMain << false;
    QTest::newRow("Manage notes presets") << Dialog::ManageNotes << false;
    QTest::newRow("About") << Dialog::About << false;
    QTest::newRow("version notes") << Dialog::Version << false;
    QTest::newRow("the default mapping's question") << Dialog::Box << false;
    QTest::newRow("a mapping file's dialog") << Dialog::File << false;
}

// A controller row that would load a configuration under a modal window of
// the tool is dropped and logged: the unit hears nothing while the window is
// open, a Save writes what the window showed when it opened, and everything
// goes as with the dialog alone. Once it is closed the row acts again.
void TestRunLock::rowsUnderADialog()
{
    QFETCH(Dialog, dialog);
    QFETCH(bool, save);
    const QStringList files{QStringLiteral("_zt4qConfigs.preset"),
                            QStringLiteral("_zt4qNotes.preset")};
    const auto contents = [&] {
        QList<QByteArray> all;
        for (const QString &name : files) {
            QFile file(name);
            all << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        }
        return all;
    };
    const QList<QByteArray> original = contents();
    // A write of one setting and the default mapping, besides the load.
    const char *const othersUnder[] = {"Frames Per Second", "Restore Defaults"};
    QStringList sent[2];
    QStringList sentUnder[2];
    QList<QByteArray> saved[2];
    QStringList titles[2];
    bool acted[2] = {};
    const int row = rowOf(QStringLiteral("Main Config #1"));
    const auto restore = [&] {
        for (int f = 0; f < files.size(); ++f) {
            QFile file(files[f]);
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(original[f]);
        }
    };
    const auto restoreAtEnd = qScopeGuard(restore);
    for (int remote = 0; remote < 2; ++remote) {
        restore();
        QFile::remove(logFileName());
        auto b = readout::connectedBench();
        QVERIFY(b);
        MainWindow *w = b->window.get();
        w->setMappingRowValues(row, {0xB0, 40, -1});
        for (int k = 0; k < int(std::size(othersUnder)); ++k)
            w->setMappingRowValues(rowOf(QLatin1String(othersUnder[k])), {0xB0, 41 + k, -1});
        // The list shows no slot, so that the row's choice of slot 1 loads it.
        const auto showNoSlot = [w] {
            const QSignalBlocker quiet(w->ui->mainConfigComboBox);
            w->ui->mainConfigComboBox->setCurrentIndex(0);
        };
        showNoSlot();
        bool tried = false;
        b->watcher.answerWith([&, w](QWidget *window) {
            tried = true;
            if (remote) {
                w->onExtInCalled(0xB0, 40, 0);
                for (int k = 0; k < int(std::size(othersUnder)); ++k)
                    w->onExtInCalled(0xB0, uchar(41 + k), 64);
                // A load would be well under way.
                QTest::qWait(400);
            }
            sentUnder[remote] = texts(b->sent());
            // Slot 2: slot 1 keeps the configuration unlike the unit's.
            if (auto *list = window->findChild<QComboBox *>(QStringLiteral("saveListComboBox")))
                list->setCurrentIndex(1);
            QPushButton *close = nullptr;
            if (auto *box = qobject_cast<QMessageBox *>(window))
                close = qobject_cast<QPushButton *>(box->button(QMessageBox::Cancel));
            else
                close = window->findChild<QPushButton *>(save ? QStringLiteral("savePushButton")
                                                               : QStringLiteral("cancelPushButton"));
            // Once this answer is over, so that the watcher answers what follows.
            if (close)
                QTimer::singleShot(0, close, &QPushButton::click);
            else
                QTimer::singleShot(0, window, [window] {
                    if (auto *modal = qobject_cast<QDialog *>(window))
                        modal->reject();
                });
        });
        switch (dialog) {
        case Dialog::SaveMain: w->ui->mainSaveAsButton->click(); break;
        case Dialog::SaveNotes: w->saveNotesPresetButtons[0]->click(); break;
        case Dialog::ManageMain: w->ui->mainManageButton->click(); break;
        case Dialog::ManageNotes: w->manageNotesPresetButtons[0]->click(); break;
        case Dialog::About: w->ui->actionAbout->trigger(); break;
        case Dialog::Version: w->ui->actionShow_Version_Notes->trigger(); break;
        case Dialog::Box: w->ui->actionRestore_default_mapping->trigger(); break;
        case Dialog::File: w->ui->actionLoad_mapping->trigger(); break;
        }
        QTRY_VERIFY_WITH_TIMEOUT(tried && !QApplication::activeModalWidget() && !w->runInProgress(),
                                 10000);
        QTest::qWait(200);
        QTRY_VERIFY_WITH_TIMEOUT(!w->runInProgress(), 10000);
        sent[remote] = texts(b->sent());
        saved[remote] = contents();
        for (const auto &seen : b->watcher.seen())
            titles[remote] << seen.title;
        // The window is closed: the row loads at once.
        b->clearSent();
        showNoSlot();
        w->onExtInCalled(0xB0, 40, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!w->runInProgress(), 10000);
        acted[remote] = texts(b->sent()).contains(QStringLiteral("p2"));
    }
    QCOMPARE(sentUnder[1], sentUnder[0]);
    QCOMPARE(sent[1], sent[0]);
    QCOMPARE(saved[1], saved[0]);
    QCOMPARE(titles[1], titles[0]);
    QVERIFY(acted[0]);
    QVERIFY(acted[1]);
    for (const char *key : {"Main Config #1", "Frames Per Second", "Restore Defaults"})
        QVERIFY2(logText().contains(QStringLiteral("Remote control row ") + QLatin1String(key)
                                    + QStringLiteral(" dropped: a dialog is open")),
                 key);
}

void TestRunLock::focusBackAfterAShortRun_data()
{
    QTest::addColumn<QString>("focus");     // the page's widget that has the focus
    QTest::addColumn<bool>("byKey");        // the run starts from a key in it
    QTest::newRow("the beam count, from its combo") << "nBeamsXComboBox" << true;
    // A spin box whose edits end with its focus writes nothing as the lock takes it.
    QTest::newRow("a tone shift, the angle deviation's box") << "accuracySpinBox" << false;
}

// A short run locks the page; the control that had the focus has it again
// once the run is done, and losing it meanwhile wrote nothing.
void TestRunLock::focusBackAfterAShortRun()
{
    QFETCH(QString, focus);
    QFETCH(bool, byKey);
    auto b = readout::connectedBench();
    QVERIFY(b);
    MainWindow *w = b->window.get();
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto *control = w->findChild<QWidget *>(focus);
    QVERIFY(control);
    control->setFocus();
    QTRY_VERIFY(control->hasFocus());
    if (byKey)
        QTest::keyClick(control, Qt::Key_Down);
    else
        w->toneShiftClicked(0, 0);
    QTRY_VERIFY(!w->runInProgress());
    const QStringList sent = texts(b->sent());
    QVERIFY(sent.contains(byKey ? QStringLiteral("p1") : QStringLiteral("p130")));
    QVERIFY(std::none_of(sent.cbegin(), sent.cend(),
                         [](const QString &t) { return t.startsWith(QStringLiteral("B0 16")); }));
    QVERIFY(w->ui->mainTab->isEnabled());
    QVERIFY(control->hasFocus());
}

QTEST_MAIN(TestRunLock)
#include "tst_runlock.moc"
