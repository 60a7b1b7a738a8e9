#pragma once

// Reading and writing the match values of the mapping rows in an INI file:
// one group per row, named by its key, holding "Channel", "Data1" and
// "Data2". The session file and mapping files share this layout; other
// groups of the file are neither read nor changed.

#include "mainwindow/mainwindow.h"

#include <QString>

struct StoredMapping {
    // Rows whose group the file holds; the others keep their values.
    bool present[MainWindow::mappingRowCount] = {};
    // Checked and clamped to the boxes' ranges.
    int values[MainWindow::mappingRowCount][3] = {};
};

// False when the file cannot be opened or is not readable as INI; `stored`
// is then untouched.
bool readMappingRows(const QString &fileName, StoredMapping *stored);
// Writes every row; false when the file could not be written.
bool writeMappingRows(const QString &fileName,
                      const int (&values)[MainWindow::mappingRowCount][3]);
