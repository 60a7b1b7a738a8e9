// Reading the unit's identity and every parameter into the window.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/globals.h"
#include "app/messages.h"
#include "app/utils.h"
#include "editors/encodings.h"
#include "editors/heightencodings.h"
#include "editors/keyboard.h"
#include "editors/readoutprogress.h"
#include "editors/slidervalue.h"
#include "update/websettings.h"

#include <QDebug>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include <algorithm>

namespace {
constexpr int minimumFirmware = 803;
constexpr int noSerialNumber = 16383;

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString fourDigits(int value)
{
    return QStringLiteral("%1").arg(value, 4, 10, QLatin1Char('0'));
}

QString versionText(int major, int minor)
{
    return QString::number(major) + QLatin1Char('.') + twoDigits(minor);
}

bool atLeast(int major, int minor, int wantedMajor, int wantedMinor)
{
    return major > wantedMajor || (major == wantedMajor && minor >= wantedMinor);
}

// One read of the read-out that counts as failed when the unit gave no value.
bool readInto(int index, int *value, ParameterRead read = ReadoutProgress::read)
{
    *value = read(index);
    return *value >= 0;
}

// Every parameter that the fill pass shows, in the order of the check.
QList<int> checkedIndices()
{
    QList<int> indices;
    const auto range = [&indices](int first, int last) {
        for (int i = first; i <= last; ++i)
            indices << i;
    };
    range(1, 9);
    range(15, 22);
    range(10, 12);
    range(74, 79);
    for (int beam = 0; beam < 16; ++beam)
        indices << 90 + beam << 106 + beam;
    indices << 127;
    for (int p = 0; p < 3; ++p) {
        indices << 25 + p << 28 + p;
        range(31 + 9 * p, 39 + 9 * p);
        range(65 + 3 * p, 67 + 3 * p);
        range(128 + 16 * p, 143 + 16 * p);
    }
    return indices;
}

// The unit's musical ports: Port 1 always, Port 3 from three pairs on,
// Port 4 with four.
bool portShown(int portPairs, int port)
{
    return port == 0 || (portPairs > 2 && (port == 1 || portPairs != 3));
}

// The beams whose notes a port's keyboard shows.
int beamsInUse(int nBeams)
{
    return std::min(nBeams, int(MainWindow::beamCount));
}

// The requests that a read-out makes from the number of beams of its fill on
// to its end, for a unit with `portPairs` port pairs, `nBeams` beams and the
// firmware major.minor.
int requestsAfterBeams(int portPairs, int nBeams, int major, int minor)
{
    // Detection group; inversions and angle filter; glide stabilization and
    // X ranges; height group.
    int requests = 8 + 2 + 7 + 7;
    // Per port shown: the enable bytes of all ports, its three modes (three
    // channels, the flags, six data), its mask in three parts, its notes.
    for (int p = 0; p < MainWindow::portCount; ++p) {
        if (portShown(portPairs, p))
            requests += MainWindow::portCount + 10 + 3 + beamsInUse(nBeams);
    }
    // Every note combo, every angle in two parts.
    requests += (MainWindow::portCount + 2) * MainWindow::beamCount;
    // The tail: the centre height tested, then shown; the smoothing, the
    // substitute values tested, then shown, one read per effect box.
    if (atLeast(major, minor, 8, 2))
        requests += 2;
    if (atLeast(major, minor, 8, 3))
        requests += 1 + 5 + 4 + 6;
    return requests;
}
} // namespace

