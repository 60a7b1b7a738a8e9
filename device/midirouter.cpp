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
        if (status >= 0xF0)
            return;
        // The thru echoes each message as it comes, whatever the window is
        // doing and whether or not the unit is there: a Note Off that came
        // late or not at all would hang a note. The window hears of a failed
        // echo, with the opening it failed on, and closes that output.
        if (const quint64 failed = extOutPort.sendIfOpen(status, data1, data2))
            emit extInPort.echoFailed(failed);
        if (!comZt4q.isConnected() && mappingLearnRow.load() < 0)
            return;
        // The window takes each call into its own queue at once: the bound
        // only keeps a window that cannot take them from piling up calls;
        // the window logs what was dropped. This thread alone raises the
        // count, so the test cannot go stale.
        if (extInWaiting.load() < extInHandOverBound) {
            ++extInWaiting;
            emit extInPort.extInCalled(status, data1, data2);
        } else {
            ++extInRouterDropped;
        }
    } else if (handle == throughInPort.handle()) {
        if (throughOutPort.sendIfOpen(status, data1, data2) != 0)
            qDebug() << "Midi Out err";
    }
}
