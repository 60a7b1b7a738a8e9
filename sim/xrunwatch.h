#ifndef XRUNWATCH_H
#define XRUNWATCH_H

#include <QObject>

typedef struct _jack_client jack_client_t;

// A JACK client that only listens for the server's xrun reports: a cycle in
// which a client did not finish, whose MIDI events the server may have
// dropped. The trace marks each one, so that a message lost on the way can be
// told from one the other side never sent or never read.
class XrunWatch : public QObject
{
    Q_OBJECT

public:
    explicit XrunWatch(QObject *parent = nullptr) : QObject(parent) {}
    ~XrunWatch() override;

    // Connects to the running server; false when none can be reached.
    bool open();

signals:
    void xrun();   // in the watch's own thread, soon after the server's report

private:
    static int reported(void *watch);

    jack_client_t *client_ = nullptr;
};

#endif // XRUNWATCH_H
