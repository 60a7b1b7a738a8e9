#include "device/midirouter.h"
#include "app/globals.h"

#include <QDebug>

void midiInCallback(MidiInHandle handle, unsigned event, std::uintptr_t instance,
                    std::uintptr_t param1, std::uintptr_t param2)
{
    if (event != MidiInData)
        return;
    routeMidiInput(handle, instance, param1 & 0xFF, (param1 >> 8) & 0xFF, (param1 >> 16) & 0xFF,
                   param2);
}

void routeMidiInput(MidiInHandle handle, std::uintptr_t, unsigned char status,
                    unsigned char data1, unsigned char data2, std::uintptr_t)
{
    if (handle == 0)
        return;
    if (handle == ztInPort.handle()) {
        ztInPort.setLastMessageWord(MidiDevOut::pack(status, data1, data2));
        emit ztInPort.harpInCalled();
    } else if (handle == extInPort.handle()) {
        // The window holds what comes while the unit is busy with an edit's
        // request and handles it after the edit; inside a run, whose rows are
        // dropped anyway, a message that comes while the unit is busy is
        // dropped here.
        if ((comZt4q.isConnected() || mappingLearnRow.load() >= 0)
            && !(runGoingOn.load() && comZt4q.isBusy()) && status < 0xF0) {
            // The window takes each call into its own queue at once: the
            // bound only keeps a window that cannot take them from piling up
            // calls. This thread alone raises the count, so the test cannot
            // go stale.
            if (extInWaiting.load() < extInHandOverBound) {
                ++extInWaiting;
                emit extInPort.extInCalled(status, data1, data2);
            } else {
                ++extInDropped;
            }
        }
    } else if (handle == throughInPort.handle()) {
        if (!throughOutPort.currentPortName().isEmpty()
            && throughOutPort.sendShortMessage(status, data1, data2) != 0)
            qDebug() << "Midi Out err";
    }
}
