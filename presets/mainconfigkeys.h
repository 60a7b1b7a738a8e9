#pragma once

#include <QList>
#include <QString>

// The keys of a main configuration: one descriptor per key of the file, in
// the order of MainWindow::mainConfigKeys, used by the save and the load.
namespace mainconfig {

// The include groups of the Save dialog.
enum class Include { Detection, Height, VarsX, Angles, Notes };

// How a key's value is kept in the file and where it comes from.
enum class Encoding {
    ComboIndex,  // a combo box's current index
    SliderValue, // saved from the spin box, loaded into the slider of its row
    SpinValue,   // a spin box alone
    CheckState,  // a check box's check state, 0 or 2
    Angle,       // a beam-angle spin box, degrees
    Mask,        // MainWindow::beamEnableMasks of the port
    Checked,     // a check box, "true" or "false"
    EnableBits,  // whether a mode is on in MainWindow::portEnableStates, "true" or "false"
    Note,        // a beam's note combo, the MIDI note
};

struct KeyDescriptor {
    QString key;
    Include include;
    Encoding encoding;
    QString widget;     // object name, port suffix included; empty for a member
    QString loadWidget; // the slider of a SliderValue row
    int port = -1;      // device port 0..2 of a port key
    int index = -1;     // the beam of an angle or a note; the mode of an EnableBits key
};

// Bits of the output enable byte that tell whether a mode is on: notes,
// effect 1 (its kind in bits 1-3), effect 2 (bits 4-6).
constexpr int enableBits[3] = {0x01, 0x0C, 0x60};

constexpr int keyCount = 156;
constexpr int unitKeyCount = 54;
constexpr int portBlockSize = 34;
constexpr int firstAnglePosition = 38;
constexpr int firstNoteOffset = 18;

// Position of a port key: the block of `port`, then the offset in the block.
constexpr int portKeyPosition(int port, int offset)
{
    return unitKeyCount + port * portBlockSize + offset;
}

const QList<KeyDescriptor> &keyTable();

} // namespace mainconfig
