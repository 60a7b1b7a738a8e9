#ifndef SIMCOMMANDS_H
#define SIMCOMMANDS_H

#include "sim/simmessage.h"

#include <QList>
#include <QString>

class SimulatedUnit;

// One operator command of zt4q-sim applied to the unit (see zt4q-sim --help).
// Messages the unit sends because of it go into *send; a value asked for
// goes into *reply. False with *error when the command is not known.
bool runSimCommand(SimulatedUnit &unit, const QString &command, QList<SimMessage> *send,
                   QString *reply, QString *error);

// The command lines, as --help lists them.
QString simCommandHelp();

#endif // SIMCOMMANDS_H
