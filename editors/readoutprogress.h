#pragma once

#include <QMetaObject>
#include <QString>

class QLabel;

// What the status label says while the unit is read: from the first request
// of a read-out to its end, that the unit is being read and how many of the
// read-out's requests are done. The total is the read-out's plan; reads that
// the slots of changed values make come on top and raise it as they come.
class ReadoutProgress
{
public:
    ReadoutProgress(QLabel *label, int planned);
    ~ReadoutProgress();
    ReadoutProgress(const ReadoutProgress &) = delete;
    ReadoutProgress &operator=(const ReadoutProgress &) = delete;

    // The total once the unit's ports, beams and firmware are known.
    void plan(int planned);
    // Puts back what the label said before the read-out, unless the unit was
    // lost meanwhile and the label says so.
    void restoreText();

private:
    void show();

    QLabel *label;
    QString before;
    int planned;
    int done = 0;
    QMetaObject::Connection requests;
};
