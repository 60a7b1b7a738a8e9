// Output modes of the three musical ports: Notes, Effect 1 and Effect 2, their
// selectors, on/off switches and effect kinds.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/globals.h"
#include "app/messages.h"
#include "app/nametables.h"
#include "app/utils.h"

#include <QComboBox>
#include <QPushButton>
#include <QScopedValueRollback>

namespace {
const QString outputOnStyle = QStringLiteral(
    "QPushButton {background-color:#aaaa00;}QPushButton {border:1px solid #555555; "
    "border-radius:3px;}QPushButton:hover {background-color:#bb8800;}"
    "QPushButton:pressed {border:1px inset #333;background-color:#555555;}");
const QString outputOffStyle = QStringLiteral(
    "QPushButton {background-color:#555555;}QPushButton {border:1px solid #888;}"
    "QPushButton:hover {background-color:#777;}"
    "QPushButton:pressed {border:1px inset #333;background-color:#555555;}");

// Button texts per mode: switched on, switched off.
const char *const outputTexts[3][2] = {
    {QT_TRANSLATE_NOOP("MainWindow", "Disable Notes On / Off"),
     QT_TRANSLATE_NOOP("MainWindow", "Enable Notes On / Off")},
    {QT_TRANSLATE_NOOP("MainWindow", "Disable Effect 1"),
     QT_TRANSLATE_NOOP("MainWindow", "Enable Effect 1")},
    {QT_TRANSLATE_NOOP("MainWindow", "Disable Effect 2"),
     QT_TRANSLATE_NOOP("MainWindow", "Enable Effect 2")},
};

// Sections of a port page among the tracked widgets: the first one of each
// port, and the offsets of the sections from it.
constexpr int sectionBase[MainWindow::portCount] = {6, 23, 36};
// The ports' bases are 17 and 13 apart, so they come from the table and not from a formula. Offset
// 6 is Effect 2, reached as effectMidiWidget + 1: for port 1 that is 23 + 6 = 29.
enum Section {
    assignGroup = 0,
    notesSetWidget = 1,
    enableGroup = 2,
    notesMidiWidget = 4,
    effectMidiWidget = 5, // Effect 1; Effect 2 follows
    notesParamGroup = 7,
    keyboardSetWidget = 8,
    notesScrollArea = 9,
};
int section(int port, int offset)
{
    return sectionBase[port] + offset;
}

// The effect kind in the enable byte: a 3-bit field holding kind index + 2,
// counted as on when one of its upper two bits is set.
constexpr int kindShift[2] = {1, 4};
// Kinds 0 to 4 are stored as 2 to 6. A field of 0 or 1 is off, and 7 counts as on but names no
// kind.
constexpr int kindCount = 5;
// Used at switch-on when no valid kind is remembered for the effect.
constexpr int defaultKinds[2] = {4, 1};
int kindField(int effect)
{
    // 0x0E for Effect 1 and 0x70 for Effect 2; bit 0, the notes switch, lies outside both.
    return 7 << kindShift[effect];
}
bool effectOn(int enableByte, int effect)
{
    return enableByte & (6 << kindShift[effect]);
}
bool validKind(int kind)
{
    return kind >= 0 && kind < kindCount;
}

bool modeOn(int enableByte, int mode)
{
    return mode == 0 ? (enableByte & 1) : effectOn(enableByte, mode - 1);
}

QStringList dataItems(bool withControllerNames)
{
    QStringList items;
    // The sources come first, then the 128 fixed values, so an index splits at
    // variableSourceCount. Both variants of the list have the same order and length, so an index
    // keeps its meaning when one replaces the other.
    for (int source = 0; source < variableSourceCount; ++source)
        items << variableSourceName(source);
    for (int v = 0; v < 128; ++v)
        items << (withControllerNames ? controllerNames[v] : QString::number(v));
    return items;
}

QComboBox *kindCombo(Ui_MainWindow *ui, int port, int effect)
{
    QComboBox *const kinds[MainWindow::portCount][2] = {
        {ui->DescCC1ComboBox, ui->DescCC2ComboBox},
        {ui->DescCC1ComboBox_2, ui->DescCC2ComboBox_2},
        {ui->DescCC1ComboBox_3, ui->DescCC2ComboBox_3}};
    return kinds[port][effect];
}

constexpr int controlChangeKind = 1;
constexpr int fixedValueOffset = variableSourceCount;
constexpr int fixedZeroIndex = fixedValueOffset;
} // namespace

