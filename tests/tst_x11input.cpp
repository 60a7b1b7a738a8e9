// The tests' input through the X server, as the X11 runs send it: typed
// text, a shortcut with its modifier, a click and a drag where a widget is,
// a held key repeated by the server until its release, and the watch of the
// key events not yet taken by Qt. Runs only on X11, under its private server.

#include "tests/support/x11input.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

class TestX11Input : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup() { window.reset(); }
    void typedText_data();
    void typedText();
    void shortcut();
    void click();
    void drag();
    void menuChoice();
    void heldKeyRepeatsUntilRelease();
    void keysQueuedUntilTaken();

private:
    std::unique_ptr<QWidget> window;
    QLineEdit *edit = nullptr;
    QPushButton *button = nullptr;
    QSlider *slider = nullptr;
};

void TestX11Input::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(x11input::active());
}

void TestX11Input::init()
{
    window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    layout->addWidget(edit = new QLineEdit);
    layout->addWidget(button = new QPushButton(QStringLiteral("Click")));
    layout->addWidget(slider = new QSlider(Qt::Horizontal));
    slider->setRange(0, 1000);
    window->resize(400, 200);
    window->show();
    // No window manager gives a new window the keyboard.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void TestX11Input::typedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("digits") << QStringLiteral("0123456789");
    QTest::newRow("letters") << QStringLiteral("abcxyz");
    QTest::newRow("on the shifted level") << QStringLiteral("A+_Z");
}

void TestX11Input::typedText()
{
    QFETCH(QString, text);
    edit->setFocus();
    x11input::type(text);
    QTRY_COMPARE(edit->text(), text);
}

void TestX11Input::shortcut()
{
    QAction quit;
    quit.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    window->addAction(&quit);
    QSignalSpy triggered(&quit, &QAction::triggered);
    x11input::keyClick(Qt::CTRL | Qt::Key_Q);
    QTRY_COMPARE(triggered.size(), 1);
    // The modifier went up with the key: Q alone types a q.
    edit->setFocus();
    x11input::keyClick(Qt::Key_Q);
    QTRY_COMPARE(edit->text(), QStringLiteral("q"));
    QCOMPARE(triggered.size(), 1);
}

void TestX11Input::click()
{
    QSignalSpy clicked(button, &QPushButton::clicked);
    x11input::moveTo(button->mapToGlobal(button->rect().center()));
    x11input::button(true);
    x11input::button(false);
    QTRY_COMPARE(clicked.size(), 1);
    // Just past the button's edge, nothing.
    x11input::moveTo(button->mapToGlobal(QPoint(button->width() / 2, button->height() + 3)));
    x11input::button(true);
    x11input::button(false);
    QTest::qWait(200);
    QCOMPARE(clicked.size(), 1);
}

void TestX11Input::drag()
{
    slider->setValue(0);
    QTest::qWait(50);
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = Qt::Horizontal;
    option.maximum = slider->maximum();
    option.subControls = QStyle::SC_All;
    const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                         QStyle::SC_SliderHandle, slider);
    const QPoint from = slider->mapToGlobal(handle.center());
    x11input::moveTo(from);
    x11input::button(true);
    for (int step = 1; step <= 10; ++step) {
        x11input::moveTo(from + QPoint(step * (slider->width() / 2) / 10, 0));
        QTest::qWait(10);
    }
    x11input::button(false);
    QTRY_VERIFY(!slider->isSliderDown());
    QVERIFY2(slider->value() > 400 && slider->value() < 600,
             qPrintable(QString::number(slider->value())));
}

// A click on a menu's title opens it; a click on an entry of the open menu,
// a window of its own that grabs the pointer, triggers the entry.
void TestX11Input::menuChoice()
{
    auto *bar = new QMenuBar(window.get());
    QMenu *menu = bar->addMenu(QStringLiteral("Run"));
    menu->addAction(QStringLiteral("Start"));
    QAction *pause = menu->addAction(QStringLiteral("Pause"));
    bar->show();
    QTest::qWait(50);
    QSignalSpy triggered(pause, &QAction::triggered);
    auto click = [](QWidget *widget, QPoint at) {
        x11input::moveTo(widget->mapToGlobal(at));
        x11input::button(true);
        x11input::button(false);
    };
    click(bar, bar->actionGeometry(menu->menuAction()).center());
    QTRY_VERIFY(menu->isVisible());
    QTest::qWait(100);
    click(menu, menu->actionGeometry(pause).center());
    QTRY_COMPARE(triggered.size(), 1);
    QTRY_VERIFY(!menu->isVisible());
}

// Up held 2 s on the slider, the server repeating it after 500 ms every
// 30 ms: some 50 steps, and none once the key is up.
void TestX11Input::heldKeyRepeatsUntilRelease()
{
    slider->setSingleStep(1);
    slider->setValue(0);
    slider->setFocus();
    x11input::setKeyRepeat(500, 30);
    x11input::key(Qt::Key_Up, true);
    QTest::qWait(2000);
    x11input::key(Qt::Key_Up, false);
    QTest::qWait(300);
    const int atRelease = slider->value();
    // A busy machine makes fewer repeats, never more.
    QVERIFY2(atRelease >= 10 && atRelease <= 1 + 1500 / 30 + 1,
             qPrintable(QString::number(atRelease)));
    QTest::qWait(300);
    QCOMPARE(slider->value(), atRelease);
}

void TestX11Input::keysQueuedUntilTaken()
{
    edit->setFocus();
    x11input::watchKeys(window->windowHandle());
    QVERIFY(!x11input::keyPressesQueued());
    // Sent, but Qt has not run its event loop since.
    x11input::key(Qt::Key_A, true);
    QVERIFY(x11input::keyPressesQueued());
    QTRY_VERIFY(!x11input::keyPressesQueued());
    // A release is no press.
    x11input::key(Qt::Key_A, false);
    QVERIFY(!x11input::keyPressesQueued());
    x11input::keyClick(Qt::Key_B);
    QVERIFY(x11input::keyPressesQueued());
    QTRY_COMPARE(edit->text(), QStringLiteral("ab"));
    QVERIFY(!x11input::keyPressesQueued());
}

QTEST_MAIN(TestX11Input)
#include "tst_x11input.moc"