int MainWindow::readDeviceParameters(bool showInfo)
{
    // A closing window is not refreshed; a read-out under way when the close
    // came ends at its next read (ReadoutProgress), without a word.
    if (windowClosing)
        return 1;
    // The window stays locked from the first request to the last, and under
    // the boxes that tell the outcome.
    const RunMark reading(this, readoutRunning);
    ReadoutProgress progress(ui->statusLabel);
    processPendingEvents();
    ui->midiTabWidget->setCurrentIndex(0);
    ui->midiTabWidget->setTabEnabled(1, false);
    ui->midiTabWidget->setTabEnabled(2, false);
    // The keyboards stay on screen while the unit is read; the fill replaces
    // those of the unit's ports, and whichever it did not replace go at the end.
    QPointer<Keyboard> formerKeyboards[portCount];
    std::copy(std::begin(keyboards), std::end(keyboards), std::begin(formerKeyboards));
    const auto dropFormerKeyboards = qScopeGuard([this, &formerKeyboards] {
        for (int p = 0; p < portCount; ++p) {
            if (formerKeyboards[p] && keyboards[p] == formerKeyboards[p]) {
                delete keyboards[p];
                keyboards[p] = nullptr;
            }
        }
    });
    setTrackedWidgetState(0, false, false);
    // A mask counts as known only once this read-out has had it reported.
    std::fill(std::begin(beamEnableMaskKnown), std::end(beamEnableMaskKnown), false);

    // Identity: serial number and firmware version, read twice.
    bool failed = false;
    for (int index = 123; index <= 126 && !failed; ++index)
        failed = ReadoutProgress::read(index) < 0;
    int portPairs = -1;
    if (failed) {
        ReadoutProgress::read(127);
    } else {
        int major, minor, serialHigh, serialLow;
        failed = !(readInto(125, &major) && readInto(126, &minor) && readInto(123, &serialHigh)
                   && readInto(124, &serialLow));
        if (!failed) {
            comZt4q.setVersionPart(ComHwZt4q::FirmwareMajor, major);
            comZt4q.setVersionPart(ComHwZt4q::FirmwareMinor, minor);
            comZt4q.setVersionPart(ComHwZt4q::SerialNumber, 128 * serialHigh + serialLow);
            const QString serial = fourDigits(128 * serialHigh + serialLow);
            const QString version = versionText(major, minor);

            // The update is offered once per connection, not after every re-read.
            if (showInfo && latestFirmwareVersion > major * 100 + minor) {
                const QString text =
                    QStringLiteral("ZT4Q - S/N: ") + serial + tr(" - Firmware version: ")
                    + version + QStringLiteral("\n\n") + tr("The new firmware version ")
                    + QString::number(latestFirmwareVersion / 100.0, 'f', 2)
                    + tr(" is available.\n\nYour ZT4Q will be updated automatically, do you "
                         "want to continue?\n\n(Firmware updates may be necessary to keep "
                         "using the last software version)");
                if (QMessageBox::question(this, tr("Firmware outdated"), text,
                                          QMessageBox::Yes | QMessageBox::No)
                    == QMessageBox::Yes) {
                    updateRequested = true;
                    progress.restoreText();
                    return -1;
                }
            }
            if (!atLeast(major, minor, minimumFirmware / 100, minimumFirmware % 100)) {
                QMessageBox::warning(
                    this, tr("Update Required"),
                    tr("Firmware outdated: you must update your firmware (v8.03 or higher) to "
                       "use this version of the software.\nCurrent firmware version: ")
                        + version,
                    QMessageBox::Ok);
                progress.restoreText();
                return -1;
            }

            failed = !readInto(127, &portPairs);
            if (!failed) {
                QScopedValueRollback<bool> guard(updatingUi, true);
                ui->nbPortsCombo->setCurrentIndex(portPairs == 3 ? 1 : portPairs == 4 ? 2 : 0);
                ui->midiTabWidget->setTabEnabled(1, portPairs == 3 || portPairs == 4);
                ui->midiTabWidget->setTabEnabled(2, portPairs == 4);
                ui->midiTabWidget->setCurrentIndex(0);
                processPendingEvents();
            }
        }
    }

    qDebug() << "Reading Parameters...";
    if (!failed) {
        const QList<int> indices = checkedIndices();
        for (int index : indices) {
            failed = ReadoutProgress::read(index) < 0;
            if (failed)
                break;
        }
    }
    if (!failed)
        failed = !fillFromDevice(portPairs);
    if (!readVersionDependentTail(&failed) || failed) {
        progress.restoreText();
        if (!windowClosing)
            showMessage(this, tr("ZT4Q Parameters cannot be read."), 10702,
                        QStringLiteral("xxx"), true);
        return 1;
    }

    ui->midiInComboBox->setEnabled(false);
    ui->midiOutComboBox->setEnabled(false);
    const int serialNumber = comZt4q.versionPart(ComHwZt4q::SerialNumber);
    if (serialNumber == noSerialNumber)
        ui->SNButton->setVisible(true);
    const QString serial = fourDigits(serialNumber);
    const QString version = versionText(comZt4q.versionPart(ComHwZt4q::FirmwareMajor),
                                        comZt4q.versionPart(ComHwZt4q::FirmwareMinor));
    logLine(QStringLiteral("ZT4Q Connected - SN: ") + serial + QStringLiteral(" - FW:") + version);
    setStatusLabelText(tr("ZT4Q connected: Firmware version: ") + version
                       + QStringLiteral(" - S/N: ") + serial);
    if (showInfo) {
        QMessageBox::information(this, tr("ZT4Q connected - Device information"),
                                 QStringLiteral("ZT4Q - S/N: ") + serial
                                     + tr("\n\nFirmware version: ") + version
                                     + tr("\n\nFind the version notes and manual at:\n")
                                     + webResourcesAddress(),
                                 QMessageBox::Ok);
    }
    return 0;
}

