#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <array>

class QGridLayout;
class QLabel;
class KeyboardKey;

// On-screen piano keyboard of a port page. The keyboard widget itself is
// never shown: it places two overlapping key grids (white keys, and black
// keys over their upper part) into the host layout of the page.
class Keyboard : public QWidget
{
    Q_OBJECT

public:
    Keyboard(QGridLayout *hostLayout, int startKey, int nKeys, QWidget *parent = nullptr);
    Keyboard(QGridLayout *hostLayout, QWidget *parent = nullptr);
    ~Keyboard() override;

    // (Re)creates the keys from note `start` on, `n` keys; a start below 0
    // means 48, a count below 0 means 60, and the keys end at note 127.
    void buildKeys(int start, int n);
    void rebuild();
    // Notes of the port's beams in beam order; assigned keys are marked with
    // the number of the first beam that plays them.
    void setAssignedNotes(const QList<int> &notes);
    // Beam (0..15) that the next key click assigns; anything else means none (-1).
    void setAssignIndex(int i);
    int assignIndex() const;

signals:
    void keyClicked(int indexKey);

private:
    void removeKeys();
    void addBeamLabel(KeyboardKey *key, int note, int width, int height);

    QPointer<QGridLayout> hostLayout;
    // Guarded: the host page may be destroyed before the keyboard, taking
    // the grids and keys with it.
    QPointer<QGridLayout> whiteKeyGrid;
    QPointer<QGridLayout> blackKeyGrid;
    std::array<QPointer<KeyboardKey>, 128> keys;
    // Guarded: a label goes with its key when the key's deferred deletion runs.
    QList<QPointer<QLabel>> keyLabels;
    QList<int> assignedNotes;
    QList<int> blackNotes;
    int startKey = 0;
    int nKeys = 60;
    int assignBeamIndex = -1;
};
