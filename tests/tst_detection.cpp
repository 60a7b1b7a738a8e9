// Detection settings: the slider writes with their read-backs, the spin
// boxes that hand their value to the sliders, the threshold halves and the
// hardware gain.

#include "tests/tst_readout_fixture.h"

#include <QComboBox>
#include <QScopedValueRollback>
#include <QSlider>
#include <QSpinBox>

using readout::Bench;
using readout::child;
using readout::codesShown;
using readout::connectedBench;
using readout::Message;
using readout::messagesOf;
using readout::readRequest;

namespace {

// The spin box beside a slider: "FPSSlider" -> "FPSspinBox", "minTimeSlider" -> "minTimeSpinBox".
QSpinBox *spinBoxOf(const Bench &b, const QString &slider)
{
    const QString stem = slider.chopped(QStringLiteral("Slider").size());
    QSpinBox *box = child<QSpinBox>(b, stem + "SpinBox");
    return box ? box : child<QSpinBox>(b, stem + "spinBox");
}

} // namespace

class TestDetection : public QObject
{
    Q_OBJECT

private slots:
    void sliderWrites_data();
    void sliderWrites();
    void unitStoresAnotherValue_data();
    void unitStoresAnotherValue();
    void thresholdHalfUnreadable_data();
    void thresholdHalfUnreadable();
    void spinBoxes_data();
    void spinBoxes();
    void gain();
};

// From the unit's defaults: threshold 500, 60 frames per second, times 5
// and 15, release 2.
void TestDetection::sliderWrites_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<int>("value");
    QTest::addColumn<QList<Message>>("messages");
    QTest::addColumn<int>("parameter");   // holding the first data byte written
    QTest::addColumn<int>("shown");

    QTest::newRow("frame rate 100") << "FPSSlider" << 100
                                    << QList<Message>{{0xB0, 20, 50}, readRequest(4)} << 4 << 100;
    QTest::newRow("frame rate 50") << "FPSSlider" << 50
                                   << QList<Message>{{0xB0, 20, 0}, readRequest(4)} << 4 << 50;
    QTest::newRow("threshold 3000")
        << "detLevelSlider" << 3000
        << QList<Message>{{0xB0, 16, 56}, readRequest(2), {0xB0, 17, 23}, readRequest(3)} << 2
        << 3000;
    QTest::newRow("threshold 5")
        << "detLevelSlider" << 5
        << QList<Message>{{0xB0, 16, 5}, readRequest(2), {0xB0, 17, 0}, readRequest(3)} << 2 << 5;
    QTest::newRow("minimum time 1") << "minTimeSlider" << 1
                                    << QList<Message>{{0xB0, 18, 0}, readRequest(5)} << 5 << 1;
    QTest::newRow("minimum time 8") << "minTimeSlider" << 8
                                    << QList<Message>{{0xB0, 18, 13}, readRequest(5)} << 5 << 8;
    QTest::newRow("minimum time 15") << "minTimeSlider" << 15
                                     << QList<Message>{{0xB0, 18, 32}, readRequest(5)} << 5 << 15;
    QTest::newRow("maximum duration 1") << "maxTimeSlider" << 1
                                        << QList<Message>{{0xB0, 19, 0}, readRequest(6)} << 6 << 1;
    QTest::newRow("maximum duration 25")
        << "maxTimeSlider" << 25 << QList<Message>{{0xB0, 19, 64}, readRequest(6)} << 6 << 25;
    QTest::newRow("release 10") << "releaseSlider" << 10
                                << QList<Message>{{0xB0, 21, 10}, readRequest(9)} << 9 << 10;
}

