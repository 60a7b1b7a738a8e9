/*
 * Moves the three match values of the mapping rows between INI settings and arrays indexed by row.
 * Both directions walk mappingRowDefinitions() in step with the arrays. Reading first looks up how
 * the file spells a row's group, then checks and clamps the numbers in it. The overloads that take
 * a file name open a PresetFile, test it and hand its settings to the QSettings overloads.
 */
#include "mapping/mappingstore.h"
#include "mapping/mappingtable.h"
#include "presets/presetfile.h"

#include <QHash>
#include <QSettings>

#include <algorithm>

namespace {
const QString valueKeys[3] = {QStringLiteral("Channel"), QStringLiteral("Data1"),
                              QStringLiteral("Data2")};
// -1 is allowed for the data bytes but not for the channel: a stored Channel of 300 becomes 255, a
// Data1 of -5 becomes -1.
constexpr int valueMinimum[3] = {0, -1, -1};
constexpr int valueMaximum[3] = {255, 127, 127};

// A value counts when it is a whole number: an integer as this process
// wrote it or as "@Variant" holds it, or the text of one. Anything else
// (byte arrays, rectangles, lists, "12.5", numbers beyond int) reads 0.
int storedNumber(const QVariant &value)
{
    if (value.typeId() == QMetaType::Int)
        return value.toInt();
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const int number = value.toString().toInt(&ok);
        return ok ? number : 0;
    }
    // A missing key gives an invalid QVariant and ends here too, so a group without "Data1" reads
    // it as 0, not as -1.
    return 0;
}
} // namespace

StoredMapping readMappingRows(QSettings &settings)
{
    StoredMapping read;
    const GroupSpellings topLevel(settings.childGroups());
    QHash<QString, GroupSpellings> nested;
    const QList<MappingRowDefinition> &definitions = mappingRowDefinitions();
    for (int r = 0; r < MainWindow::mappingRowCount; ++r) {
        // A "/" in a key nests the row's group in an outer one.
        const QString key = definitions[r].key();
        const int slash = int(key.indexOf(QLatin1Char('/')));
        QString group;
        if (slash < 0) {
            group = topLevel.find(key);
        } else {
            const QString outer = topLevel.find(key.left(slash));
            if (outer.isEmpty())
                continue;
            // Ports share outer groups: "Enable Note On/Off - Port 1" is group "Off - Port 1"
            // inside "Enable Note On". The cache lists the children of such a group once.
            auto it = nested.find(outer);
            if (it == nested.end()) {
                // childGroups() lists the children of the current group, so the outer one is
                // entered for the call and left again: the paths read below start from the top.
                settings.beginGroup(outer);
                it = nested.insert(outer, GroupSpellings(settings.childGroups()));
                settings.endGroup();
            }
            const QString inner = it->find(key.mid(slash + 1));
            if (!inner.isEmpty())
                group = outer + QLatin1Char('/') + inner;
        }
        if (group.isEmpty())
            continue;
        read.present[r] = true;
        for (int c = 0; c < 3; ++c) {
            const int number = storedNumber(
                settings.value(group + QLatin1Char('/') + valueKeys[c]));
            read.values[r][c] = std::clamp(number, valueMinimum[c], valueMaximum[c]);
        }
        // The controller supplies this byte, so whatever number the file holds is dropped.
        if (definitions[r].valueRow)
            read.values[r][2] = -1;
    }
    return read;
}

void writeMappingRows(QSettings &settings, const int (&values)[MainWindow::mappingRowCount][3])
{
    const QList<MappingRowDefinition> &definitions = mappingRowDefinitions();
    for (int r = 0; r < MainWindow::mappingRowCount; ++r) {
        settings.beginGroup(definitions[r].key());
        for (int c = 0; c < 3; ++c)
            settings.setValue(valueKeys[c], values[r][c]);
        // One endGroup() undoes the whole beginGroup(), even when a "/" in the key opened two
        // levels.
        settings.endGroup();
    }
}

bool readMappingRows(const QString &fileName, StoredMapping *stored)
{
    PresetFile file(fileName);
    // The settings overload reports no failure, so the file is tested before it runs.
    if (!file.exists() || file.status() != QSettings::NoError)
        return false;
    *stored = readMappingRows(file.settings());
    return true;
}

PresetFile::SaveResult writeMappingRows(const QString &fileName,
                                        const int (&values)[MainWindow::mappingRowCount][3])
{
    PresetFile file(fileName);
    // A file the settings class cannot parse would lose its unparsed lines.
    if (file.status() != QSettings::NoError)
        return PresetFile::WriteFailed;
    writeMappingRows(file.settings(), values);
    return file.save();
}
