#pragma once

#include <QString>

class QLayout;
class QTabWidget;

// Busy wait that keeps processing events, so the window stays alive.
void waitMs(int ms);
// Empties a layout, nested layouts included; deleteWidgets schedules the
// widgets for deletion.
void clearLayout(QLayout *layout, bool deleteWidgets);
// Index of the first tab whose title is exactly `text`, or -1.
int tabIndexByText(QTabWidget *tabs, const QString &text);