// Puts every checked parameter into its widget. Stops at the first read that
// fails: what follows keeps its earlier value, and nothing derived from a
// failed read reaches a widget, a member or the unit.
bool MainWindow::fillFromDevice(int portPairs)
{
    qDebug() << "All parameters read";
    showTrackedWidgets();
    setCalibrationActionsState(true, true);
    if (portPairs <= 2) {
        // Two port pairs: every beam of Port 1 plays.
        setTrackedWidgetState(8, false, true);
        beamEnableMasks[0] = 0xFFFF;
        comZt4q.sendMessage(0xB4, 0, 127);
        comZt4q.sendMessage(0xB4, 1, 127);
        comZt4q.sendMessage(0xB4, 2, 3);
    }
    ui->actionLoad_now->setEnabled(false);
    ui->actionLoad_now->setVisible(false);
    ui->actionLoad_Firmware_2_0->setEnabled(true);
    ui->menuCommands->setEnabled(true);
    ui->menuOutils->setEnabled(true);
    ui->actionSave_in_Memory->setEnabled(true);

    // Start and Pause follow the detection state; any other state, or none,
    // shows both disabled. Until the state is read the one on show stays, so
    // that the tool bar keeps its layout.
    ui->actionStart->setEnabled(false);
    ui->actionPause->setEnabled(false);
    int state;
    const bool stateRead = readInto(0, &state) && (state == 0 || readInto(0, &state));
    if (stateRead && (state == 0 || state == 1)) {
        showDetectionState(state == 0);
    } else {
        showStartAndPause(true, true);
    }
    if (!stateRead)
        return false;

    int nBeams;
    if (!readInto(1, &nBeams))
        return false;
    ReadoutProgress::planRemaining(
        requestsAfterBeams(portPairs, nBeams, comZt4q.versionPart(ComHwZt4q::FirmwareMajor),
                           comZt4q.versionPart(ComHwZt4q::FirmwareMinor)));
    {
        QScopedValueRollback<bool> guard(updatingUi, true);
        ui->nBeamsXComboBox->setCurrentIndex(nBeams - 1);
        processPendingEvents();
    }
    updateBeamWidgets();

    int high, low, v;
    if (!readInto(3, &high) || !readInto(2, &low))
        return false;
    showSliderValue(ui->detLevelSlider, ui->detLevelspinBox, thresholdValue(low, high));
    if (!readInto(4, &v))
        return false;
    showSliderValue(ui->FPSSlider, ui->FPSspinBox, v + 50);
    if (!readInto(5, &v))
        return false;
    showSliderValue(ui->minTimeSlider, ui->minTimeSpinBox, detectionSpeedShown(v));
    if (!readInto(6, &v))
        return false;
    showSliderValue(ui->maxTimeSlider, ui->maxTimeSpinBox, speedSelectivityShown(v));
    if (!readInto(7, &v))
        return false;
    ui->accuracySpinBox->setValue(v);
    if (!readInto(8, &v))
        return false;
    ui->hardAmpComboBox->setCurrentIndex(v);
    if (!readInto(9, &v))
        return false;
    showSliderValue(ui->releaseSlider, ui->releaseSpinBox, v);

    if (!readInto(10, &v))
        return false;
    ui->invertPosXCheckBox->setChecked(v & 1);
    ui->invertWidthXCheckBox->setChecked(v & 2);
    ui->invertGlideXCheckBox->setChecked(v & 4);
    if (!readInto(12, &v))
        return false;
    ui->enableAngFilterCheckBox->setChecked(v != 0);
    ui->accuracySpinBox->setEnabled(ui->enableAngFilterCheckBox->isChecked());

    const int xIndices[7] = {11, 74, 75, 76, 77, 78, 79};
    for (int k = 0; k < 7; ++k) {
        if (!readInto(xIndices[k], &v))
            return false;
        spinValueCache[glideStabCell + k] = v;
    }
    showSliderValue(ui->stabGlideSlider, ui->stabGlideSpinBox, spinValueCache[glideStabCell]);
    QSpinBox *const xSpinBoxes[6] = {ui->minPosXSpinBox,   ui->maxPosXSpinBox,
                                     ui->minWidthXSpinBox, ui->maxWidthXSpinBox,
                                     ui->minGlideXSpinBox, ui->maxGlideXSpinBox};
    for (int k = 0; k < 6; ++k)
        xSpinBoxes[k]->setValue(spinValueCache[minPosXCell + k]);

    if (!readInto(15, &v))
        return false;
    {
        QScopedValueRollback<bool> guard(updatingUi, true);
        ui->modulationZComboBox->setCurrentIndex(v == 1 ? 0 : 1);
        ui->nbAbsoluteLabel->setVisible(v != 1);
        processPendingEvents();
    }
    ui->ampZSpinBox->setMaximum(40);
    ui->ampZSlider->setMaximum(40);
    if (!readInto(16, &v))
        return false;
    ui->invertZCheckBox->setChecked(v == 1);
    if (!readInto(17, &v))
        return false;
    showSliderValue(ui->stabZSlider, ui->stabZSpinBox, v);
    if (!readInto(18, &v))
        return false;
    showSliderValue(ui->ampZSlider, ui->ampZSpinBox, amplitudeShown(v));
    if (!readInto(20, &v))
        return false;
    showSliderValue(ui->filterZSlider, ui->filterZSpinBox, v);
    if (!readInto(21, &v))
        return false;
    spinValueCache[minHeightCell] = v;
    ui->minHeightSpinBox->setValue(v);
    if (!readInto(22, &v))
        return false;
    spinValueCache[maxHeightCell] = v;
    ui->maxHeightSpinBox->setValue(v);

    for (int p = 0; p < portCount; ++p) {
        if (!portShown(portPairs, p))
            continue;
        const ParameterRead read = ReadoutProgress::read;
        if (!showOutputEnableStates(p, read) || !showMidiModeValues(p, read)
            || !showBeamEnableMask(p, read))
            return false;
        // The modes do not bring back the beam enable buttons of a unit
        // whose beams are all switched on.
        if (p == 0 && portPairs <= 2)
            setTrackedWidgetState(8, false, true);
        createKeyboard(p);
        if (!readAssignedNotes(p, nBeams, read))
            return false;
    }

    resetModeButtonStyles();

    QScopedValueRollback<bool> guard(updatingUi, true);
    for (int p = 0; p < portCount; ++p) {
        for (int i = 0; i < beamCount; ++i) {
            if (!noteCombos[p][i])
                continue;
            if (!readInto(128 + 16 * p + i, &v))
                return false;
            noteCombos[p][i]->setCurrentIndex(v);
        }
    }
    for (int i = 0; i < beamCount; ++i) {
        if (!readInto(90 + i, &low) || !readInto(106 + i, &high))
            return false;
        sentAngles[i] = angleValue(low, high);
        angleSpinBoxes[i]->setValue(sentAngles[i]);
    }
    return true;
}

