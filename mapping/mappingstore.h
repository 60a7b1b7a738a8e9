#pragma once

// Reading and writing the match values of the mapping rows in an INI file:
// one group per row, named by its key, holding "Channel", "Data1" and
// "Data2". The session file and mapping files share this layout; other
// groups of the file are neither read nor changed.

#include "mainwindow/mainwindow.h"
#include "presets/presetfile.h"

#include <QString>

class QSettings;

struct StoredMapping {
    // Rows whose group the file holds; the others keep their values.
    bool present[MainWindow::mappingRowCount] = {};
    // Checked and clamped to the boxes' ranges.
    int values[MainWindow::mappingRowCount][3] = {};
};

// False when the file is missing, cannot be read, is not readable as INI or
// is beyond the size bound of user files (PresetFile); `stored` is then
// untouched.
bool readMappingRows(const QString &fileName, StoredMapping *stored);
// Writes every row through a private copy (PresetFile); the file is left as
// it was when it could not be written, is not readable as INI (WriteFailed)
// or was changed by another program since it was read.
PresetFile::SaveResult writeMappingRows(const QString &fileName,
                                        const int (&values)[MainWindow::mappingRowCount][3]);

// The same on the settings of a file being read or changed (the session's).
StoredMapping readMappingRows(QSettings &settings);
void writeMappingRows(QSettings &settings, const int (&values)[MainWindow::mappingRowCount][3]);
