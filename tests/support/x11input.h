#pragma once

#include <QKeyCombination>
#include <Qt>
#include <QPoint>
#include <QString>

class QWindow;

// The user's input through the X server, as a keyboard and a mouse give it:
// fake device events of the XTest extension, sent at once, which the server
// delivers to the tool's windows like any other client's input. For the
// tests that run on Qt's xcb platform under their private X server.
namespace x11input {

// Whether the application runs on xcb, so that its input can go through the
// X server.
bool active();

// The pointer to a global position (in Qt's coordinates, 1 to 1 with the
// screen's pixels).
void moveTo(QPoint global);
// A button (the left one unless said) down or up where the pointer is.
void button(bool down, Qt::MouseButton which = Qt::LeftButton);
// A key with its modifiers: a press holds the modifiers down before the key,
// a release lets them go after it.
void key(QKeyCombination combination, bool down);
void keyClick(QKeyCombination combination);
// Printable ASCII text typed key by key (with Shift where the layout needs it).
void type(const QString &text);
// The X server's auto-repeat of a held key: its delay and interval.
void setKeyRepeat(int delayMs, int intervalMs);

// From now on, counts the key presses (a held key's repeats among them) that
// the X server sends to `window` and those that Qt takes from its xcb queue.
void watchKeys(QWindow *window);
// Whether presses that the server sent to the watched window are still on
// their way or in Qt's queue, not yet taken by Qt.
bool keyPressesQueued();

} // namespace x11input
