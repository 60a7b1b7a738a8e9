#include "mapping/mappingstore.h"
#include "mapping/mappingtable.h"
#include "presets/presetfile.h"

#include <QHash>
#include <QSettings>

#include <algorithm>

namespace {
const QString valueKeys[3] = {QStringLiteral("Channel"), QStringLiteral("Data1"),
                              QStringLiteral("Data2")};
constexpr int valueMinimum[3] = {0, -1, -1};
constexpr int valueMaximum[3] = {255, 127, 127};

// The stored spellings of the groups under the settings' current group,
// looked up without regard to case; where the file holds several, the one
// equal to the name wins.
class GroupNames
{
public:
    GroupNames() = default;
    explicit GroupNames(const QSettings &settings)
    {
        const QStringList groups = settings.childGroups();
        for (const QString &group : groups)
            byFolded[group.toCaseFolded()].append(group);
    }
    // Empty when no group has the name.
    QString find(const QString &name) const
    {
        const QStringList spellings = byFolded.value(name.toCaseFolded());
        return spellings.contains(name) ? name : spellings.value(0);
    }

private:
    QHash<QString, QStringList> byFolded;
};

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
    return 0;
}
} // namespace

bool readMappingRows(const QString &fileName, StoredMapping *stored)
{
    PresetFile file(fileName);
    if (!file.exists() || file.status() != QSettings::NoError)
        return false;

    StoredMapping read;
    QSettings &settings = file.settings();
    const GroupNames topLevel(settings);
    QHash<QString, GroupNames> nested;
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
            auto it = nested.find(outer);
            if (it == nested.end()) {
                settings.beginGroup(outer);
                it = nested.insert(outer, GroupNames(settings));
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
            const int number = storedNumber(settings.value(group + QLatin1Char('/') + valueKeys[c]));
            read.values[r][c] = std::clamp(number, valueMinimum[c], valueMaximum[c]);
        }
        if (definitions[r].valueRow)
            read.values[r][2] = -1;
    }
    *stored = read;
    return true;
}

bool writeMappingRows(const QString &fileName,
                      const int (&values)[MainWindow::mappingRowCount][3])
{
    PresetFile file(fileName);
    // A file the settings class cannot parse would lose its unparsed lines.
    if (file.status() != QSettings::NoError)
        return false;
    QSettings &settings = file.settings();
    const QList<MappingRowDefinition> &definitions = mappingRowDefinitions();
    for (int r = 0; r < MainWindow::mappingRowCount; ++r) {
        settings.beginGroup(definitions[r].key());
        for (int c = 0; c < 3; ++c)
            settings.setValue(valueKeys[c], values[r][c]);
        settings.endGroup();
    }
    return file.save();
}
