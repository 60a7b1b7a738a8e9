#pragma once

#include "editors/readoutprogress.h"
#include "mapping/mappingrow.h"

#include <QList>
#include <QMainWindow>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include "update/signatureverifier.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>

class DeferredInput;
class Keyboard;
class MapSpinBox;
struct MappingAction;
class QActionGroup;
class QCheckBox;
class QCloseEvent;
class QComboBox;
class QDoubleSpinBox;
class QElapsedTimer;
class QGridLayout;
class QLabel;
class QProgressDialog;
class QPushButton;
class QSpinBox;
class Ui_MainWindow;

// The tool's one window and the owner of its state. Its member functions
// live in the folder of the subsystem they belong to; this header declares
// them all.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int portCount = 3;
    static constexpr int beamCount = 16;
    static constexpr int trackedWidgetCount = 49;
    static constexpr int mappingRowCount = 666;

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

    // Members, in their order of declaration; tables are indexed
    // [port 0..2][beam 0..15] where they have both.
    Ui_MainWindow *ui = nullptr;
    QWidget *trackedWidgets[trackedWidgetCount] = {};
    QProgressDialog *progressDialog = nullptr;
    bool downloadCanceled = false;
    // [port][mode 0 notes, 1 effect 1, 2 effect 2][0 channel, 1 data 1, 2 data 2]
    QComboBox *midiModeCombos[portCount][3][3] = {};
    QPushButton *angleLearnButtons[beamCount] = {};
    QDoubleSpinBox *angleSpinBoxes[beamCount] = {};
    // An angle no editor sent and no read-out read: the next edit sends.
    static constexpr double unknownAngle = -10000.0;
    double sentAngles[beamCount] = {unknownAngle};
    QString mainConfigKeys[156];
    // Cells of spinValueCache: the value last sent from a spin box that sends
    // only what changed (-1 before the first), or last read from the unit.
    // The glide stabilisation cell only carries the read-out's value.
    enum SpinCell : int {
        glideStabCell,
        minPosXCell,
        maxPosXCell,
        minWidthXCell,
        maxWidthXCell,
        minGlideXCell,
        maxGlideXCell,
        subPosXCell,
        subWidthXCell,
        subGlideXCell,
        minHeightCell,
        centerHeightCell,
        maxHeightCell,
        subHeightCell,
        spinCellCount
    };
    int spinValueCache[spinCellCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    MappingRow mappingRows[mappingRowCount];
    MapSpinBox *mappingSpins[mappingRowCount][3] = {};
    QPushButton *mappingLearnButtons[mappingRowCount] = {};
    int mappingValues[mappingRowCount][3] = {};
    QLabel *mappingLabels[mappingRowCount] = {};
    bool mappingValueRows[mappingRowCount] = {};
    QGridLayout *mappingRowLayouts[mappingRowCount] = {};
    QGridLayout *mappingGrids[6] = {};
    // Set while buildMappingTable runs: the rows' values are being replaced.
    bool mappingBuildRunning = false;
    // mappingValues holds every row's values; the rows' widgets are made
    // after start-up, a few rows per turn of the event loop, and all at once
    // when the page is shown first. Rows below this count have theirs.
    int mappingWidgetRows = 0;
    // Set once learning was started after the last build: the buttons then
    // show their idle style instead of the new one.
    bool mappingLearnStarted = false;
    QTimer mappingWidgetTimer;
    // External controller messages waiting for their turn, oldest first.
    struct ExtInMessage {
        uchar status, data1, data2;
        // runLockChanges when the message arrived.
        quint64 arrival = 0;
        // A modal window of the tool, or the MIDI ports dialog, was open
        // when the message arrived.
        bool underDialog = false;
        bool underPortsDialog = false;
    };
    QList<ExtInMessage> extInQueue;
    // The rows of one message as they fire: `stamp` is runLockChanges as the
    // message saw it last, at its arrival and after each row of it that
    // acted; delayed rows whose time came while a later row acted wait here
    // for the scan's end.
    struct ExtInScan {
        quint64 stamp = 0;
        bool underDialog = false;
        bool underPortsDialog = false;
        bool scanning = false;
        QList<int> delayedRows;
    };
    // Delayed rows whose time came while a handling, an edit or a run went
    // on: each waits for the next turn, as a message does.
    QList<std::pair<int, std::shared_ptr<ExtInScan>>> extInDelayedRows;
    // Set while a message or a delayed row is handled.
    bool extInHandling = false;
    // Gives the next waiting message its turn once the spacing has passed.
    QTimer extInSpacingTimer;
    // Rows of messages that came during a run, each with why and for how
    // many messages it was dropped, logged once the run is over.
    struct ExtInRowDrops {
        int row;
        QString reason;
        int messages;
    };
    QList<ExtInRowDrops> extInRunDrops;
    // Messages dropped by the window, by cause: beyond the waiting bound, or
    // given way at the bound to a newer message.
    int extInBeyondWaiting = 0;
    int extInGaveWay = 0;
    // Takes the router's calls, and nothing else, so that a close can take
    // in those still posted and count what a row would have acted on.
    QObject extInInbox;
    QComboBox *noteCombos[portCount][beamCount] = {};
    QLabel *beamLabels[portCount][beamCount] = {};
    QPushButton *beamEnableButtons[portCount][beamCount] = {};
    QPushButton *beamAssignButtons[portCount][beamCount] = {};
    QPushButton *assignAllButtons[portCount] = {};
    bool assignAllFlags[portCount] = {};
    // [port][shift kind 0 +1, 1 -1, 2 +2, 3 -2]
    QPushButton *toneShiftButtons[portCount][4] = {};
    QPushButton *userNotesButtons[portCount][3] = {};
    QPushButton *saveNotesPresetButtons[portCount] = {};
    QPushButton *manageNotesPresetButtons[portCount] = {};
    QComboBox *notesPresetCombos[portCount] = {};
    Keyboard *keyboards[portCount] = {};
    QTimer retryTimer;
    int latestFirmwareVersion = -1;
    QString newVersionNotes;
    // Checks downloads against the keys built in; tests hand in their own.
    SignatureVerifier updateVerifier = SignatureVerifier::builtIn();
    // Set while code fills widgets: the change slots that test it do not
    // write to the unit.
    bool updatingUi = false;
    bool savedEnabledStates[trackedWidgetCount] = {};
    bool savedHiddenStates[trackedWidgetCount] = {};
    int beamEnableMasks[portCount] = {};
    // Set while beamEnableMasks holds a mask the unit reported whole; a beam
    // is toggled only on such a mask.
    bool beamEnableMaskKnown[portCount] = {};
    int portEnableStates[portCount] = {};
    // Effect kinds last chosen: port 1 effect 1, port 1 effect 2, port 3 ..., port 4 ...
    int lastMidiModes[6] = {};
    bool portsReady = true;
    bool updateRequested = false;
    // Titles of the main, mapping and firmware pages of tabWidget.
    QString tabTitles[3];

    // Port discovery. A refresh asked for while one runs is carried out after
    // it; nothing refreshes, connects or retries once the window is closing.
    struct PortNames {
        bool forceDefault = false;
        QString ztIn, ztOut, extIn, extOut, throughIn, throughOut;
    };
    bool refreshRunning = false;
    bool refreshQueued = false;
    PortNames queuedRefresh;
    // Set while a refresh with forceDefault runs: its end never forces another.
    bool forcedRefreshRunning = false;
    bool windowClosing = false;
    // Set while a close waits for a run that writes to the unit to end.
    bool closeAfterRun = false;
    // refreshMidiPorts without explicit port names.
    void refreshAllPorts(bool forceDefault = false);
    // Start and Pause as for a running (paused) unit: only one of them on.
    void showDetectionState(bool running);
    // Shows Start and Pause as asked, unless a run's Stop holds their place.
    void showStartAndPause(bool start, bool pause);

    // The status label and the firmware page's status of a window that
    // reaches no unit.
    void showNotConnectedTexts();
    // The tool bar of a window that reaches no unit: Start and Pause side by
    // side, greyed; neither Stop nor the calibration actions.
    void showNotConnectedActions();

    // Tracked widgets, calibration actions and texts.
    void lockTrackedWidgets(bool hide);
    void showTrackedWidgets();
    void saveTrackedWidgetStates();
    void restoreTrackedWidgetStates();
    void setTrackedWidgetState(int index, bool enable, bool hide);
    void setCalibrationActionsState(bool enabled, bool visible);
    void setStatusLabelText(const QString &text);
    void setFlashButtonText(const QString &text);

    // Connection and device commands.
    void refreshMidiPorts(bool forceDefault, QString ztInName, QString ztOutName,
                          QString extInName, QString extOutName, QString throughIn,
                          QString throughOut);
    void connectDevice();
    void connectThroughPorts(QString inName, QString outName);
    void applyExternalChoices();
    int readDeviceParameters(bool showInfo);
    // Set while readDeviceParameters reads the unit into the window.
    bool readoutRunning = false;
    void startDetection();
    void pauseDetection();
    void restartDevice();
    // Tells the unit to start its firmware updater and lets its ports go.
    void sendUnitToUpdater();
    void invertXNotes();
    void saveInFlash();

    // Calibration runs (editors/calibrationrun.cpp): one at a time; a run
    // whose unit was lost talks to no unit again, even one that comes back;
    // a close during a run stops it and waits for its end.
    bool calibrationRunning = false;
    bool calibrationUnitLost = false;
    QMetaObject::Connection learnAllConnection;
    void beginCalibrationRun();
    void endCalibrationRun();
    void showCalibrationEnd(const QString &done);
    bool calibrationStopped() const;
    bool calibrationShowsBoxes() const;
    bool calibrationBox(const QString &title, const QString &text, bool withCancel);
    void calibrationWarning(const QString &message, int code, const QString &logText);
    void calibrationStatus(const QString &text, int timeoutMs = 0);
    void calibrationSend(int status, int data1, int data2);
    int calibrationRead(int index);
    void calibrationWrite(int status, int data1, int value, int index, int code);
    void calibrationThreshold(int value, int lowCode, int highCode);
    void calibrationPause();
    void calibrationStart();
    void lockForCalibration();
    void showStopCalibration();
    void endCalibrationActions();
    void armCalibrationWait();
    bool waitForUnitMessage(const QElapsedTimer &timer, int limitMs);
    void waitForCalibrationStatus(int status);
    void sendCalibrationEnd();
    bool restoreSavedAngle(int beam, int low, int high);
    // Steps of the angle learning and of the automatic calibration.
    void waitForBeamInteraction(const QString &status, const QElapsedTimer &timer);
    void waitForBeamCalibrated();
    void endAngleCalibration();
    // Steps of the assistant and of the automatic calibration.
    void requestMeasurement();
    int searchDetectionSpeed(int firstCode, int secondCode);
    void calibrateFirstAndLastBeam(int last);

    // Editors.
    void detectionAssistant();
    void updateBeamWidgets();
    void learnOneAngle(int beam);
    void autoCalibration();
    void resetModeButtonStyles();
    void fillMidiSelectionCombos();
    void sendMidiModeValues(int nPort, int nMode, int nMidi, int value);
    void sendMidiModeValues(int nPort, int nMode, int nMidi);
    void readMidiModeValues(int nPort);
    void updateOutputEnableButtons(int nPort);
    void fillNoteCombos();
    void comboNoteSelected(int nPort, int indCombo, int index);
    void assignNoteToKey(int portNum, int noteToAssign);
    void assignButtonClicked(int nPort, int nIndex);
    void assignAllButtonClicked(int nPort);
    void highlightAssignState();
    void updateBeamEnableButtons(int nPort);
    void enableButtonClicked(int nPort, int nIndex);
    void toneShiftClicked(int nPort, int typeShift);
    // Writes a beam's note, shows it in its combo under the guard with one
    // event pass, and checks it (message `failCode` when not confirmed): the
    // step of the tone shift and of the preset loads.
    void writeBeamNote(int nPort, int beam, int note, int failCode);

    // Presets.
    void initMainConfigKeys();
    void loadPresetMain(int n);
    void notesPresetComboChanged(int nPort, int index);
    void loadNotesPreset(int nPort, int nPreset);
    void notePresetClicked(int nPort, int user);
    void loadNotesUser(int nPort, QString userName);
    void saveNotesDialogClicked(int nPort);
    void manageNotesDialogClicked(int nPort);
    void saveNotesPreset(int nPort, int indPreset, QString custName);
    void saveNotesUser(int nPort, int numUser);

    // Remote-control mapping.
    void buildMappingTable(bool loadSession);
    // Makes the widgets of the rows below `rowCount` that have none yet.
    void makeMappingWidgets(int rowCount);
    void mappingPageShown();
    // Sets a row's values and, once they exist, its boxes and label.
    void setMappingRowValues(int row, const int (&values)[3]);
    void updateMappingRow(int row);
    void toggleMappingLearn(int row);
    void saveMappingToSession(int row);
    void loadMappingFromSession(int row);
    void saveMappingFile();
    void loadMappingFile();
    void restoreDefaultMapping();
    // Fires the action of mapping row `row`; a value row takes `value` (0..127).
    void runMappingAction(int row, int value);
    // Clears the hand-over of external messages: nothing waits any more.
    void resetExtInHandOver();
    // At the close: drops what waits of the external messages, in one log line.
    void dropWaitingExtIn();

    // Software and firmware update.
    bool checkForUpdates();
    bool enterUpdaterMode();
    void exitUpdaterMode();
    bool updateFirmware(const QString &path);
    bool downloadFirmware();
    int flashZtfFile(FILE *file);
    int flashZt4qFile(FILE *file);
    void showFlashProgress(int done, int max);
    // The download procedure: the file `name` of the web resources folder,
    // handed piece by piece to consume, under its progress dialog. True when
    // the whole file was received.
    bool downloadFile(const QString &name,
                      const std::function<bool(const QByteArray &)> &consume);
    // Downloads `name` into the download folder when its signature verifies;
    // else warns with refusalCode and leaves no file of it.
    bool downloadVerified(const QString &name, int refusalCode);
    // The controls that start a flash or leave the updater mode.
    struct UpdaterControls {
        bool flashButton, loadAction, exitButton, updaterAction;
    };
    UpdaterControls updaterControls() const;
    void setUpdaterControls(const UpdaterControls &enabled);
    // A flash or the automatic update, up to its exit, is under way: the
    // window closes only after it, and no second run or exit starts.
    bool firmwareRunInProgress() const;
    // A firmware run or the updater mode's entry talks to the unit through
    // its ports: nothing refreshes the ports, connects, restarts the unit or
    // enters or leaves the updater mode until it ends.
    bool updaterExchangeRunning() const;
    // A run is going on: a firmware run, the updater mode's entry, a
    // calibration or the detection assistant, a read-out, a configuration
    // or notes load, or another exchange of several steps. Each talks to the
    // unit through its ports and waits for it, so the window is locked, no
    // port refresh runs and the MIDI ports dialog stays shut until it ends.
    bool runInProgress() const;
    // A run that a close lets end before the ports close: a flash, a
    // calibration or the assistant (stopped), a load or another exchange
    // that writes.
    bool writingRunInProgress() const;
    // Set while a main configuration, a notes preset or a user notes file
    // is loaded into the unit.
    bool presetLoadRunning = false;
    // Set while another exchange of several steps runs: a tone shift, the
    // reads of a notes save, the restore of the defaults or the inversion
    // with their read-out, the wait of a port-count change, a restart or a
    // switch between the unit's modes, a quick mode. One setting changed
    // with its writes, waits and read-backs is an edit, not a run.
    bool unitExchangeRunning = false;
    // Set while the MIDI ports dialog is open, up to the refresh that
    // applies its choice: its lists re-open the unit's ports at once, so no
    // run starts under it.
    bool portsDialogOpen = false;
    // The lock and the notices that follow the runs; called whenever a run
    // begins or ends.
    void runsChanged();
    // The busy cursor of a long edit, the close and the controller's
    // messages that wait for an edit's end.
    void followEdits();
    void hideEditCursor();
    QTimer editCursorTimer;
    bool editCursorShown = false;
    // The user's input that came during an edit, handed back after it.
    DeferredInput *deferredInput = nullptr;
    // A close came during an edit: it comes again once the edit has ended.
    bool closeAfterEdit = false;
    // The unit's newest own report (its Start/Pause button) that came
    // during an edit, acted on after it; 0: none.
    std::uint32_t waitingHarpReport = 0;
    void handleHarpReport(std::uint32_t word);
    void handleWaitingHarpReport();
    // Whether the run lock holds `door` (an action or a widget of the
    // window) while a run lasts.
    bool runLockCovers(const QObject *door) const;
    // Counts the lock's changes: a remote message that arrived before the
    // last one came into or through a run.
    quint64 runLockChanges = 0;
    // Sets a run's flag for its own lifetime (nested runs give it back its
    // former value) and lets the window follow.
    class RunMark
    {
    public:
        RunMark(MainWindow *window, bool &flag, bool value = true);
        ~RunMark();
        RunMark(const RunMark &) = delete;
        RunMark &operator=(const RunMark &) = delete;

    private:
        MainWindow *window;
        bool &flag;
        bool previous;
    };
    // The status-bar notice of a close put off to a firmware run's end.
    static QString firmwareRunNotice();
    // The status-bar notice of a close that waits for a run's end.
    static QString closingNotice();

signals:
    void oneAngleCalibrated(int beamIndex);

public slots:
    void setDisconnectedState();
    void onHarpInCalled();
    void firstLoad();
    void retryConnection(int attempts = 0);
    void onExtInCalled(uchar data1, uchar data2, uchar data3);
    // Handles the waiting external messages unless a handling or a table
    // build is under way, which handles them itself.
    void handleWaitingExtIn();
    void multiAngleSpinBox_editing(int nIndex);
    void updatePresetsMain();
    void updateNotesPresetList();
    void savePresetMain(int indPre, QString nameConfig, bool incDet, bool incHeight,
                        bool incAngles, bool incNotes, bool incVarsX);
    void MapSpinUpdate(int mapSpinId = -1);
    void MapButtonClicked(int indexButton);
    void updateProgressDial(qint64 ist, qint64 max);

    // Menu and tool-bar actions.
    void on_actionStart_triggered();
    void on_actionPause_triggered();
    void on_actionStopCal_triggered();
    void on_actionRestart_triggered();
    void on_actionSave_in_Memory_triggered();
    void on_actionRestore_Defaults_triggered();
    void on_actionDetection_Assistant_triggered();
    void on_actionAuto_Calibration_triggered();
    void on_actionLearn_One_Angle_triggered();
    void on_actionLearn_All_One_by_One_triggered();
    void on_actionInvert_X_Notes_triggered();
    void on_actionMidi_configuration_triggered();
    void on_actionUpdate_All_triggered();
    void on_actionQuit_triggered();
    void on_actionGo_to_mapping_settings_triggered();
    void on_actionSave_mapping_triggered();
    void on_actionLoad_mapping_triggered();
    void on_actionRestore_default_mapping_triggered();
    void on_actionAbout_triggered();
    void on_actionShow_Version_Notes_triggered();
    void on_actionLoad_Firmware_triggered();
    void on_actionLoad_Firmware_2_0_triggered();
    void on_actionLoad_now_triggered();
    void on_actionEnglish_triggered();
    void on_actionFrench_triggered();

    // Device ports and unit.
    void on_midiInComboBox_currentIndexChanged(int index);
    void on_midiOutComboBox_currentIndexChanged(int index);
    void on_extMidiInComboBox_currentIndexChanged(int index);
    void on_extMidiOutComboBox_currentIndexChanged(int index);
    void on_nbPortsCombo_currentIndexChanged(int index);
    void on_SNButton_clicked();

    // Detection settings.
    void on_FPSspinBox_editingFinished();
    void on_detLevelspinBox_editingFinished();
    void on_minTimeSpinBox_editingFinished();
    void on_maxTimeSpinBox_editingFinished();
    void on_releaseSpinBox_editingFinished();
    void on_FPSSlider_valueChanged(int value);
    void on_detLevelSlider_valueChanged(int value);
    void on_minTimeSlider_valueChanged(int value);
    void on_maxTimeSlider_valueChanged(int value);
    void on_releaseSlider_valueChanged(int value);
    void on_hardAmpComboBox_currentIndexChanged(int index);

    // Beams and angles.
    void on_enableAngFilterCheckBox_toggled(bool checked);
    void on_accuracySpinBox_editingFinished();
    void on_nBeamsXComboBox_currentIndexChanged(int index);

    // Height.
    void on_smoothZSpinBox_editingFinished();
    void on_filterZSpinBox_editingFinished();
    void on_ampZSpinBox_editingFinished();
    void on_stabZSpinBox_editingFinished();
    void on_smoothZSlider_valueChanged(int value);
    void on_filterZSlider_valueChanged(int value);
    void on_ampZSlider_valueChanged(int value);
    void on_stabZSlider_valueChanged(int value);
    void on_modulationZComboBox_currentIndexChanged(int index);
    void on_invertZCheckBox_toggled(bool checked);
    void on_minHeightSpinBox_editingFinished();
    void on_centerHeightSpinBox_editingFinished();
    void on_maxHeightSpinBox_editingFinished();
    void on_subHeightSpinBox_editingFinished();

    // X-axis effects.
    void on_minPosXSpinBox_editingFinished();
    void on_maxPosXSpinBox_editingFinished();
    void on_minWidthXSpinBox_editingFinished();
    void on_maxWidthXSpinBox_editingFinished();
    void on_minGlideXSpinBox_editingFinished();
    void on_maxGlideXSpinBox_editingFinished();
    void on_subPosXSpinBox_editingFinished();
    void on_subWidthXSpinBox_editingFinished();
    void on_subGlideXSpinBox_editingFinished();
    void on_stabGlideSpinBox_editingFinished();
    void on_stabGlideSlider_valueChanged(int value);
    void on_invertPosXCheckBox_toggled(bool checked);
    void on_invertWidthXCheckBox_toggled(bool checked);
    void on_invertGlideXCheckBox_toggled(bool checked);
    void on_activSubEffect11CheckBox_toggled(bool checked);
    void on_activSubEffect12CheckBox_toggled(bool checked);
    void on_activSubEffect31CheckBox_toggled(bool checked);
    void on_activSubEffect32CheckBox_toggled(bool checked);
    void on_activSubEffect41CheckBox_toggled(bool checked);
    void on_activSubEffect42CheckBox_toggled(bool checked);

    // Quick modes.
    void on_harpEnabPushButton_clicked();
    void on_harpHeightEnabPushButton_clicked();
    void on_trackingEnabPushButton_clicked();
    void on_thereminEnabPushButton_clicked();

    // Port output modes.
    void on_enableNotesOnOffButton_clicked();
    void on_enableEffect1Button_clicked();
    void on_enableEffect2Button_clicked();
    void on_enableNotesOnOffButton_2_clicked();
    void on_enableEffect1Button_2_clicked();
    void on_enableEffect2Button_2_clicked();
    void on_enableNotesOnOffButton_3_clicked();
    void on_enableEffect1Button_3_clicked();
    void on_enableEffect2Button_3_clicked();
    void on_DescCC1ComboBox_currentIndexChanged(int index);
    void on_DescCC2ComboBox_currentIndexChanged(int index);
    void on_DescCC1ComboBox_2_currentIndexChanged(int index);
    void on_DescCC2ComboBox_2_currentIndexChanged(int index);
    void on_DescCC1ComboBox_3_currentIndexChanged(int index);
    void on_DescCC2ComboBox_3_currentIndexChanged(int index);

    // Keyboard settings.
    void on_nKeysSpinBox_editingFinished();
    void on_startKeyComboBox_currentIndexChanged(int index);
    void on_sendOnClickCheckBox_toggled(bool checked);
    void on_nKeysSpinBox_2_editingFinished();
    void on_startKeyComboBox_2_currentIndexChanged(int index);
    void on_sendOnClickCheckBox_2_stateChanged(int state);
    void on_nKeysSpinBox_3_editingFinished();
    void on_startKeyComboBox_3_currentIndexChanged(int index);
    void on_sendOnClickCheckBox_3_stateChanged(int state);

    // Main configurations.
    void on_mainConfigComboBox_currentIndexChanged(int index);
    void on_mainSaveAsButton_clicked();
    void on_mainManageButton_clicked();

    // Mapping page.
    void on_loadMappingPushButton_clicked();
    void on_saveMappingPushButton_clicked();
    void on_defaultMappingPushButton_clicked();

    // Firmware page.
    void on_flashProgButton_clicked();
    void on_exitUpdaterButton_clicked();

protected:
    void closeEvent(QCloseEvent *event) override;

    // Reading all parameters and the port output modes (editors/). Each
    // reader returns false at its first failed read and leaves the widgets
    // and members it has not reached as they were.
private:
    bool fillFromDevice(int portPairs);
    void createKeyboard(int nPort);
    bool readAssignedNotes(int nPort, int nBeams, ParameterRead read = unitRead);
    bool readVersionDependentTail(bool *failed);
    bool showOutputEnableStates(int nPort, ParameterRead read = unitRead);
    bool showMidiModeValues(int nPort, ParameterRead read = unitRead);
    bool showBeamEnableMask(int nPort, ParameterRead read = unitRead);
    // Reads the beam's note back; a note other than `note` shows message `failCode`.
    void checkBeamNote(int nPort, int beam, int note, int failCode);
    void toggleOutput(int nPort, int nMode);
    void changeEffectKind(int nPort, int nEffect, int index);
    void showEffectState(int nPort, int nEffect, int enableByte);

    // Keyboard settings of the port pages (editors/). They rebuild the port's
    // keyboard only; nothing goes to the unit.
    void keyCountEdited(int port, int value);
    void firstKeyChosen(int port, int index);
    void sendOnClickChanged(int port);
    void rebuildKeyboard(int port);
    // The port's first key (combo index = note) and number of keys as set.
    QPair<int, int> keyboardRange(int port) const;

    // Notes presets (presets/): writes the notes among `values` (the keys of
    // a group with their stored values) into the port, checking each; false,
    // before the next beam, once the unit is lost. `source` names the group
    // in log lines.
    bool loadBeamNotes(int nPort, const QVariantMap &values, const QString &source, int failCode);

private:
    void handleExtIn(const ExtInMessage &message);
    // A handling, a table build, a run or an edit is under way: the next
    // message waits.
    bool extInTurnBlocked() const;
    bool extInRowsLeftToAct(const ExtInMessage &message);
    bool makeExtInRoom(const ExtInMessage &message);
    bool extInSuperseded(int index) const;
    bool settledGroupWaits(int group, int from) const;
    bool onlySettlingRowsOf(const ExtInMessage &message,
                            const std::function<bool(int)> &newer) const;
    void logRunDrops();
    void logBoundDrops();
    // Fires a row of the message that `scan` follows, unless it is dropped;
    // true when it acted.
    bool runMappingAction(int row, int value, const std::shared_ptr<ExtInScan> &scan);
    void runDelayedRow(int row, ExtInScan &scan);
    // The window's control that a row's action stands for.
    QObject *mappingRowDoor(const MappingAction &action) const;
    bool remoteRowDropped(int row, const ExtInScan &scan) const;
    // Why the row is dropped for a message that `scan` follows; empty when it may act.
    QString remoteRowDropReason(int row, const ExtInScan &scan) const;
    void logRowDropped(int row, const QString &reason, int messages = 1) const;
    void applyMappingRule(const MappingAction &action, int value);

private:
    void buildRunLock();
    QList<QAction *> runLockedActions;
    QList<QActionGroup *> runLockedGroups;
    QList<QWidget *> runLockedPages;
    QPointer<QWidget> runLockedPage;
    // The page's widget that had the focus when the page was locked.
    QPointer<QWidget> runLockFocus;
    // The menu bar's titles, each alone in a group that dims it.
    QList<QActionGroup *> runLockedTitles;
    bool runLockHeld = false;
    void lockShownPage();
    void lockTitles();

private:
    void collectWidgetTables();
    void connectWidgetTables();
    void warnUnreadableSession();
    void readTestSwitch();
    void restoreSession();
    void saveSession();
    // The controller's choice of a box as the session keeps it.
    QString externalChoice(const QComboBox *combo) const;
    void keepNoDeviceChoice(const QComboBox *combo, const QString &key);
    // Sets a box of the controller to "No Device" for the window, not as the
    // user's choice.
    void resetExternalBox(QComboBox *combo);
    bool resettingExternalBox = false;
    void chooseLanguage(const QString &language);

    // Firmware updater (update/).
    int flashFirmware(FILE *file, bool legacy);
    int flashPage(const char *data, int page, bool legacy);
    // The Unique ID, or "" once one of its reads has failed for good, with
    // that read's result (-1 or -2) in failure: no ID is built of a failure.
    QString readUniqueId(int &failure);
    // The bootloader's version as its two reads gave it: a current or a
    // legacy bootloader, one that answered neither, or a read that failed
    // (silence after an answer, a wrong answer or the link lost), with the
    // result of its last failed read.
    struct BootloaderVersion {
        enum Kind { Current, Legacy, Silent, Failed } kind;
        int major, minor;
        int failure;
    };
    BootloaderVersion readBootloaderVersion();
    // The updater answered and then a read of it failed for good: the link is
    // lost, as a read time-out says in the normal mode. A silent updater is
    // told here (505); a failed send or wrong answers were told where they
    // happened. Then the disconnected state, once.
    void updaterLinkLost(bool silent);
    // Without the legacy coding nothing sent would be understood: error
    // 10703, and no flash control is offered.
    void refuseLegacyBootloader();
    bool flashRunning = false;
    bool automaticUpdateRunning = false;
    // A flashed automatic update waits for its queued exit to the normal
    // mode: the update is over only then.
    bool automaticExitQueued = false;
    // Set from the first read of the updater mode's entry to its end.
    bool updaterEntryRunning = false;
    // The bootloader found on entering the mode.
    BootloaderVersion::Kind updaterBootloader = BootloaderVersion::Failed;
};
