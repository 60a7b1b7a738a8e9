#pragma once

#include <QMetaObject>
#include <QString>

class QLabel;

// How a view of the unit reads a parameter: on its own (`unitRead`), or as a
// request of the running read-out (`ReadoutProgress::read`).
using ParameterRead = int (*)(int index);
int unitRead(int index);

// What the status label says while the unit is read, from the first request
// of a read-out to its end: that the unit is being read, how many of the
// read-out's requests went to the unit and, once the unit has told all that
// the read-out's plan depends on, their total, which then stays as it is.
// The reads that the slots of changed values make are theirs, not the
// read-out's: they leave the count as it is.
class ReadoutProgress
{
public:
    // The read-out that this one interrupts (from inside one of its waits)
    // goes on counting once this one ends.
    explicit ReadoutProgress(QLabel *label);
    ~ReadoutProgress();
    ReadoutProgress(const ReadoutProgress &) = delete;
    ReadoutProgress &operator=(const ReadoutProgress &) = delete;

    // A request of the running read-out, counted when it goes to the unit;
    // without a read-out, a read on its own. A read-out of a closing window
    // fails at once.
    static int read(int index);
    // The requests that the running read-out makes from here on to its end.
    static void planRemaining(int requests);
    // Puts back what the label said before the read-out, unless the unit was
    // lost meanwhile and the label says so.
    void restoreText();

private:
    void show();

    static ReadoutProgress *running;
    ReadoutProgress *interrupted;
    QLabel *label;
    QString before;
    int done = 0;
    int total = -1;   // not known yet
    bool requesting = false;
    QMetaObject::Connection requests;
};
