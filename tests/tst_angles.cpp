// Number of beams, beam angles and the angle filter: what goes to the unit,
// its checks, and the beam widgets shown.

#include "tests/tst_readout_fixture.h"

#include "editors/encodings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>

using readout::Bench;
using readout::child;
using readout::codesShown;
using readout::connectedBench;
using readout::Message;
using readout::messagesOf;
using readout::readRequest;

namespace {

// Per beam: is every widget of the beam hidden, in the angles group and on
// the three port pages? -1 when they disagree.
QList<int> beamsHidden(const MainWindow *w)
{
    QList<int> hidden;
    for (int i = 0; i < MainWindow::beamCount; ++i) {
        QList<QWidget *> widgets{w->angleSpinBoxes[i], w->angleLearnButtons[i]};
        for (int p = 0; p < MainWindow::portCount; ++p)
            widgets << w->noteCombos[p][i] << w->beamLabels[p][i] << w->beamEnableButtons[p][i]
                    << w->beamAssignButtons[p][i];
        const bool first = widgets.first()->isHidden();
        bool same = true;
        for (QWidget *widget : widgets)
            same = same && widget && widget->isHidden() == first;
        hidden << (same ? int(first) : -1);
    }
    return hidden;
}

QList<int> firstBeamsShown(int n)
{
    QList<int> hidden;
    for (int i = 0; i < MainWindow::beamCount; ++i)
        hidden << int(i >= n);
    return hidden;
}

} // namespace

class TestAngles : public QObject
{
    Q_OBJECT

private slots:
    void beamCount_data();
    void beamCount();
    void beamCountUnderTheGuard();
    void beamCountNotConfirmed();
    void angleWrites_data();
    void angleWrites();
    void angleSentOncePerValue();
    void angleChecks_data();
    void angleChecks();
    void filter_data();
    void filter();
    void filterWidth();
    void screenshot();
};

void TestAngles::beamCount_data()
{
    QTest::addColumn<int>("beams");
    QTest::newRow("1") << 1;
    QTest::newRow("4") << 4;
    QTest::newRow("16") << 16;
}

void TestAngles::beamCount()
{
    QFETCH(int, beams);
    auto b = connectedBench();   // eight beams
    QVERIFY(b);
    MainWindow *w = b->window.get();
    w->ui->nBeamsXComboBox->setCurrentIndex(beams - 1);

    QCOMPARE(messagesOf(b->sent()).mid(0, 2),
             (QList<Message>{{0xB1, 32, beams}, readRequest(1)}));
    QCOMPARE(b->unit->unit.parameter(1), beams);
    QCOMPARE(beamsHidden(w), firstBeamsShown(beams));
    QVERIFY(!w->ui->anglesWidget->isHidden());
    QCOMPARE(b->watcher.count(), 0);
}

void TestAngles::beamCountUnderTheGuard()
{
    auto b = connectedBench();
    QVERIFY(b);
    MainWindow *w = b->window.get();
    {
        const QScopedValueRollback<bool> guard(w->updatingUi, true);
        w->ui->nBeamsXComboBox->setCurrentIndex(2);
    }
    QVERIFY(b->sent().isEmpty());
    QCOMPARE(beamsHidden(w), firstBeamsShown(8));
}

// The widgets follow the combo whatever the unit holds.
void TestAngles::beamCountNotConfirmed()
{
    auto b = connectedBench();
    QVERIFY(b);
    b->unit->unit.setStoreHook(1, [](int) { return 8; });
    MainWindow *w = b->window.get();
    w->ui->nBeamsXComboBox->setCurrentIndex(11);
    QCOMPARE(codesShown(*b), QList<int>{1104});
    QVERIFY(b->watcher.last().text.startsWith("No Feedback / Error on Feedback received."));
    QCOMPARE(w->ui->nBeamsXComboBox->currentIndex(), 11);
    QCOMPARE(beamsHidden(w), firstBeamsShown(12));
}

