/*
 * Answers modal dialogs from a script while the code that opened them is blocked in their event
 * loop. A timer polls for the active modal widget; at first sight a dialog is recorded and given
 * the next scripted answer, and once that answer's delay has passed, close applies it. Answers are
 * used up in the order they were added, so they must be queued in the order the dialogs appear.
 */
#include "tests/support/modalwatcher.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

ModalWatcher::ModalWatcher(QObject *parent) : QObject(parent)
{
    clock.start();
    timer.setInterval(5);
    connect(&timer, &QTimer::timeout, this, &ModalWatcher::poll);
    timer.start();
}

void ModalWatcher::answer(QMessageBox::StandardButton button, int delayMs)
{
    Answer a;
    a.button = button;
    a.delayMs = delayMs;
    script.append(a);
}

void ModalWatcher::answerValue(const QString &value, int delayMs)
{
    Answer a;
    a.textValue = value;
    a.hasValue = true;
    a.delayMs = delayMs;
    script.append(a);
}

void ModalWatcher::answerReject(int delayMs)
{
    Answer a;
    a.reject = true;
    a.delayMs = delayMs;
    script.append(a);
}

void ModalWatcher::answerFile(const QString &path, int delayMs)
{
    Answer a;
    a.filePath = path;
    a.hasFile = true;
    a.delayMs = delayMs;
    script.append(a);
}

// The action replaces all other handling, so it must close the dialog itself.
void ModalWatcher::answerWith(std::function<void(QWidget *)> action, int delayMs)
{
    Answer a;
    a.action = std::move(action);
    a.delayMs = delayMs;
    script.append(a);
}

void ModalWatcher::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    // Entries whose widget pointer is null go first, so that the search below meets only dialogs
    // that still exist.
    open.erase(std::remove_if(open.begin(), open.end(), [](const Open &o) { return !o.widget; }),
               open.end());
    auto it = std::find_if(open.begin(), open.end(),
                           [modal](const Open &o) { return o.widget == modal; });
    if (it == open.end()) {
        Open o;
        o.widget = modal;
        o.since = clock.elapsed();
        if (!script.isEmpty()) {
            // Taken at first sight, not at closing: a second dialog that opens during this one's
            // delay gets the following answer.
            o.answer = script.takeFirst();
        } else {
            o.answer.delayMs = defaultDelay;
        }
        Seen s;
        s.className = QString::fromLatin1(modal->metaObject()->className());
        s.objectName = modal->objectName();
        s.title = modal->windowTitle();
        s.shownMs = o.since;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            s.text = box->text();
            s.icon = box->icon();
            s.textFormat = box->textFormat();
        } else if (auto *input = qobject_cast<QInputDialog *>(modal)) {
            s.text = input->labelText();
        } else if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            s.nameFilters = files->nameFilters();
            s.directory = files->directory().absolutePath();
        }
        // An index stays right when later dialogs make the list grow.
        o.seenIndex = int(shown.size());
        shown.append(s);
        open.append(o);
        it = open.end() - 1;
    }
    // The delay keeps running while another modal covers this one. Seen at 100 ms with a delay of
    // 500, and covered from 200 to 700, it is answered at the first poll after it is active again.
    if (clock.elapsed() - it->since < it->answer.delayMs)
        return;
    // Copied because erase invalidates the iterator. A dialog still visible after its answer
    // counts as new at the next poll and takes another answer.
    const Open done = *it;
    open.erase(it);
    shown[done.seenIndex].closedMs = clock.elapsed();
    close(done.widget, done.answer);
}

void ModalWatcher::close(QWidget *widget, const Answer &a)
{
    if (a.action) {
        a.action(widget);
        return;
    }
    if (auto *box = qobject_cast<QMessageBox *>(widget)) {
        QAbstractButton *button = nullptr;
        if (a.button != QMessageBox::NoButton)
            button = box->button(a.button);
        else if (a.reject)
            button = box->escapeButton();
        // A requested button that the box lacks leaves null here, so the default button, then the
        // first one, stands in.
        if (!button)
            button = box->defaultButton();
        if (!button && !box->buttons().isEmpty())
            button = box->buttons().first();
        if (button)
            button->click();
        else
            box->reject();
        return;
    }
    if (auto *input = qobject_cast<QInputDialog *>(widget)) {
        if (a.reject) {
            input->reject();
            return;
        }
        if (a.hasValue) {
            // Each setter also switches the dialog to its own input mode, so the one matching the
            // current mode is chosen. Text that is not a number becomes 0.
            if (input->inputMode() == QInputDialog::IntInput)
                input->setIntValue(a.textValue.toInt());
            else if (input->inputMode() == QInputDialog::DoubleInput)
                input->setDoubleValue(a.textValue.toDouble());
            else
                input->setTextValue(a.textValue);
        }
        input->accept();
        return;
    }
    if (auto *files = qobject_cast<QFileDialog *>(widget)) {
        // Without a path there is nothing to select, so the dialog is cancelled.
        if (a.reject || !a.hasFile) {
            files->reject();
            return;
        }
        files->selectFile(a.filePath);
        // QFileDialog::accept would check the name and ask its own questions.
        files->QDialog::accept();
        return;
    }
    // The dialogs above are QDialogs too, so this general case must come after them.
    if (auto *dialog = qobject_cast<QDialog *>(widget)) {
        if (a.reject)
            dialog->reject();
        else
            dialog->accept();
        return;
    }
    widget->close();
}
