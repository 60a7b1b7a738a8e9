#pragma once

#include <QString>

// One of the 666 remote-control functions as the window shows and stores it:
// `key` names its group in the session and mapping files, `label` is shown
// beside its boxes.
struct MappingRow {
    QString key;
    QString label;
};