void MainWindow::createKeyboard(int nPort)
{
    QGridLayout *const layouts[portCount] = {ui->keyboardLayout, ui->keyboardLayout_2,
                                             ui->keyboardLayout_3};
    const auto [firstKey, keyCount] = keyboardRange(nPort);
    // A read-out nested in one of this read's waits may have built one already.
    delete keyboards[nPort];
    keyboards[nPort] = new Keyboard(layouts[nPort], firstKey, keyCount, this);
    connect(keyboards[nPort], &Keyboard::keyClicked, this,
            [this, nPort](int note) { assignNoteToKey(nPort, note); });
}

// The notes of the beams in use, marked on the port's keyboard while the
// guard is clear. Only a whole list is given: a note left out would move the
// later ones to the wrong beams. A read can run a nested read-out that
// replaces the keyboards, so the keyboard is looked up only once the notes
// are in.
bool MainWindow::readAssignedNotes(int nPort, int nBeams, ParameterRead read)
{
    QList<int> notes;
    for (int i = 0; i < beamsInUse(nBeams); ++i) {
        int note;
        if (!readInto(128 + 16 * nPort + i, &note, read))
            return false;
        notes << note;
    }
    if (!updatingUi && keyboards[nPort])
        keyboards[nPort]->setAssignedNotes(notes);
    return true;
}

