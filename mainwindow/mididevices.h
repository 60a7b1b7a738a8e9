#pragma once

#include "device/midi.h"

#include <QDialog>
#include <QString>

class QCloseEvent;
class MidiDevIn;
class MidiDevOut;
class QComboBox;
class Ui_MidiDevices;

// The MIDI ports dialog: one selector per port of the unit, the external
// mapping pair and the MIDI through pair. A selector re-opens its port at
// once; closing the dialog hands six port names to the main window.
class MidiDevices : public QDialog
{
    Q_OBJECT

public:
    explicit MidiDevices(QWidget *parent = nullptr);
    ~MidiDevices() override;

    // The port an item of a port selector (the dialog's or the main window's)
    // stands for: its text and the identity kept with it at the listing.
    static midi::Port listedPort(const QComboBox *combo, int index);

    Ui_MidiDevices *ui;
    QWidget *mainWindow;
    QString ztInName;
    QString ztOutName;
    QString extInName;
    QString extOutName;
    QString throughInName;
    QString throughOutName;

signals:
    void midiDevicesUpdated(bool forceDefault, QString ztInName, QString ztOutName,
                            QString extInName, QString extOutName, QString throughIn,
                            QString throughOut);

public slots:
    void closeEvent(QCloseEvent *event) override;
    // Esc takes the Cancel path, so the names are handed over as for Cancel.
    void reject() override;
    void ztInChanged(int index);
    void ztOutChanged(int index);
    void extInChanged(int index);
    void extOutChanged(int index);
    void throughInChanged(int index);
    void throughOutChanged(int index);
    void on_validateButton_clicked();
    void on_cancelButton_clicked();
    void updateAllCombos();

private:
    // One selector: its combo, its port (input or output) and its message code.
    struct Selector {
        QComboBox *combo;
        MidiDevIn *in;
        MidiDevOut *out;
        void (MidiDevices::*slot)(int);
        int code;
        QString openName() const;
    };
    enum { ZtIn, ZtOut, ExtIn, ExtOut, ThroughIn, ThroughOut, SelectorCount };
    void portChanged(int selector, int index);

    Selector selectors[SelectorCount];
};