void TestDetection::sliderWrites()
{
    QFETCH(QString, slider);
    QFETCH(int, value);
    QFETCH(QList<Message>, messages);
    QFETCH(int, parameter);
    QFETCH(int, shown);
    auto b = connectedBench();
    QVERIFY(b);
    QSlider *s = child<QSlider>(*b, slider);
    s->setValue(value);

    QCOMPARE(messagesOf(b->sent()), messages);
    QCOMPARE(b->unit->unit.parameter(parameter), messages[0][2]);
    QCOMPARE(s->value(), shown);
    QCOMPARE(spinBoxOf(*b, slider)->value(), shown);
    QCOMPARE(b->watcher.count(), 0);
    QVERIFY(!thresholdWriteActive);
}

void TestDetection::unitStoresAnotherValue_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("parameter");
    QTest::addColumn<int>("stored");      // whatever is written
    QTest::addColumn<QList<Message>>("messages");
    QTest::addColumn<int>("shown");

    // 70 frames per second at most: the slider moves there, which writes once more.
    QTest::newRow("frame rate held at 70")
        << "FPSSlider" << 100 << 4 << 20
        << QList<Message>{{0xB0, 20, 50}, readRequest(4), {0xB0, 20, 20}, readRequest(4)} << 70;
    // Values beyond the sliders are shown clamped and not written back: the
    // unit keeps its own.
    QTest::newRow("release beyond the slider")
        << "releaseSlider" << 5 << 9 << 100 << QList<Message>{{0xB0, 21, 5}, readRequest(9)}
        << 10;
    QTest::newRow("minimum time beyond the slider")
        << "minTimeSlider" << 3 << 5 << 127 << QList<Message>{{0xB0, 18, 2}, readRequest(5)}
        << 15;
    QTest::newRow("threshold beyond the slider")
        << "detLevelSlider" << 2000 << 3 << 30
        << QList<Message>{{0xB0, 16, 80}, readRequest(2), {0xB0, 17, 15}, readRequest(3)} << 3000;
}

void TestDetection::unitStoresAnotherValue()
{
    QFETCH(QString, slider);
    QFETCH(int, value);
    QFETCH(int, parameter);
    QFETCH(int, stored);
    QFETCH(QList<Message>, messages);
    QFETCH(int, shown);
    auto b = connectedBench();
    QVERIFY(b);
    b->unit->unit.setStoreHook(parameter, [stored](int) { return stored; });
    QSlider *s = child<QSlider>(*b, slider);
    s->setValue(value);

    QCOMPARE(messagesOf(b->sent()), messages);
    QCOMPARE(s->value(), shown);
    QCOMPARE(spinBoxOf(*b, slider)->value(), shown);
    QCOMPARE(b->unit->unit.parameter(parameter), stored);
    QCOMPARE(b->watcher.count(), 0);
}

void TestDetection::thresholdHalfUnreadable_data()
{
    QTest::addColumn<int>("parameter");   // whose read-back fails
    QTest::addColumn<QList<Message>>("writes");
    QTest::addColumn<int>("code");

    // The second half is not sent once the first is not confirmed.
    QTest::newRow("first half") << 2 << QList<Message>{{0xB0, 16, 56}} << 307;
    QTest::newRow("second half") << 3 << QList<Message>{{0xB0, 16, 56}, {0xB0, 17, 23}} << 308;
}

// The flag is cleared on the way out, so the next change writes both halves.
void TestDetection::thresholdHalfUnreadable()
{
    QFETCH(int, parameter);
    QFETCH(QList<Message>, writes);
    QFETCH(int, code);
    auto b = connectedBench();
    QVERIFY(b);
    const SimMessage wrong{0xB7, 99, 0, 1};
    b->rules << Bench::Rule{parameter, 1, 3, SimFault::wrongAnswer(wrong)};
    QSlider *slider = b->window->ui->detLevelSlider;
    slider->setValue(3000);

    QCOMPARE(messagesOf(b->writes()), writes);
    QCOMPARE(codesShown(*b), (QList<int>{506, code}));
    QVERIFY(b->watcher.last().text.startsWith("No Feedback / Error on Feedback received."));
    QCOMPARE(b->unit->unit.parameter(2), 56);
    QVERIFY(!thresholdWriteActive);
    // The widgets keep their values.
    QCOMPARE(slider->value(), 3000);
    QCOMPARE(b->window->ui->detLevelspinBox->value(), 500);

    b->rules.clear();
    b->clearSent();
    slider->setValue(1000);
    QCOMPARE(messagesOf(b->writes()), (QList<Message>{{0xB0, 16, 1000 & 0x7F}, {0xB0, 17, 7}}));
    QCOMPARE(b->window->ui->detLevelspinBox->value(), 1000);
    QCOMPARE(b->watcher.count(), 2);
}