// The settings that depend on the firmware of the unit last read: the centre
// height from 8.02 on, the smoothing range and the substitute values from
// 8.03 on. Sets *failed when a read fails; false when the read-out must end
// at once.
bool MainWindow::readVersionDependentTail(bool *failed)
{
    const int major = comZt4q.versionPart(ComHwZt4q::FirmwareMajor);
    const int minor = comZt4q.versionPart(ComHwZt4q::FirmwareMinor);
    int v;
    ui->centerHeightSpinBox->hide();
    if (atLeast(major, minor, 8, 2)) {
        if (ReadoutProgress::read(23) < 0) {
            *failed = true;
        } else {
            ui->centerHeightSpinBox->show();
            if (readInto(23, &v)) {
                spinValueCache[centerHeightCell] = v;
                ui->centerHeightSpinBox->setValue(v);
            } else {
                *failed = true;
            }
        }
    }
    if (!atLeast(major, minor, 8, 3))
        return true;

    ui->smoothZSpinBox->setRange(1, 40);
    ui->smoothZSlider->setRange(1, 40);
    if (readInto(19, &v))
        showSliderValue(ui->smoothZSlider, ui->smoothZSpinBox,
                        smoothingShown(v, smoothingScale(major, minor)));
    else
        *failed = true;
    for (int index = 80; index <= 84; ++index) {
        if (ReadoutProgress::read(index) < 0)
            return false;
    }
    // The cells follow the unit as the minimum and maximum cells do, so that
    // an edit back to a value the unit no longer holds is sent.
    QSpinBox *const substitutes[4] = {ui->subPosXSpinBox, ui->subWidthXSpinBox,
                                      ui->subGlideXSpinBox, ui->subHeightSpinBox};
    const int substituteCells[4] = {subPosXCell, subWidthXCell, subGlideXCell, subHeightCell};
    for (int k = 0; k < 4; ++k) {
        if (!readInto(80 + k, &v)) {
            *failed = true;
            return true;
        }
        spinValueCache[substituteCells[k]] = v;
        substitutes[k]->setValue(v);
    }
    QCheckBox *const effectBoxes[6] = {
        ui->activSubEffect11CheckBox, ui->activSubEffect12CheckBox, ui->activSubEffect31CheckBox,
        ui->activSubEffect32CheckBox, ui->activSubEffect41CheckBox, ui->activSubEffect42CheckBox};
    for (int bit = 0; bit < 6; ++bit) {
        if (!readInto(84, &v)) {
            *failed = true;
            return true;
        }
        effectBoxes[bit]->setChecked(v & (1 << bit));
    }
    return true;
}