// The unit's angles are -75.0 + 10 * beam.
void TestAngles::angleWrites_data()
{
    QTest::addColumn<int>("beam");
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");

    QTest::newRow("beam 1 at -800.0") << 0 << -800.0 << 64 << 0;
    QTest::newRow("beam 16 at 800.0") << 15 << 800.0 << 64 << 125;
    QTest::newRow("beam 8 at -0.1") << 7 << -0.1 << 127 << 62;
    QTest::newRow("beam 9 at 0.0") << 8 << 0.0 << 0 << 63;
    QTest::newRow("beam 3 at 12.3") << 2 << 12.3 << 123 << 63;
}

// Both parts go out before either is read back.
void TestAngles::angleWrites()
{
    QFETCH(int, beam);
    QFETCH(double, angle);
    QFETCH(int, low);
    QFETCH(int, high);
    auto b = connectedBench();
    QVERIFY(b);
    QDoubleSpinBox *box = b->window->angleSpinBoxes[beam];
    box->setValue(angle);
    emit box->editingFinished();

    QCOMPARE(messagesOf(b->sent()),
             (QList<Message>{{0xB1, 80 + beam, low},
                             {0xB1, 96 + beam, high},
                             readRequest(90 + beam),
                             readRequest(106 + beam)}));
    QCOMPARE(angleValue(b->unit->unit.parameter(90 + beam), b->unit->unit.parameter(106 + beam)),
             angle);
    QCOMPARE(b->window->sentAngles[beam], angle);
    QCOMPARE(b->watcher.count(), 0);
}

void TestAngles::angleSentOncePerValue()
{
    auto b = connectedBench();
    QVERIFY(b);
    QDoubleSpinBox *box = b->window->angleSpinBoxes[4];
    // The value read from the unit counts as sent.
    emit box->editingFinished();
    QVERIFY(b->sent().isEmpty());
    box->setValue(33.3);
    emit box->editingFinished();
    QCOMPARE(b->writes().size(), 2);
    b->clearSent();
    emit box->editingFinished();
    QVERIFY(b->sent().isEmpty());

    // Disconnected, nothing goes out.
    comZt4q.setConnected(false);
    box->setValue(44.4);
    emit box->editingFinished();
    QVERIFY(b->sent().isEmpty());
    QCOMPARE(b->window->sentAngles[4], 33.3);
    QCOMPARE(b->watcher.count(), 0);
}

void TestAngles::angleChecks_data()
{
    QTest::addColumn<int>("parameter");   // that the unit stores otherwise
    QTest::addColumn<QList<int>>("reads");

    // The high part is not read once the low part was wrong.
    QTest::newRow("low part") << 90 + 5 << QList<int>{95};
    QTest::newRow("high part") << 106 + 5 << QList<int>{95, 111};
}

// A value the unit did not confirm is not sent again, a new one is; a
// read-out takes the unit's angle as the one sent.
void TestAngles::angleChecks()
{
    QFETCH(int, parameter);
    QFETCH(QList<int>, reads);
    auto b = connectedBench();
    QVERIFY(b);
    b->unit->unit.setStoreHook(parameter, [](int) { return 1; });
    QDoubleSpinBox *box = b->window->angleSpinBoxes[5];
    box->setValue(-20.5);
    emit box->editingFinished();
    QCOMPARE(b->reads(), reads);
    QCOMPARE(codesShown(*b), QList<int>{1100});
    QCOMPARE(box->value(), -20.5);

    b->clearSent();
    emit box->editingFinished();
    QVERIFY(b->sent().isEmpty());
    box->setValue(-20.6);
    emit box->editingFinished();
    QCOMPARE(b->writes().size(), 2);
    QCOMPARE(b->watcher.count(), 2);

    b->unit->unit.setStoreHook(parameter, {});
    QCOMPARE(b->read(false), 0);
    const double unitAngle = box->value();
    QVERIFY(unitAngle != -20.6);
    QCOMPARE(b->window->sentAngles[5], unitAngle);
    b->clearSent();
    box->setValue(-20.6);
    emit box->editingFinished();
    QCOMPARE(messagesOf(b->writes()),
             (QList<Message>{{0xB1, 85, angleTenths(-20.6).low}, {0xB1, 101, angleTenths(-20.6).high}}));
    QCOMPARE(b->watcher.count(), 2);
}

