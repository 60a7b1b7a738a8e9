#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

// The writes that a widget starts on its own while an edit goes on: a
// slider's repeat timer that steps it inside the edit's waits, a typed value
// ended by the focus that a box of the edit takes. Run there, such a write
// would nest inside the edit, its waits and boxes among the edit's. It waits
// for the edit's end instead and is carried out then, once per widget, with
// the widget's newest value.
class OwnWrites
{
public:
    static OwnWrites &instance();

    // While an edit goes on, keeps `write` for the edit's end in place of
    // what `widget` asked for before and returns true; otherwise returns
    // false and the caller writes now. `write` reads the widget's value as
    // it runs.
    bool putOff(QObject *widget, std::function<void()> write);
    // The same for a slot that writes a slider's value: it runs again with
    // the slider's value at the edit's end.
    template <class Owner, class Slider>
    bool putOffSlot(Owner *owner, Slider *slider, void (Owner::*slot)(int))
    {
        return putOff(slider, [owner, slider, slot] { (owner->*slot)(slider->value()); });
    }
    // Carries out what waits, in the order the widgets first asked, unless
    // an edit or a run is still under way. What a write carried out here
    // puts off waits for that write's own end.
    void carryOut();
    bool anyWaiting() const { return !waiting.isEmpty(); }
    bool waitsFor(const QObject *widget) const;
    // Forgets what waits: a closing window starts nothing.
    void drop() { waiting.clear(); }

private:
    OwnWrites() = default;

    struct Waiting {
        QPointer<QObject> widget;
        std::function<void()> write;
    };
    QList<Waiting>::iterator waitingOf(const QObject *widget);

    QList<Waiting> waiting;
};
