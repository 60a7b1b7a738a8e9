#pragma once

#include <QString>

class QSettings;

// The stored name of the top-level group `name`, found without regard to case
// (INI files written on Windows may differ in case); `name` itself when the
// file has no such group, so that a write creates it.
QString settingsGroup(const QSettings &settings, const QString &name);
bool hasSettingsGroup(const QSettings &settings, const QString &name);
