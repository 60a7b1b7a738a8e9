// Loading a main configuration: each stored value is checked, set into its
// widget, and the widget's own slot writes it to the unit and reads it back.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/globals.h"
#include "app/messages.h"
#include "editors/keyboard.h"
#include "presets/mainconfigfile.h"
#include "presets/mainconfigkeys.h"
#include "presets/presetfile.h"
#include "presets/presetvalue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSlider>
#include <QSpinBox>

#include <functional>

namespace {
using mainconfig::Encoding;
using mainconfig::KeyDescriptor;
using Handler = void (MainWindow::*)();

constexpr int missingSlotCode = 701;
constexpr int cannotReadCode = 702;
constexpr int noteNotConfirmedCode = 1009;

// Unit-wide keys in the order of the load, up to the angles, each with the
// editing-finished slot that follows its value (always: also when absent).
struct UnitStep {
    int position;
    Handler handler = nullptr;
    bool always = false;
};
const UnitStep unitSteps[] = {
    {0}, {2}, {3}, {4}, {5},
    {6, &MainWindow::on_accuracySpinBox_editingFinished, true},
    {7}, {8}, {9}, {10}, {11}, {12}, {13}, {14},
    {15, &MainWindow::on_minHeightSpinBox_editingFinished},
    {16, &MainWindow::on_centerHeightSpinBox_editingFinished},
    {17, &MainWindow::on_maxHeightSpinBox_editingFinished},
    {18, &MainWindow::on_subHeightSpinBox_editingFinished},
    {19, &MainWindow::on_minPosXSpinBox_editingFinished},
    {20, &MainWindow::on_maxPosXSpinBox_editingFinished},
    {21, &MainWindow::on_subPosXSpinBox_editingFinished},
    {23, &MainWindow::on_minWidthXSpinBox_editingFinished},
    {24, &MainWindow::on_maxWidthXSpinBox_editingFinished},
    {25, &MainWindow::on_subWidthXSpinBox_editingFinished},
    {27, &MainWindow::on_minGlideXSpinBox_editingFinished},
    {28, &MainWindow::on_maxGlideXSpinBox_editingFinished},
    {29, &MainWindow::on_subGlideXSpinBox_editingFinished},
    {31}, {22}, {26}, {30}, {32}, {33}, {34}, {35}, {36}, {37},
};
constexpr int beamCountPosition = 1;

// The device ports' numbers, for log lines.
constexpr int portNumbers[MainWindow::portCount] = {1, 3, 4};

// Port block offsets with a slot of their own per port.
constexpr int maskOffset = 0;
constexpr int keyCountOffset = 3;
const Handler keyCountHandlers[MainWindow::portCount] = {
    &MainWindow::on_nKeysSpinBox_editingFinished, &MainWindow::on_nKeysSpinBox_2_editingFinished,
    &MainWindow::on_nKeysSpinBox_3_editingFinished};
// [port][notes, effect 1, effect 2]: each toggles the mode on the unit.
const Handler enableHandlers[MainWindow::portCount][3] = {
    {&MainWindow::on_enableNotesOnOffButton_clicked, &MainWindow::on_enableEffect1Button_clicked,
     &MainWindow::on_enableEffect2Button_clicked},
    {&MainWindow::on_enableNotesOnOffButton_2_clicked,
     &MainWindow::on_enableEffect1Button_2_clicked, &MainWindow::on_enableEffect2Button_2_clicked},
    {&MainWindow::on_enableNotesOnOffButton_3_clicked,
     &MainWindow::on_enableEffect1Button_3_clicked, &MainWindow::on_enableEffect2Button_3_clicked}};

// One load of one slot: applies a key at a time, in the order the caller gives.
class ConfigLoad
{
public:
    ConfigLoad(MainWindow &window, const QVariantMap &values, const QString &group)
        : w(window), values(values), group(group)
    {
    }

    // Applies the key at `position` when present and its value passes its
    // checks, then runs `after` when it was applied or `always` is set.
    // False, before anything, once the unit is no longer connected: whoever
    // met the loss has reported it.
    bool key(int position, const std::function<void()> &after = {}, bool always = false)
    {
        if (!comZt4q.isConnected())
            return false;
        const KeyDescriptor &d = mainconfig::keyTable()[position];
        bool applied = false;
        const auto stored = values.constFind(d.key);
        if (stored != values.cend()) {
            const QVariant value = *stored;
            applied = apply(d, value);
            if (!applied)
                logLine(QStringLiteral("Preset value ignored: ") + group + QLatin1Char(' ') + d.key
                        + QLatin1Char('=') + presetvalue::fileText(value));
        }
        if (after && (applied || always))
            after();
        // The enable keys of a port go back to back; a note has its own pass.
        if (d.encoding != Encoding::EnableBits && d.encoding != Encoding::Note)
            QCoreApplication::processEvents();
        return true;
    }

    // The slot's mask of the port was taken.
    bool hasStoredMask(int port) const { return maskStored[port]; }

    // Hands the notes applied for the port's beams in use to its keyboard.
    void updateKeyboard(int port)
    {
        if (!w.updatingUi && w.keyboards[port])
            w.keyboards[port]->setAssignedNotes(notes);
        notes.clear();
    }

private:
    template <typename T>
    T *widget(const QString &name) const
    {
        return w.findChild<T *>(name);
    }

