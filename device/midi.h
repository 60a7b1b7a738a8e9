#pragma once

#include <QObject>
#include <QString>

#include <functional>

// Common base of the port classes; enumerates the platform's ports.
class midi : public QObject
{
    Q_OBJECT
public:
    explicit midi(QObject *parent = nullptr) : QObject(parent) {}

    // A listed port: its name and its identity (MidiPlatform), read together;
    // both empty when no port could be read.
    struct Port {
        QString name;
        QString id;
        bool isNull() const { return id.isEmpty(); }
    };

    static int inPortCount();
    static int outPortCount();
    // "" for an index outside 0 .. count - 1, or when the name cannot be read.
    static QString inPortName(int id);
    static QString outPortName(int id);
    // The port at an index; null where the name is "" (see above).
    static Port inPort(int id);
    static Port outPort(int id);
    // The first listed port whose whole name equals `name` (case-sensitive),
    // null when none has it.
    static Port findInPort(const QString &name);
    static Port findOutPort(const QString &name);
    // Whether a port of that identity is listed now.
    static bool inPortListed(const QString &id);
    static bool outPortListed(const QString &id);

protected:
    // Opens the listed port with `openOne`; one that has gone since its
    // listing gives way to the port that stands under its name now, if any
    // (the device plugged in again): MidiErrBadIndex when none does.
    static unsigned openStanding(const Port &port, Port (*find)(const QString &),
                                 const std::function<unsigned(const Port &)> &openOne);
};