void MainWindow::fillMidiSelectionCombos()
{
    // Clearing and filling the combos moves their current index; under the guard
    // sendMidiModeValues returns at once, so none of it reaches the unit.
    QScopedValueRollback<bool> guard(updatingUi, true);
    QStringList channels{tr("N° beam"), tr("- NA -")};
    // The index itself is the value exchanged with the unit: channel 1 is sent as 2, channel 16 as
    // 17.
    for (int c = 1; c <= 16; ++c)
        channels << QString::number(c);
    const QStringList data = dataItems(false);
    for (auto &port : midiModeCombos) {
        for (auto &mode : port) {
            for (int k = 0; k < 3; ++k) {
                if (!mode[k])
                    continue;
                mode[k]->clear();
                mode[k]->addItems(k == 0 ? channels : data);
            }
        }
    }
    processPendingEvents();
}

// Sends value 0: for a data selector that is the first variable source, for a channel selector the
// beam-number entry.
void MainWindow::sendMidiModeValues(int nPort, int nMode, int nMidi)
{
    sendMidiModeValues(nPort, nMode, nMidi, 0);
}

void MainWindow::sendMidiModeValues(int nPort, int nMode, int nMidi, int value)
{
    if (updatingUi)
        return;
    // A combo without a selection reports -1: nothing to send.
    if (nPort < 0 || nPort >= portCount || nMode < 0 || nMode > 2 || nMidi < 0 || nMidi > 2
        || value < 0)
        return;
    // The flags of all the port's data selectors share one value, so it is read first and only the
    // bit of this selector is changed.
    int flags = comZt4q.readParameter(28 + nPort);
    if (nMidi > 0) {
        // A set bit means a variable source, a clear one a fixed value. Effect 2's second selector
        // has bit 2 * 2 + 2 - 1 = 5.
        const int bit = 1 << (2 * nMode + nMidi - 1);
        const bool fixed = value >= fixedValueOffset;
        if (fixed)
            value -= fixedValueOffset;
        if (flags >= 0)
            flags = fixed ? flags & ~bit : flags | bit;
    }
    const QString error = tr("No Feedback / Error on Feedback received.");
    // Writing and reading number the selectors differently: for port 1, mode 2, selector 1 the
    // write goes to 33 + 3 + 32 + 1 = 69 and the read to 31 + 9 + 6 + 1 = 47.
    comZt4q.sendMessage(0xB0, 33 + 3 * nPort + 16 * nMode + nMidi, value);
    // value is 0 or more here, so a failed, negative read also counts as a mismatch.
    if (comZt4q.readParameter(31 + 9 * nPort + 3 * nMode + nMidi) != value)
        showMessage(this, error, 1000, QStringLiteral("xxx"), true);
    // Flags that could not be read are not sent: the unit keeps its own.
    const int flagCode = 1001 + nPort;
    if (flags < 0) {
        showMessage(this, error, flagCode, QStringLiteral("xxx"), true);
    } else {
        comZt4q.sendMessage(0xB7, 67 + nPort, flags);
        if (comZt4q.readParameter(28 + nPort) != flags)
            showMessage(this, error, flagCode, QStringLiteral("xxx"), true);
    }
    // Shows what the unit now holds, which replaces the choice in the combo if the write was not
    // taken.
    readMidiModeValues(nPort);
}

void MainWindow::readMidiModeValues(int nPort)
{
    showMidiModeValues(nPort);
}

