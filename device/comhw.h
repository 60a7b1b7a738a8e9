#pragma once

#include <QObject>
#include <atomic>

// Connection state of one mode of the unit and the write of one message to it.
class ComHw : public QObject
{
    Q_OBJECT
public:
    explicit ComHw(QObject *parent = nullptr) : QObject(parent) {}

    bool isConnected() const { return connected.load(); }
    void setConnected(bool value) { connected.store(value); }
    // Connected and waiting for an answer.
    bool isBusy() const { return connected.load() && waitingFeedback.load(); }
    void setWaitingFeedback(bool value) { waitingFeedback.store(value); }
    bool isWaitingFeedback() const { return waitingFeedback.load(); }

    // Sends one message to ztOutPort; 0 when sent or nothing to do, -1 after a
    // failed send that was reported.
    int sendMessage(int status, int data1, int data2);

signals:
    // The link is lost: a send failed, or (normal mode) a read got no answer
    // or the unit stayed busy. One signal for every failure of the object,
    // so that the window follows each of them.
    void comFailed();

protected:
    // Both flags are read on the MIDI thread by the input router.
    std::atomic<bool> connected{false};
    std::atomic<bool> waitingFeedback{false};
};
