/*
 * Lists the MIDI ports in six combo boxes, opens or closes a port as soon as its box changes, and
 * reports six port names when the dialog closes. The selectors table ties each box to its port,
 * slot and message code, so inputs and outputs share the same listing and switching code. The
 * names start from the ports current at construction, and validation replaces them with the box
 * texts. Validate, Cancel and Esc all end in closeEvent, which sends the names.
 */
#include "mainwindow/mididevices.h"
#include "ui_mididevices.h"

#include "app/globals.h"
#include "app/messages.h"

#include <QCloseEvent>

QString MidiDevices::Selector::openName() const
{
    // Exactly one of in and out is set in each row of the table, so a null in means an output.
    return in ? in->currentPortName() : out->currentPortName();
}

midi::Port MidiDevices::listedPort(const QComboBox *combo, int index)
{
    // "No device" was added without data, so its identity would come back as an empty string;
    // portChanged returns before asking for it.
    return {combo->itemText(index), combo->itemData(index).toString()};
}

MidiDevices::MidiDevices(QWidget *parent)
    : QDialog(parent), ui(new Ui_MidiDevices), mainWindow(parent)
{
    ui->setupUi(this);
    // Cancel sends these names unchanged; it does not itself reopen a port switched meanwhile.
    ztInName = ztInPort.currentPortName();
    ztOutName = ztOutPort.currentPortName();
    extInName = extInPort.currentPortName();
    extOutName = extOutPort.currentPortName();
    throughInName = throughInPort.currentPortName();
    throughOutName = throughOutPort.currentPortName();

    // Each row sits at the enum value that its slot passes to portChanged, so row and slot must be
    // changed together.
    selectors[ZtIn] = {ui->ztInComboBox, &ztInPort, nullptr, &MidiDevices::ztInChanged, 1400};
    selectors[ZtOut] = {ui->ztOutComboBox, nullptr, &ztOutPort, &MidiDevices::ztOutChanged, 1401};
    selectors[ExtIn] = {ui->extInComboBox, &extInPort, nullptr, &MidiDevices::extInChanged, 1402};
    selectors[ExtOut] = {ui->extOutComboBox, nullptr, &extOutPort, &MidiDevices::extOutChanged,
                         1403};
    selectors[ThroughIn] = {ui->throughInComboBox, &throughInPort, nullptr,
                            &MidiDevices::throughInChanged, 1404};
    selectors[ThroughOut] = {ui->throughOutComboBox, nullptr, &throughOutPort,
                             &MidiDevices::throughOutChanged, 1405};

    connect(ui->updateAllButton, &QPushButton::clicked, this, &MidiDevices::updateAllCombos);
    updateAllCombos();
}

MidiDevices::~MidiDevices()
{
    delete ui;
}

// Lists the ports again and shows which are open; the names to hand over
// stay as they are.
void MidiDevices::updateAllCombos()
{
    for (const Selector &s : selectors) {
        // Clearing and refilling a box changes its index; with the slot still connected, that
        // would close or reopen the port.
        disconnect(s.combo, &QComboBox::currentIndexChanged, this, s.slot);
        s.combo->clear();
        s.combo->addItem(tr("No device"));
        s.combo->setCurrentIndex(0);
    }
    const int inputs = midi::inPortCount();
    const int outputs = midi::outPortCount();
    for (int direction = 0; direction < 2; ++direction) {
        const bool input = direction == 0;
        const int count = input ? inputs : outputs;
        for (int i = 0; i < count; ++i) {
            // Each item keeps the identity of the port listed, which its
            // selector opens.
            const midi::Port port = input ? midi::inPort(i) : midi::outPort(i);
            const QString &name = port.name;
            for (const Selector &s : selectors) {
                if ((s.in != nullptr) != input)
                    continue;
                s.combo->addItem(name, port.id);
                // Item 0 is "No device", so port i stands at item i + 1: port 2 is item 3. Among
                // ports of the same name, the last one listed ends up selected.
                if (s.openName() == name)
                    s.combo->setCurrentIndex(i + 1);
            }
        }
    }
    for (const Selector &s : selectors)
        connect(s.combo, &QComboBox::currentIndexChanged, this, s.slot);
}

// Input ports opened here are not started: input flows once the main
// window's refresh at closing has taken the choice and started them.
void MidiDevices::portChanged(int selector, int index)
{
    const Selector &s = selectors[selector];
    if (s.in) {
        s.in->stop();
        s.in->close();
    } else {
        s.out->close();
    }
    // The old port is closed by now, so "No device" (0) or no selection (-1) needs nothing more.
    if (index <= 0)
        return;
    const midi::Port port = listedPort(s.combo, index);
    const unsigned result = s.in ? s.in->open(port, mainWindow) : s.out->open(port);
    if (result != 0) {
        showMessage(this,
                    s.in ? tr("Cannot connect to MIDI In device")
                            : tr("Cannot connect to MIDI Out device"),
                    s.code, QStringLiteral("xxx"), true);
        // The slot is connected here, so this enters portChanged again with index 0, which closes
        // the port and returns.
        s.combo->setCurrentIndex(0);
    }
}

void MidiDevices::ztInChanged(int index)
{
    portChanged(ZtIn, index);
}

void MidiDevices::ztOutChanged(int index)
{
    portChanged(ZtOut, index);
}

void MidiDevices::extInChanged(int index)
{
    portChanged(ExtIn, index);
}

void MidiDevices::extOutChanged(int index)
{
    portChanged(ExtOut, index);
}

void MidiDevices::throughInChanged(int index)
{
    portChanged(ThroughIn, index);
}

void MidiDevices::throughOutChanged(int index)
{
    portChanged(ThroughOut, index);
}

void MidiDevices::on_validateButton_clicked()
{
    // A box without a port hands over the translated "No device" text, not an empty string.
    ztInName = ui->ztInComboBox->currentText();
    ztOutName = ui->ztOutComboBox->currentText();
    extInName = ui->extInComboBox->currentText();
    extOutName = ui->extOutComboBox->currentText();
    throughInName = ui->throughInComboBox->currentText();
    throughOutName = ui->throughOutComboBox->currentText();
    close();
}

void MidiDevices::on_cancelButton_clicked()
{
    close();
}

void MidiDevices::reject()
{
    // The names are sent from closeEvent, so merely hiding the dialog would not hand them over.
    close();
}

// The main window's refresh runs inside this emission, before exec() returns.
void MidiDevices::closeEvent(QCloseEvent *event)
{
    hide();
    emit midiDevicesUpdated(false, ztInName, ztOutName, extInName, extOutName, throughInName,
                            throughOutName);
    event->accept();
}