bool MainWindow::showMidiModeValues(int nPort, ParameterRead read)
{
    if (nPort < 0 || nPort >= portCount)
        return false;
    QScopedValueRollback<bool> guard(updatingUi, true);
    QComboBox *const(&combos)[3][3] = midiModeCombos[nPort];
    // A failed read ends the method at once: combos already set keep their new values, and the
    // sections further down are not touched.
    for (int m = 0; m < 3; ++m) {
        const int channel = read(31 + 9 * nPort + 3 * m);
        if (channel < 0)
            return false;
        if (combos[m][0])
            combos[m][0]->setCurrentIndex(channel);
    }
    const int flags = read(28 + nPort);
    if (flags < 0)
        return false;
    for (int m = 0; m < 3; ++m) {
        for (int k = 1; k < 3; ++k) {
            const int v = read(31 + 9 * nPort + 3 * m + k);
            if (v < 0)
                return false;
            const bool variable = flags & (1 << (2 * m + k - 1));
            // A clear flag moves the value behind the sources: a fixed 100 selects entry 100 +
            // fixedValueOffset.
            if (combos[m][k])
                combos[m][k]->setCurrentIndex(variable ? v : v + fixedValueOffset);
        }
    }
    processPendingEvents();
    // The enable group starts in its unused state and either source below brings it back. The last
    // else leaves it alone, since source 0 may already have done so.
    setTrackedWidgetState(section(nPort, enableGroup), false, true);

    // A source counts when a mode that is on takes it in one of its data selectors.
    const auto sourceInUse = [&](int source) {
        for (int m = 0; m < 3; ++m) {
            // Uses the stored enable byte and does not ask the unit, so portEnableStates has to be
            // current before this method runs.
            if (!modeOn(portEnableStates[nPort], m))
                continue;
            for (int k = 1; k < 3; ++k) {
                if (combos[m][k] && combos[m][k]->currentIndex() == source)
                    return true;
            }
        }
        return false;
    };
    const int keyboardSections[] = {notesScrollArea, keyboardSetWidget, notesSetWidget,
                                    assignGroup};
    if (sourceInUse(0)) {
        for (int s : keyboardSections)
            setTrackedWidgetState(section(nPort, s), true, false);
        setTrackedWidgetState(section(nPort, enableGroup), true, false);
    } else {
        for (int s : keyboardSections)
            setTrackedWidgetState(section(nPort, s), false, true);
    }
    if (sourceInUse(1)) {
        setTrackedWidgetState(section(nPort, notesParamGroup), true, false);
        setTrackedWidgetState(section(nPort, enableGroup), true, false);
    } else {
        setTrackedWidgetState(section(nPort, notesParamGroup), false, true);
    }
    return true;
}

void MainWindow::updateOutputEnableButtons(int nPort)
{
    showOutputEnableStates(nPort);
}

bool MainWindow::showOutputEnableStates(int nPort, ParameterRead read)
{
    if (nPort < 0 || nPort >= portCount)
        return false;
    // All three ports are read though only one is shown. A failure part way leaves the earlier
    // ports' bytes already replaced.
    for (int p = 0; p < portCount; ++p) {
        const int value = read(25 + p);
        if (value < 0)
            return false;
        portEnableStates[p] = value;
    }
    const int e = portEnableStates[nPort];
    QPushButton *const notesButtons[portCount] = {
        ui->enableNotesOnOffButton, ui->enableNotesOnOffButton_2, ui->enableNotesOnOffButton_3};
    const bool notesOn = e & 1;
    notesButtons[nPort]->setStyleSheet(notesOn ? outputOnStyle : outputOffStyle);
    notesButtons[nPort]->setText(tr(outputTexts[0][notesOn ? 0 : 1]));
    setTrackedWidgetState(section(nPort, notesMidiWidget), notesOn, false);
    showEffectState(nPort, 0, e);
    showEffectState(nPort, 1, e);
    return true;
}

void MainWindow::showEffectState(int nPort, int nEffect, int enableByte)
{
    QPushButton *const buttons[portCount][2] = {
        {ui->enableEffect1Button, ui->enableEffect2Button},
        {ui->enableEffect1Button_2, ui->enableEffect2Button_2},
        {ui->enableEffect1Button_3, ui->enableEffect2Button_3}};
    QPushButton *button = buttons[nPort][nEffect];
    QComboBox *kind = kindCombo(ui, nPort, nEffect);
    QComboBox *control = midiModeCombos[nPort][nEffect + 1][1];
    QComboBox *value = midiModeCombos[nPort][nEffect + 1][2];
    const int widget = section(nPort, effectMidiWidget + nEffect);
    const bool on = effectOn(enableByte, nEffect);
    button->setStyleSheet(on ? outputOnStyle : outputOffStyle);
    button->setText(tr(outputTexts[nEffect + 1][on ? 0 : 1]));
    setTrackedWidgetState(widget, on, false);
    kind->setEnabled(on);
    // With the effect off the field holds no kind, so the one remembered for the next switch-on is
    // left alone.
    if (!on)
        return;

    // A field beyond the kinds of the list leaves the combo and the kind
    // remembered for the next switch-on as they are.
    const int k = ((enableByte >> kindShift[nEffect]) & 7) - 2;
    // A byte of 0x4D gives Effect 1 field 6, kind 4, and Effect 2 field 4, kind 2.
    if (validKind(k)) {
        lastMidiModes[2 * nPort + nEffect] = k;
        kind->setCurrentIndex(k);
    }
    // Program Change and Channel Aftertouch carry no value: fixed at 0.
    const int shown = kind->currentIndex();
    // The kind shown is taken from the combo and not from k, which may lie outside the list.
    if (value) {
        if (shown == 2 || shown == 3) {
            value->setCurrentIndex(fixedZeroIndex);
            value->setEnabled(false);
        } else {
            value->setEnabled(true);
        }
    }
    if (control) {
        // Refilling resets the index, so it is saved and put back, and the guard keeps these moves
        // from being sent. Controller names appear for kind 1 only, plain numbers for the others.
        QScopedValueRollback<bool> guard(updatingUi, true);
        const int index = control->currentIndex();
        control->clear();
        control->addItems(dataItems(shown == controlChangeKind));
        control->setCurrentIndex(index);
    }
}

