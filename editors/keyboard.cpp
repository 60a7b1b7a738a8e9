#include "editors/keyboard.h"

#include "app/nametables.h"
#include "app/utils.h"
#include "editors/keyboardkey.h"

#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>

namespace {

struct KeyLook
{
    int width;
    const char *normal;
    const char *assigned;
    const char *hover;
    const char *pressed;
};

const KeyLook whiteLook{40, "#EEE", "#EE9", "#FBB", "#BBB"};
const KeyLook blackLook{26, "#111", "#787811", "#722", "#333"};

bool isBlack(int note)
{
    switch (note % 12) {
    case 1: case 3: case 6: case 8: case 10:
        return true;
    default:
        return false;
    }
}

KeyboardKey *createKey(const KeyLook &look, const QString &text, bool assigned)
{
    return new KeyboardKey(look.width, text, assigned ? look.assigned : look.normal, look.hover,
                           look.pressed);
}

// Fixed width, growing with the height of its row.
QSpacerItem *fixedSpacer(int width, int height = 10)
{
    return new QSpacerItem(width, height, QSizePolicy::Fixed, QSizePolicy::Expanding);
}

QSpacerItem *expandingSpacer()
{
    return new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Expanding);
}

} // namespace

Keyboard::Keyboard(QGridLayout *hostLayout, int startKey, int nKeys, QWidget *parent)
    : QWidget(parent), hostLayout(hostLayout)
{
    // Only the keys appear, inside the host page; the widget itself stays hidden.
    hide();
    buildKeys(startKey, nKeys);
}

Keyboard::Keyboard(QGridLayout *hostLayout, QWidget *parent)
    : Keyboard(hostLayout, 48, 60, parent)
{
}

Keyboard::~Keyboard()
{
    removeKeys();
}

void Keyboard::buildKeys(int start, int n)
{
    startKey = start < 0 ? 48 : start;
    nKeys = n < 0 ? 60 : n;
    if (startKey + nKeys > 128)
        nKeys = 128 - startKey;

    QPointer<QWidget> page = hostLayout ? hostLayout->parentWidget() : nullptr;
    // A read-out run inside the event passes below may delete this keyboard.
    const QPointer<Keyboard> alive(this);
    removeKeys();
    processPendingEvents();
    if (!alive)
        return;
    // Updates of the page are off while the keys are placed, so it is repainted once.
    if (page)
        page->setUpdatesEnabled(false);
    processPendingEvents();
    if (!alive) {
        if (page)
            page->setUpdatesEnabled(true);
        return;
    }
    // An event handled above may have run a rebuild of its own: take its keys away too.
    removeKeys();

    blackKeyGrid = new QGridLayout;
    whiteKeyGrid = new QGridLayout;
    if (hostLayout) {
        hostLayout->addLayout(whiteKeyGrid, 0, 0);
        hostLayout->addLayout(blackKeyGrid, 0, 0);
    }

    int w = 0; // next column of the white grid
    int b = 0; // next column of the black grid
    int k = 0; // black keys placed
    for (int h = startKey; h < startKey + nKeys; ++h) {
        const bool first = h == startKey;
        const bool assigned = assignedNotes.contains(h);
        KeyboardKey *key;
        if (isBlack(h)) {
            if (first)
                whiteKeyGrid->addItem(fixedSpacer(20), 0, w++);
            blackKeyGrid->addItem(fixedSpacer(7), 0, b);
            key = createKey(blackLook, QString(), assigned);
            if (assigned)
                addBeamLabel(key, h, blackLook.width, key->height() / 2);
            blackKeyGrid->addWidget(key, 0, b + 1);
            blackNotes.append(h);
            blackKeyGrid->addItem(fixedSpacer(7), 0, b + 2);
            b += 3;
            ++k;
        } else {
            const QString text = h % 12 == 0 ? keyNoteName(h) : QString();
            if (first) {
                blackKeyGrid->addItem(fixedSpacer(20), 0, b++);
                w = 1;
            } else if (b - 2 * k < w) {
                // Where two white keys meet without a black key (E-F, B-C).
                blackKeyGrid->addItem(fixedSpacer(40), 0, b++);
            }
            key = createKey(whiteLook, text, assigned);
            if (assigned)
                addBeamLabel(key, h, whiteLook.width, key->height() - 100);
            whiteKeyGrid->addWidget(key, 0, w++, 3, 1);
        }
        keys[h] = key;
        connect(key, &QPushButton::clicked, this, [this, h] { emit keyClicked(h); });
    }
    whiteKeyGrid->addItem(expandingSpacer(), 0, w);
    blackKeyGrid->addItem(expandingSpacer(), 0, b);

    for (int note : qAsConst(blackNotes))
        keys[note]->raise();
    for (const QPointer<QLabel> &label : qAsConst(keyLabels))
        label->raise();

    // The black keys cover the upper 10/16 of the height.
    blackKeyGrid->addItem(fixedSpacer(1, 1), 1, 1);
    blackKeyGrid->setRowStretch(0, 10);
    blackKeyGrid->setRowStretch(1, 6);
    whiteKeyGrid->addItem(fixedSpacer(1, 1), 0, 0);
    whiteKeyGrid->addItem(fixedSpacer(1, 1), 2, 0);
    whiteKeyGrid->setRowStretch(0, 5);
    whiteKeyGrid->setRowStretch(1, 1);
    whiteKeyGrid->setRowStretch(2, 1);

    if (page)
        page->setUpdatesEnabled(true);
}

void Keyboard::rebuild()
{
    buildKeys(startKey, nKeys);
}

void Keyboard::setAssignedNotes(const QList<int> &notes)
{
    assignedNotes = notes;
    buildKeys(startKey, nKeys);
}

void Keyboard::setAssignIndex(int i)
{
    assignBeamIndex = (i >= 0 && i < 16) ? i : -1;
}

int Keyboard::assignIndex() const
{
    return assignBeamIndex;
}

// Takes the keys and their labels off the page. The keys are deleted later,
// since the click of one of them may be what is running now.
void Keyboard::removeKeys()
{
    for (QPointer<QGridLayout> *grid : {&blackKeyGrid, &whiteKeyGrid}) {
        if (!*grid)
            continue;
        for (int i = 0; i < (*grid)->count(); ++i) {
            if (QWidget *widget = (*grid)->itemAt(i)->widget())
                widget->hide();
        }
        clearLayout(*grid, true);
        delete grid->data();
    }
    for (const QPointer<QLabel> &label : qAsConst(keyLabels))
        delete label.data();
    keyLabels.clear();
    blackNotes.clear();
    keys.fill(nullptr);
}

// The number of the first beam that plays the note, drawn over its key.
void Keyboard::addBeamLabel(KeyboardKey *key, int note, int width, int height)
{
    auto *label = new QLabel("(" + QString::number(assignedNotes.indexOf(note) + 1) + ")", this);
    label->setStyleSheet("background:transparent;color:#03F;font-weight:bold;");
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(width, height);
    label->setParent(key);
    label->show();
    keyLabels.append(label);
}
