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
        if ((comZt4q.isConnected() || mappingLearnRow.load() >= 0) && status < 0xF0) {
            // The thru echoes each message as it comes, whatever the window
            // is doing: a Note Off that came late or not at all would hang a
            // note. The window hears of a failed echo and closes the output.
            if (!extOutPort.currentPortName().isEmpty()
                && extOutPort.sendShortMessage(status, data1, data2) != 0)
                emit extInPort.echoFailed();
            // The window takes each call into its own queue at once: the
            // bound only keeps a window that cannot take them from piling up
            // calls; the window logs what it dropped. This thread alone
            // raises the count, so the test cannot go stale.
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
