// The keyboard settings of the three port pages: each rebuilds its port's
// keyboard with the current first key and count, and only when it should.
#include "editors/keyboard.h"
#include "editors/keyboardkey.h"
#include "tests/support/fakemidiplatform.h"
#include "tests/support/modalwatcher.h"
#include "tests/tst_mainwindow_fixture.h"
#include "ui_mainwindow.h"

#include <QPointer>
#include <QtTest>

#include <memory>

namespace {
struct PortWidgets {
    QSpinBox *count;
    QComboBox *firstKey;
    QCheckBox *sendOnClick;
    QGridLayout *layout;
};
} // namespace

class TestKeyboardSettings : public QObject
{
    Q_OBJECT

    FakeMidiPlatform noPorts;
    std::unique_ptr<ModalWatcher> watcher;
    std::unique_ptr<MainWindow> w;

    PortWidgets port(int p) const
    {
        Ui_MainWindow *ui = w->ui;
        const PortWidgets all[3] = {
            {ui->nKeysSpinBox, ui->startKeyComboBox, ui->sendOnClickCheckBox, ui->keyboardLayout},
            {ui->nKeysSpinBox_2, ui->startKeyComboBox_2, ui->sendOnClickCheckBox_2,
             ui->keyboardLayout_2},
            {ui->nKeysSpinBox_3, ui->startKeyComboBox_3, ui->sendOnClickCheckBox_3,
             ui->keyboardLayout_3},
        };
        return all[p];
    }

    QList<KeyboardKey *> liveKeys(int p) const
    {
        QList<KeyboardKey *> keys;
        QWidget *page = port(p).layout->parentWidget();
        for (KeyboardKey *k : page->findChildren<KeyboardKey *>()) {
            if (!k->isHidden())
                keys << k;
        }
        return keys;
    }

    // True when the slot replaced the keys that were there before.
    template <typename Action>
    bool rebuilds(int p, Action action)
    {
        const QList<KeyboardKey *> before = liveKeys(p);
        QList<QPointer<KeyboardKey>> guards(before.begin(), before.end());
        action();
        for (const auto &g : guards) {
            if (g && !g->isHidden())
                return false;
        }
        return true;
    }

    void createKeyboard(int p)
    {
        const PortWidgets pw = port(p);
        w->keyboards[p] = new Keyboard(pw.layout, pw.firstKey->currentIndex(), pw.count->value(),
                                       pw.layout->parentWidget());
    }

private slots:
    void init()
    {
        fixture::resetDeviceState();
        fixture::writeSession(fixture::returningUser());
        MidiPlatform::install(&noPorts);
        watcher = std::make_unique<ModalWatcher>();
        w = std::make_unique<MainWindow>();
        QTest::qWait(20);
    }
    void cleanup()
    {
        w.reset();
        watcher.reset();
        MidiPlatform::install(nullptr);
    }

    // Runs first: the slots' memories still hold their start value 0.
    void firstKeyZeroAtProgramStartDoesNothing()
    {
        for (int p = 0; p < 3; ++p) {
            createKeyboard(p);
            QVERIFY(!rebuilds(p, [&] {
                if (p == 0)
                    w->on_startKeyComboBox_currentIndexChanged(0);
                else if (p == 1)
                    w->on_startKeyComboBox_2_currentIndexChanged(0);
                else
                    w->on_startKeyComboBox_3_currentIndexChanged(0);
            }));
        }
    }

    void settingsRebuildTheirPort_data()
    {
        QTest::addColumn<int>("p");
        for (int p = 0; p < 3; ++p)
            QTest::addRow("port %d", p) << p;
    }
    void settingsRebuildTheirPort()
    {
        QFETCH(int, p);
        for (int q = 0; q < 3; ++q)
            createKeyboard(q);
        const PortWidgets pw = port(p);
        const int other = (p + 1) % 3;
        const QList<KeyboardKey *> otherKeys = liveKeys(other);

        // A new count rebuilds with the first key; the same count again does not.
        pw.count->setValue(30);
        QVERIFY(rebuilds(p, [&] { emit pw.count->editingFinished(); }));
        QCOMPARE(liveKeys(p).size(), 30);
        QVERIFY(!rebuilds(p, [&] { emit pw.count->editingFinished(); }));

        // A new first key rebuilds with the count, cut at note 127.
        QVERIFY(rebuilds(p, [&] { pw.firstKey->setCurrentIndex(110); }));
        QCOMPARE(liveKeys(p).size(), 18);
        // The first-key slot takes the spin box's value as it stands; the count
        // slot still rebuilds for it, since it last applied 30.
        pw.count->setValue(24);
        QVERIFY(rebuilds(p, [&] { pw.firstKey->setCurrentIndex(0); }));
        QCOMPARE(liveKeys(p).size(), 24);
        QVERIFY(rebuilds(p, [&] { emit pw.count->editingFinished(); }));
        QCOMPARE(liveKeys(p).size(), 24);

        // "Send Note on a click" rebuilds every time, with the current range.
        QVERIFY(rebuilds(p, [&] { pw.sendOnClick->toggle(); }));
        QVERIFY(rebuilds(p, [&] { pw.sendOnClick->toggle(); }));
        QCOMPARE(liveKeys(p).size(), 24);

        // The other ports' keyboards were left alone; no message went out.
        QCOMPARE(liveKeys(other), otherKeys);
        QVERIFY(noPorts.sent().isEmpty());
    }

    void nothingUnderTheGuardOrWithoutKeyboard_data() { settingsRebuildTheirPort_data(); }
    void nothingUnderTheGuardOrWithoutKeyboard()
    {
        QFETCH(int, p);
        const PortWidgets pw = port(p);
        // Without a keyboard: nothing to rebuild, and nothing remembered.
        pw.count->setValue(40);
        emit pw.count->editingFinished();
        pw.firstKey->setCurrentIndex(20);
        pw.sendOnClick->toggle();
        QVERIFY(!w->keyboards[p]);

        createKeyboard(p);
        w->updatingUi = true;
        pw.count->setValue(50);
        QVERIFY(!rebuilds(p, [&] {
            emit pw.count->editingFinished();
            pw.firstKey->setCurrentIndex(30);
            pw.sendOnClick->toggle();
        }));
        w->updatingUi = false;
        // The value seen under the guard was not remembered either.
        QVERIFY(rebuilds(p, [&] { emit pw.count->editingFinished(); }));
        QCOMPARE(liveKeys(p).size(), 50);
    }
};

QTEST_MAIN(TestKeyboardSettings)
#include "tst_keyboardsettings.moc"
