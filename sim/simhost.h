#ifndef SIMHOST_H
#define SIMHOST_H

#include "sim/simulatedunit.h"
#include "sim/xrunwatch.h"

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

class RtMidiIn;
class RtMidiOut;

// Carries a SimulatedUnit over RtMidi virtual ports named as the unit's, so
// that the tool finds it like the real unit, and writes the optional trace.
class SimHost : public QObject
{
    Q_OBJECT

public:
    // api is an RtMidi::Api value.
    SimHost(SimulatedUnit *unit, int api, QObject *parent = nullptr);
    ~SimHost() override;

    bool openTrace(const QString &path, QString *error);
    // The updater's image goes to this file at each acknowledged end of transfer.
    void setImageFile(const QString &path) { imagePath_ = path; }
    bool openPorts(QString *error);
    // One operator command (see zt4q-sim --help); false with *error when unknown.
    bool execute(const QString &command, QString *reply, QString *error);

signals:
    void portsOpened(const QString &toolOutputName, const QString &toolInputName);
    void failed(const QString &error);

private:
    static void incoming(double timeStamp, std::vector<unsigned char> *message, void *host);
    void receive(quint8 status, quint8 data1, quint8 data2);
    void sendLater(const QList<SimMessage> &messages);
    void send(const SimMessage &message);
    void closePorts();
    void writeTrace(const char *direction, quint8 status, quint8 data1, quint8 data2);
    void writeTraceLine(const QString &text);
    void writeImage();

    SimulatedUnit *unit_;
    int api_;
    std::unique_ptr<RtMidiIn> in_;
    std::unique_ptr<RtMidiOut> out_;
    std::string midiError_;
    // Counts port openings: messages due after the ports vanished are lost.
    quint64 generation_ = 0;
    QElapsedTimer clock_;
    QTimer reportTimer_;
    QFile trace_;
    std::unique_ptr<XrunWatch> xrunWatch_;
    QString imagePath_;
};

#endif // SIMHOST_H
