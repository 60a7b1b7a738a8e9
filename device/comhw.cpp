/*
 * Sends one message to the unit and tries to revive the output port before giving the link up. A
 * failed write leads to a search of the listed ports for the saved name, then a reopen and one
 * resend per match. Only when that fails too is the user told and comFailed emitted.
 */
#include "device/comhw.h"
#include "app/globals.h"
#include "app/messages.h"

int ComHw::sendMessage(int status, int data1, int data2)
{
    if (!sendingEnabled || !isConnected())
        return 0;
    if (ztOutPort.sendShortMessage(status, data1, data2) == 0)
        return 0;

    if (ztOutSelection <= 0) {
        showMessage(nullptr, QObject::tr("No device Out found"), 501, QStringLiteral("xxx"), true);
    } else {
        const int count = midi::outPortCount();
        if (count <= 0)
            return 0;
        // The port may have come back under another index: re-open it by name.
        for (int id = 0; id < count; ++id) {
            const midi::Port port = midi::outPort(id);
            if (port.isNull() || port.name != savedZtOutName)
                continue;
            ztOutPort.close();
            if (ztOutPort.open(port) == 0 && ztOutPort.sendShortMessage(status, data1, data2) == 0) {
                // The selection is kept one above the port index, so that 0 or less can mean none:
                // index 2 is stored as 3.
                ztOutSelection = id + 1;
                return 0;
            }
        }
        showMessage(nullptr,
                    QObject::tr("Message not sent<br/>")
                        + QStringLiteral("%1 %2 %3").arg(status & 0xFF).arg(data1 & 0xFF).arg(data2 & 0xFF),
                    500, QStringLiteral("xxx"), true);
    }
    comDfu.setConnected(false);
    emit comFailed();
    return -1;
}