    bool apply(const KeyDescriptor &d, const QVariant &value)
    {
        using namespace presetvalue;
        switch (d.encoding) {
        case Encoding::ComboIndex: {
            QComboBox *combo = widget<QComboBox>(d.widget);
            const auto v = integerIn(value, 0, combo->count() - 1);
            if (v)
                combo->setCurrentIndex(*v);
            return bool(v);
        }
        case Encoding::SliderValue: {
            QSlider *slider = widget<QSlider>(d.loadWidget);
            const auto v = clampedInteger(value, slider->minimum(), slider->maximum());
            if (v)
                slider->setValue(*v);
            return bool(v);
        }
        case Encoding::SpinValue: {
            QSpinBox *spin = widget<QSpinBox>(d.widget);
            const auto v = clampedInteger(value, spin->minimum(), spin->maximum());
            if (v)
                spin->setValue(*v);
            return bool(v);
        }
        case Encoding::CheckState: {
            const auto v = integerIn(value, Qt::Unchecked, Qt::Checked);
            if (!v || *v == Qt::PartiallyChecked)
                return false;
            widget<QCheckBox>(d.widget)->setCheckState(Qt::CheckState(*v));
            return true;
        }
        case Encoding::Angle: {
            QDoubleSpinBox *spin = w.angleSpinBoxes[d.index];
            const auto v = clampedFinite(value, spin->minimum(), spin->maximum());
            if (v)
                spin->setValue(*v);
            return bool(v);
        }
        case Encoding::Mask: {
            const auto v = integerIn(value, 0, 0xFFFF);
            if (v) {
                w.beamEnableMasks[d.port] = *v;
                maskStored[d.port] = true;
            }
            return bool(v);
        }
        case Encoding::Checked: {
            const auto v = boolean(value);
            if (v)
                widget<QCheckBox>(d.widget)->setChecked(*v);
            return bool(v);
        }
        case Encoding::EnableBits: {
            const auto v = boolean(value);
            if (v && *v != bool(w.portEnableStates[d.port] & mainconfig::enableBits[d.index]))
                (w.*enableHandlers[d.port][d.index])();
            return bool(v);
        }
        case Encoding::Note: {
            const auto v = integerIn(value, 0, 127);
            if (v)
                writeNote(d.port, d.index, *v);
            return bool(v);
        }
        }
        return false;
    }

    // The note goes to the unit directly; the combo shows it without its
    // own slot writing it again.
    void writeNote(int port, int beam, int note)
    {
        w.writeBeamNote(port, beam, note, noteNotConfirmedCode);
        if (w.ui->nBeamsXComboBox->currentIndex() >= beam)
            notes << note;
    }

    MainWindow &w;
    const QVariantMap values;
    const QString group;
    QList<int> notes;
    bool maskStored[MainWindow::portCount] = {};
};
} // namespace

void MainWindow::loadPresetMain(int n)
{
    if (!comZt4q.isConnected())
        return;
    const std::shared_ptr<const PresetFile> file = mainconfig::read();
    if (!file->checkReadable(this, cannotReadCode)) {
        ui->mainConfigComboBox->setCurrentIndex(0);
        return;
    }
    if (!mainconfig::slotExists(*file, n)) {
        showMessage(this,
                    tr("Cannot open CONFIG_") + QString::number(n)
                        + QStringLiteral("\nIn _zt4qConfigs.preset"),
                    missingSlotCode, QStringLiteral("xxx"), true);
        ui->mainConfigComboBox->setCurrentIndex(0);
        return;
    }
    const QString group = file->spelling(mainconfig::groupName(n));
    ConfigLoad load(*this, file->keys(group), group);
    const RunMark loading(this, presetLoadRunning);

    for (const UnitStep &step : unitSteps) {
        const Handler handler = step.handler;
        const auto after = handler ? std::function<void()>([this, handler] { (this->*handler)(); })
                                   : std::function<void()>();
        if (!load.key(step.position, after, step.always))
            return;
    }
    for (int k = 0; k < beamCount; ++k) {
        QDoubleSpinBox *spin = angleSpinBoxes[k];
        if (!load.key(mainconfig::firstAnglePosition + k, [spin] { emit spin->editingFinished(); },
                      true))
            return;
    }
    for (int p = 0; p < portCount; ++p) {
        for (int offset = 0; offset < mainconfig::portBlockSize; ++offset) {
            std::function<void()> after;
            bool always = false;
            if (offset == maskOffset) {
                // Only a mask the slot holds or the unit reported whole goes
                // out: an unknown one would switch the port's beams off.
                after = [this, p, &load] {
                    if (load.hasStoredMask(p) || beamEnableMaskKnown[p])
                        enableButtonClicked(p, -1);
                    else
                        logLine(QStringLiteral("Beam masks of port ")
                                + QString::number(portNumbers[p])
                                + QStringLiteral(" not sent: they were never read from the unit"));
                };
                always = true;
            } else if (offset == keyCountOffset) {
                const Handler handler = keyCountHandlers[p];
                after = [this, handler] { (this->*handler)(); };
                always = true;
            }
            if (!load.key(mainconfig::portKeyPosition(p, offset), after, always))
                return;
        }
        load.updateKeyboard(p);
    }
    // A unit lost in the last key's slot has been reported there as well.
    if (!load.key(beamCountPosition) || !comZt4q.isConnected())
        return;
    ui->statusBar->showMessage(tr("===== Main Preset ") + QString::number(n)
                                   + tr(" loaded ====="),
                               5000);
}
