#pragma once

#include <QObject>
#include <QString>

// Common base of the port classes; enumerates the platform's ports.
class midi : public QObject
{
    Q_OBJECT
public:
    explicit midi(QObject *parent = nullptr) : QObject(parent) {}

    static int inPortCount();
    static int outPortCount();
    // "" for an index outside 0 .. count - 1, or when the name cannot be read.
    static QString inPortName(int id);
    static QString outPortName(int id);
};