void TestAngles::filter_data()
{
    QTest::addColumn<bool>("before");   // the unit's filter state
    QTest::addColumn<int>("stored");    // whatever is written; -1 what is written
    QTest::addColumn<QList<int>>("codes");

    QTest::newRow("on") << false << -1 << QList<int>{};
    QTest::newRow("off") << true << -1 << QList<int>{};
    QTest::newRow("on, not confirmed") << false << 0 << QList<int>{1101};
    QTest::newRow("off, not confirmed") << true << 1 << QList<int>{1102};
}

// The width's spin box follows the check box whatever the unit says.
void TestAngles::filter()
{
    QFETCH(bool, before);
    QFETCH(int, stored);
    QFETCH(QList<int>, codes);
    auto b = connectedBench({{12, before ? 1 : 0}});
    QVERIFY(b);
    if (stored >= 0)
        b->unit->unit.setStoreHook(12, [stored](int) { return stored; });
    QCheckBox *box = b->window->ui->enableAngFilterCheckBox;
    QCOMPARE(box->isChecked(), before);
    box->setChecked(!before);

    QCOMPARE(messagesOf(b->sent()),
             (QList<Message>{{0xB0, 24, before ? 0 : 1}, readRequest(12)}));
    QCOMPARE(codesShown(*b), codes);
    QCOMPARE(b->window->ui->accuracySpinBox->isEnabled(), !before);
}

void TestAngles::filterWidth()
{
    auto b = connectedBench();
    QVERIFY(b);
    QSpinBox *box = b->window->ui->accuracySpinBox;
    QCOMPARE(box->value(), 25);
    // Sent on every finish, also unchanged.
    for (int k = 0; k < 2; ++k) {
        b->clearSent();
        emit box->editingFinished();
        QCOMPARE(messagesOf(b->sent()), (QList<Message>{{0xB0, 22, 25}, readRequest(7)}));
    }
    // The value read is shown.
    b->unit->unit.setStoreHook(7, [](int written) { return written - 7; });
    box->setValue(90);
    emit box->editingFinished();
    QCOMPARE(box->value(), 83);
    QCOMPARE(b->watcher.count(), 0);

    // Unreadable: the value stays and the code is shown.
    b->rules << Bench::Rule{7, 1, 3, SimFault::wrongAnswer(SimMessage{0xB7, 99, 0, 1})};
    b->clearSent();
    box->setValue(60);
    emit box->editingFinished();
    QCOMPARE(box->value(), 60);
    QCOMPARE(codesShown(*b), (QList<int>{506, 1103}));

    comZt4q.setConnected(false);
    b->clearSent();
    emit box->editingFinished();
    QVERIFY(b->sent().isEmpty());
}

// The main tab with four beams, for a look by eye.
void TestAngles::screenshot()
{
    const QString path = qEnvironmentVariable("ZT4Q_SCREENSHOT");
    if (path.isEmpty())
        QSKIP("ZT4Q_SCREENSHOT names no file");
    auto b = connectedBench();
    QVERIFY(b);
    b->window->resize(1400, 900);
    b->window->show();
    b->window->ui->nBeamsXComboBox->setCurrentIndex(3);
    QTest::qWait(100);
    QCOMPARE(beamsHidden(b->window.get()), firstBeamsShown(4));
    QVERIFY(b->window->grab().save(path));
}

QTEST_MAIN(TestAngles)
#include "tst_angles.moc"
