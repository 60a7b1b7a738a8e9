#pragma once

#include <QElapsedTimer>
#include <QStringList>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

// Answers the modal boxes and dialogs that production code shows, from a
// script, and records what was shown. Polls the active modal widget, so it
// works inside the nested event loops of exec().
class ModalWatcher : public QObject
{
    Q_OBJECT
public:
    struct Seen {
        QString className;
        QString objectName;
        QString title;
        QString text;              // a message box's text, or a dialog's label
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        Qt::TextFormat textFormat = Qt::AutoText;   // a message box's
        QStringList nameFilters;   // a file dialog's filters
        QString directory;         // and the folder it opened in
        qint64 shownMs = 0;        // since the watcher was created
        qint64 closedMs = 0;
    };

    // What to do with the next modal widget; boxes without a scripted answer
    // get the default: the message box's default (or only) button, accept()
    // for an input dialog or another dialog.
    struct Answer {
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        bool reject = false;
        QString textValue;         // typed into an input dialog when set
        bool hasValue = false;
        int delayMs = 0;           // how long the box stays open
        QString filePath;          // chosen in a file dialog, then accepted
        bool hasFile = false;
        std::function<void(QWidget *)> action;   // does all the answering itself
    };

    explicit ModalWatcher(QObject *parent = nullptr);

    void answer(QMessageBox::StandardButton button, int delayMs = 0);
    void answerValue(const QString &value, int delayMs = 0);   // input dialog, then OK
    void answerReject(int delayMs = 0);
    // Types a path into the next file dialog and accepts it.
    void answerFile(const QString &path, int delayMs = 0);
    // Hands the next modal widget to `action`, which fills and closes it; for
    // dialogs of the tool's own. The watcher leaves the widget alone after.
    void answerWith(std::function<void(QWidget *)> action, int delayMs = 0);
    void setDefaultDelay(int ms) { defaultDelay = ms; }

    QList<Seen> seen() const { return shown; }
    int count() const { return int(shown.size()); }
    Seen last() const { return shown.isEmpty() ? Seen() : shown.last(); }
    void clear() { shown.clear(); }
    qint64 elapsedMs() const { return clock.elapsed(); }

private:
    void poll();
    void close(QWidget *widget, const Answer &answer);

    QTimer timer;
    QElapsedTimer clock;
    QList<Answer> script;
    QList<Seen> shown;
    // The box being answered, and those below it that wait for it to close:
    // a box that comes back to the top after a nested one is not new.
    struct Open {
        QPointer<QWidget> widget;
        qint64 since = 0;
        Answer answer;
        int seenIndex = 0;
    };
    QList<Open> open;
    int defaultDelay = 0;
};
