#include "tests/support/x11input.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>
// Xlib's macros (KeyPress, None, Bool...) clash with Qt's names: last.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <array>
#include <utility>

namespace x11input {
namespace {

// The harness's own connection to the X server, apart from Qt's.
Display *display()
{
    static Display *connection = [] {
        Display *d = XOpenDisplay(nullptr);
        if (!d)
            qFatal("x11input: no connection to the X server %s", qgetenv("DISPLAY").constData());
        int event, error, major, minor;
        if (!XTestQueryExtension(d, &event, &error, &major, &minor))
            qFatal("x11input: the X server has no XTest extension");
        // Fake events count as the user's even while another client grabs the server.
        XTestGrabControl(d, True);
        // The server reports a held key's repeats as Qt asks for them: presses
        // only, without a release before each one.
        Bool detectable = False;
        XkbSetDetectableAutoRepeat(d, True, &detectable);
        return d;
    }();
    return connection;
}

// Sends what was asked at once: the server acts on it as it comes.
void flush()
{
    XFlush(display());
}

KeyCode codeOf(KeySym symbol, bool *shifted)
{
    Display *d = display();
    const KeyCode code = XKeysymToKeycode(d, symbol);
    if (code == 0)
        qFatal("x11input: no key gives keysym 0x%lx", symbol);
    // A symbol on the key's second level needs Shift (e.g. '+' on a US layout).
    *shifted = XkbKeycodeToKeysym(d, code, 0, 0) != symbol
               && XkbKeycodeToKeysym(d, code, 0, 1) == symbol;
    return code;
}

KeySym symbolOf(Qt::Key key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return XK_0 + (key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return XK_a + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return XK_F1 + (key - Qt::Key_F1);
    static const std::array<std::pair<Qt::Key, KeySym>, 21> named{{
        {Qt::Key_Escape, XK_Escape},   {Qt::Key_Tab, XK_Tab},         {Qt::Key_Backtab, XK_Tab},
        {Qt::Key_Backspace, XK_BackSpace}, {Qt::Key_Return, XK_Return}, {Qt::Key_Enter, XK_KP_Enter},
        {Qt::Key_Insert, XK_Insert},   {Qt::Key_Delete, XK_Delete},   {Qt::Key_Home, XK_Home},
        {Qt::Key_End, XK_End},         {Qt::Key_Left, XK_Left},       {Qt::Key_Up, XK_Up},
        {Qt::Key_Right, XK_Right},     {Qt::Key_Down, XK_Down},       {Qt::Key_PageUp, XK_Prior},
        {Qt::Key_PageDown, XK_Next},   {Qt::Key_Space, XK_space},     {Qt::Key_Minus, XK_minus},
        {Qt::Key_Plus, XK_plus},       {Qt::Key_Period, XK_period},   {Qt::Key_Comma, XK_comma},
    }};
    for (const auto &[qtKey, symbol] : named) {
        if (qtKey == key)
            return symbol;
    }
    qFatal("x11input: no keysym for Qt key 0x%x", int(key));
}

void fakeKey(KeySym symbol, bool down, bool shiftAsNeeded = true)
{
    bool shifted = false;
    const KeyCode code = codeOf(symbol, &shifted);
    shifted = shifted && shiftAsNeeded;
    const KeyCode shift = XKeysymToKeycode(display(), XK_Shift_L);
    if (shifted && down)
        XTestFakeKeyEvent(display(), shift, True, CurrentTime);
    XTestFakeKeyEvent(display(), code, down, CurrentTime);
    if (shifted && !down)
        XTestFakeKeyEvent(display(), shift, False, CurrentTime);
    flush();
}

constexpr std::array<std::pair<Qt::KeyboardModifier, KeySym>, 4> modifierKeys{{
    {Qt::ShiftModifier, XK_Shift_L},
    {Qt::ControlModifier, XK_Control_L},
    {Qt::AltModifier, XK_Alt_L},
    {Qt::MetaModifier, XK_Super_L},
}};

// Counts the key presses of the watched window as Qt takes them from xcb.
class TakenKeys : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const int kind = event->response_type & ~0x80;
        if (kind == XCB_KEY_PRESS
            && reinterpret_cast<const xcb_key_press_event_t *>(event)->event == window)
            ++count;
        return false;
    }
    xcb_window_t window = 0;
    int count = 0;
};

struct Watch {
    TakenKeys taken;
    int sent = 0;
    bool filtering = false;
} watch;

} // namespace

bool active()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

void moveTo(QPoint global)
{
    XTestFakeMotionEvent(display(), -1, global.x(), global.y(), CurrentTime);
    flush();
}

void button(bool down, Qt::MouseButton which)
{
    // X numbers the buttons left, middle, right from 1.
    const unsigned int number = which == Qt::RightButton ? 3 : which == Qt::MiddleButton ? 2 : 1;
    XTestFakeButtonEvent(display(), number, down, CurrentTime);
    flush();
}

void key(QKeyCombination combination, bool down)
{
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    if (down) {
        for (const auto &[modifier, symbol] : modifierKeys) {
            if (modifiers & modifier)
                fakeKey(symbol, true);
        }
    }
    fakeKey(symbolOf(combination.key()), down, !(modifiers & Qt::ShiftModifier));
    if (!down) {
        for (auto it = modifierKeys.crbegin(); it != modifierKeys.crend(); ++it) {
            if (modifiers & it->first)
                fakeKey(it->second, false);
        }
    }
}

void keyClick(QKeyCombination combination)
{
    key(combination, true);
    key(combination, false);
}

void type(const QString &text)
{
    for (const QChar c : text) {
        // Printable ASCII has keysyms equal to its codes.
        const KeySym symbol = c.unicode();
        if (symbol < 0x20 || symbol > 0x7e)
            qFatal("x11input: cannot type U+%04x", unsigned(symbol));
        fakeKey(symbol, true);
        fakeKey(symbol, false);
    }
}

void setKeyRepeat(int delayMs, int intervalMs)
{
    XAutoRepeatOn(display());
    XkbSetAutoRepeatRate(display(), XkbUseCoreKbd, unsigned(delayMs), unsigned(intervalMs));
    XSync(display(), False);
}

void watchKeys(QWindow *window)
{
    Display *d = display();
    const auto id = Window(window->winId());
    // Key presses go to every client that selects them on the window.
    XSelectInput(d, id, KeyPressMask);
    XSync(d, True);   // what came before is no part of the count
    if (!watch.filtering) {
        QAbstractEventDispatcher::instance()->installNativeEventFilter(&watch.taken);
        watch.filtering = true;
    }
    watch.taken.window = xcb_window_t(id);
    watch.taken.count = 0;
    watch.sent = 0;
}

bool keyPressesQueued()
{
    Display *d = display();
    // Every event the server made before this round trip is in our queue.
    XSync(d, False);
    while (XPending(d) > 0) {
        XEvent event;
        XNextEvent(d, &event);
        if (event.type == KeyPress && event.xkey.window == Window(watch.taken.window))
            ++watch.sent;
    }
    return watch.sent > watch.taken.count;
}

} // namespace x11input