void TestDetection::spinBoxes_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<int>("other");   // a value the unit holds as it is
    QTest::addColumn<int>("code");    // of a write while disconnected

    QTest::newRow("frame rate") << "FPSSlider" << 77 << 311;
    QTest::newRow("threshold") << "detLevelSlider" << 1234 << 307;
    QTest::newRow("minimum time") << "minTimeSlider" << 9 << 309;
    QTest::newRow("maximum duration") << "maxTimeSlider" << 20 << 310;
    QTest::newRow("release") << "releaseSlider" << 7 << 312;
}

void TestDetection::spinBoxes()
{
    QFETCH(QString, slider);
    QFETCH(int, other);
    QFETCH(int, code);
    auto b = connectedBench();
    QVERIFY(b);
    QSlider *s = child<QSlider>(*b, slider);
    QSpinBox *box = spinBoxOf(*b, slider);
    QVERIFY(box);
    const int before = s->value();

    // Finished at the slider's value: nothing to write.
    emit box->editingFinished();
    QVERIFY(b->sent().isEmpty());

    box->setValue(other);
    emit box->editingFinished();
    QCOMPARE(s->value(), other);
    QCOMPARE(b->writes().size(), slider == "detLevelSlider" ? 2 : 1);
    QCOMPARE(b->watcher.count(), 0);

    // Disconnected: the spin box does nothing, the slider sends nothing and
    // shows its code.
    comZt4q.setConnected(false);
    b->clearSent();
    box->setValue(before);
    emit box->editingFinished();
    QCOMPARE(s->value(), other);
    s->setValue(before);
    QVERIFY(b->sent().isEmpty());
    QCOMPARE(codesShown(*b), QList<int>{code});
    QCOMPARE(b->watcher.last().icon, QMessageBox::Warning);
}

void TestDetection::gain()
{
    auto b = connectedBench();
    QVERIFY(b);
    QComboBox *combo = b->window->ui->hardAmpComboBox;
    {
        const QScopedValueRollback<bool> guard(b->window->updatingUi, true);
        combo->setCurrentIndex(3);
    }
    QVERIFY(b->sent().isEmpty());

    // Written on every change, also to a gain the unit already holds.
    b->unit->unit.setParameter(8, 2);
    combo->setCurrentIndex(2);
    QCOMPARE(messagesOf(b->sent()), (QList<Message>{{0xB0, 15, 2}, readRequest(8)}));
    QCOMPARE(b->watcher.count(), 0);

    b->clearSent();
    b->unit->unit.setStoreHook(8, [](int) { return 0; });
    combo->setCurrentIndex(4);
    QCOMPARE(messagesOf(b->sent()), (QList<Message>{{0xB0, 15, 4}, readRequest(8)}));
    QCOMPARE(codesShown(*b), QList<int>{10136});
    QCOMPARE(b->watcher.last().icon, QMessageBox::Critical);
    QVERIFY(b->watcher.last().text.startsWith("No Feedback / Error on Feedback received."));
    QCOMPARE(combo->currentIndex(), 4);

    // No item: a status byte would go where a data byte belongs.
    b->clearSent();
    combo->setCurrentIndex(-1);
    QVERIFY(b->sent().isEmpty());
    QCOMPARE(b->watcher.count(), 1);
}

QTEST_MAIN(TestDetection)
#include "tst_detection.moc"