void MainWindow::toggleOutput(int nPort, int nMode)
{
    int byte = portEnableStates[nPort];
    if (nMode == 0) {
        byte ^= 1;
    } else {
        const int effect = nMode - 1;
        const int field = kindField(effect);
        if (effectOn(byte, effect)) {
            byte &= ~field;
        } else {
            int kind = lastMidiModes[2 * nPort + effect];
            if (!validKind(kind))
                kind = defaultKinds[effect];
            // From byte 1, switching on Effect 1 with kind 4 gives 1 | (6 << 1) = 13.
            byte = (byte & ~field) | ((kind + 2) << kindShift[effect]);
        }
    }
    portEnableStates[nPort] = byte;
    comZt4q.sendMessage(0xB7, 64 + nPort, byte);
    // The wait comes before the read-back, which replaces the stored byte with the one the unit
    // reports.
    waitMs(100);
    // Has to come first: it refreshes portEnableStates, from which readMidiModeValues works out
    // the sections in use.
    updateOutputEnableButtons(nPort);
    readMidiModeValues(nPort);
}

// Writes the whole enable byte with the notes bit and the other effect's field kept.
// WA_ForceDisabled reflects the explicit setEnabled(false) in showEffectState, whereas isEnabled()
// would also be false under a disabled parent.
void MainWindow::changeEffectKind(int nPort, int nEffect, int index)
{
    // The combo's own flag: a kind moved while its effect is off writes nothing.
    if (updatingUi || kindCombo(ui, nPort, nEffect)->testAttribute(Qt::WA_ForceDisabled)
        || !validKind(index))
        return;
    lastMidiModes[2 * nPort + nEffect] = index;
    const int byte = (portEnableStates[nPort] & ~kindField(nEffect))
                     | ((index + 2) << kindShift[nEffect]);
    portEnableStates[nPort] = byte;
    comZt4q.sendMessage(0xB7, 64 + nPort, byte);
    waitMs(100);
    updateOutputEnableButtons(nPort);
}

// toggleOutput takes a port and a mode: 0 is Notes, 1 and 2 are the effects.
void MainWindow::on_enableNotesOnOffButton_clicked() { toggleOutput(0, 0); }
void MainWindow::on_enableEffect1Button_clicked() { toggleOutput(0, 1); }
void MainWindow::on_enableEffect2Button_clicked() { toggleOutput(0, 2); }
void MainWindow::on_enableNotesOnOffButton_2_clicked() { toggleOutput(1, 0); }
void MainWindow::on_enableEffect1Button_2_clicked() { toggleOutput(1, 1); }
void MainWindow::on_enableEffect2Button_2_clicked() { toggleOutput(1, 2); }
void MainWindow::on_enableNotesOnOffButton_3_clicked() { toggleOutput(2, 0); }
void MainWindow::on_enableEffect1Button_3_clicked() { toggleOutput(2, 1); }
void MainWindow::on_enableEffect2Button_3_clicked() { toggleOutput(2, 2); }
// changeEffectKind counts the effects from 0, one less than the mode numbers above.
void MainWindow::on_DescCC1ComboBox_currentIndexChanged(int index) { changeEffectKind(0, 0, index); }
void MainWindow::on_DescCC2ComboBox_currentIndexChanged(int index) { changeEffectKind(0, 1, index); }
void MainWindow::on_DescCC1ComboBox_2_currentIndexChanged(int index) { changeEffectKind(1, 0, index); }
void MainWindow::on_DescCC2ComboBox_2_currentIndexChanged(int index) { changeEffectKind(1, 1, index); }
void MainWindow::on_DescCC1ComboBox_3_currentIndexChanged(int index) { changeEffectKind(2, 0, index); }
void MainWindow::on_DescCC2ComboBox_3_currentIndexChanged(int index) { changeEffectKind(2, 1, index); }
