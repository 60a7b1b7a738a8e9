#pragma once

#include "device/comhw.h"

// The unit in its normal mode: parameter reads with feedback check.
class ComHwZt4q : public ComHw
{
    Q_OBJECT
public:
    enum VersionPart { FirmwareMajor = 0, FirmwareMinor = 1, SerialNumber = 2 };

    explicit ComHwZt4q(QObject *parent = nullptr) : ComHw(parent) {}

    int versionPart(int part) const { return (part >= 0 && part < 3) ? versionParts[part] : 0; }
    void setVersionPart(int part, int value)
    {
        if (part >= 0 && part < 3)
            versionParts[part] = value;
    }

    // Value 0 to 127 of parameter index (0 to 255), or -1.
    int readParameter(int index);

signals:
    // A read of parameter index goes to the unit (once per read, whatever its tries).
    void parameterRequested(int index);

private:
    int versionParts[3] = {0, 0, 0};
};
