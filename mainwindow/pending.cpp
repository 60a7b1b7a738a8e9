// Members that later parts of the tool fill, each in its own folder, as
// listed below. Until then they do nothing; move each definition out of
// this file when its part is built.
#include "mainwindow/mainwindow.h"

// Detection settings and assistant (editors/)
void MainWindow::on_FPSspinBox_editingFinished() {}
void MainWindow::on_detLevelspinBox_editingFinished() {}
void MainWindow::on_minTimeSpinBox_editingFinished() {}
void MainWindow::on_maxTimeSpinBox_editingFinished() {}
void MainWindow::on_releaseSpinBox_editingFinished() {}
void MainWindow::on_FPSSlider_valueChanged(int) {}
void MainWindow::on_detLevelSlider_valueChanged(int) {}
void MainWindow::on_minTimeSlider_valueChanged(int) {}
void MainWindow::on_maxTimeSlider_valueChanged(int) {}
void MainWindow::on_releaseSlider_valueChanged(int) {}
void MainWindow::on_hardAmpComboBox_currentIndexChanged(int) {}
void MainWindow::detectionAssistant() {}

// Beams, angles and calibration (editors/)
void MainWindow::multiAngleSpinBox_editing(int) {}
void MainWindow::on_enableAngFilterCheckBox_toggled(bool) {}
void MainWindow::on_accuracySpinBox_editingFinished() {}
void MainWindow::on_nBeamsXComboBox_currentIndexChanged(int) {}
void MainWindow::learnOneAngle(int) {}
void MainWindow::autoCalibration() {}

// Height and X-axis effects (editors/)
void MainWindow::on_smoothZSpinBox_editingFinished() {}
void MainWindow::on_filterZSpinBox_editingFinished() {}
void MainWindow::on_ampZSpinBox_editingFinished() {}
void MainWindow::on_stabZSpinBox_editingFinished() {}
void MainWindow::on_smoothZSlider_valueChanged(int) {}
void MainWindow::on_filterZSlider_valueChanged(int) {}
void MainWindow::on_ampZSlider_valueChanged(int) {}
void MainWindow::on_stabZSlider_valueChanged(int) {}
void MainWindow::on_modulationZComboBox_currentIndexChanged(int) {}
void MainWindow::on_invertZCheckBox_toggled(bool) {}
void MainWindow::on_minHeightSpinBox_editingFinished() {}
void MainWindow::on_centerHeightSpinBox_editingFinished() {}
void MainWindow::on_maxHeightSpinBox_editingFinished() {}
void MainWindow::on_subHeightSpinBox_editingFinished() {}
void MainWindow::on_minPosXSpinBox_editingFinished() {}
void MainWindow::on_maxPosXSpinBox_editingFinished() {}
void MainWindow::on_minWidthXSpinBox_editingFinished() {}
void MainWindow::on_maxWidthXSpinBox_editingFinished() {}
void MainWindow::on_minGlideXSpinBox_editingFinished() {}
void MainWindow::on_maxGlideXSpinBox_editingFinished() {}
void MainWindow::on_subPosXSpinBox_editingFinished() {}
void MainWindow::on_subWidthXSpinBox_editingFinished() {}
void MainWindow::on_subGlideXSpinBox_editingFinished() {}
void MainWindow::on_stabGlideSpinBox_editingFinished() {}
void MainWindow::on_stabGlideSlider_valueChanged(int) {}
void MainWindow::on_invertPosXCheckBox_toggled(bool) {}
void MainWindow::on_invertWidthXCheckBox_toggled(bool) {}
void MainWindow::on_invertGlideXCheckBox_toggled(bool) {}
void MainWindow::on_activSubEffect11CheckBox_toggled(bool) {}
void MainWindow::on_activSubEffect12CheckBox_toggled(bool) {}
void MainWindow::on_activSubEffect31CheckBox_toggled(bool) {}
void MainWindow::on_activSubEffect32CheckBox_toggled(bool) {}
void MainWindow::on_activSubEffect41CheckBox_toggled(bool) {}
void MainWindow::on_activSubEffect42CheckBox_toggled(bool) {}

// Quick modes (editors/)
void MainWindow::on_harpEnabPushButton_clicked() {}
void MainWindow::on_harpHeightEnabPushButton_clicked() {}
void MainWindow::on_trackingEnabPushButton_clicked() {}
void MainWindow::on_thereminEnabPushButton_clicked() {}

// Beam notes, enable masks and assignment (editors/)
void MainWindow::comboNoteSelected(int, int, int) {}
void MainWindow::assignNoteToKey(int, int) {}
void MainWindow::assignButtonClicked(int, int) {}
void MainWindow::assignAllButtonClicked(int) {}
void MainWindow::highlightAssignState() {}
void MainWindow::enableButtonClicked(int, int) {}
void MainWindow::toneShiftClicked(int, int) {}

// Main configurations and notes presets (presets/)
void MainWindow::initMainConfigKeys() {}
void MainWindow::updatePresetsMain() {}
void MainWindow::savePresetMain(int, QString, bool, bool, bool, bool, bool) {}
void MainWindow::on_mainConfigComboBox_currentIndexChanged(int) {}
void MainWindow::on_mainSaveAsButton_clicked() {}
void MainWindow::on_mainManageButton_clicked() {}
void MainWindow::updateNotesPresetList() {}
void MainWindow::notesPresetComboChanged(int, int) {}
void MainWindow::notePresetClicked(int, int) {}
void MainWindow::saveNotesDialogClicked(int) {}
void MainWindow::manageNotesDialogClicked(int) {}

// Remote-control mapping (mapping/)
void MainWindow::onExtInCalled(uchar, uchar, uchar) {}

// Software and firmware update (update/)
bool MainWindow::checkForUpdates() { return false; }
bool MainWindow::enterUpdaterMode() { return false; }
void MainWindow::exitUpdaterMode() {}
bool MainWindow::updateFirmware(const QString &) { return false; }
void MainWindow::updateProgressDial(qint64, qint64) {}
void MainWindow::on_flashProgButton_clicked() {}
void MainWindow::on_exitUpdaterButton_clicked() {}
