#pragma once

#include <QString>

#include <functional>

// Starts a downloaded and verified setup program: a detached process
// without arguments. True when it started.
bool launchSetupProgram(const QString &path);

// Replaces the way setup programs are started (tests); an empty function
// goes back to starting a detached process.
void installSetupLauncher(std::function<bool(const QString &path)> launcher);
