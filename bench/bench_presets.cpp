// Costs of the main configuration file when it is full (128 slots of all 156
// keys), offscreen and without a unit: the parse of the file, the window's
// construction against one without the file, the list after a save, the
// Save dialog, a save and a rename in the slot manager; and the window with
// the longest labels the size bound lets through. Every timing that should
// include a parse changes the file's bytes first. With --write-configs
// <file> it only writes such a file.
#include "app/globals.h"
#include "bench/benchtiming.h"
#include "mainwindow/mainwindow.h"
#include "presets/mainconfigfile.h"
#include "presets/mainconfigkeys.h"
#include "presets/managemaindialog.h"
#include "presets/presetfile.h"
#include "presets/savemaindialog.h"
#include "tests/support/fakemidiplatform.h"
#include "tests/tst_mainwindow_fixture.h"
#include "ui_managemaindialog.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

namespace {
// Every slot with every key, labelled `label` + its number.
void writeFullConfigs(const QString &name, const QString &label)
{
    QFile::remove(name);
    QSettings settings(name, QSettings::IniFormat);
    using mainconfig::Encoding;
    for (int n = 1; n <= mainconfig::slotCount; ++n) {
        settings.beginGroup(mainconfig::groupName(n));
        settings.setValue(mainconfig::labelKey, label + QString::number(n));
        for (const mainconfig::KeyDescriptor &d : mainconfig::keyTable()) {
            QVariant value = (n + d.index + 7 * d.port) % 64 + 1;
            if (d.encoding == Encoding::Angle)
                value = -12.5 + d.index;
            else if (d.encoding == Encoding::Checked || d.encoding == Encoding::EnableBits)
                value = n % 2 == 0;
            else if (d.encoding == Encoding::CheckState)
                value = 2 * (n % 2);
            settings.setValue(d.key, value);
        }
        settings.endGroup();
    }
}

// The same file with other labels: the next read parses it again.
int generation = 0;
void rewriteFullConfigs()
{
    writeFullConfigs(mainconfig::fileName, QStringLiteral("Stage %1 ").arg(++generation % 2));
}
} // namespace

int main(int argc, char **argv)
{
    // bench/startup.py gets its configuration file from here.
    if (argc == 3 && QByteArray(argv[1]) == "--write-configs") {
        QCoreApplication app(argc, argv);
        writeFullConfigs(QString::fromLocal8Bit(argv[2]), QStringLiteral("Stage "));
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? QByteArray(argv[1]).toInt() : 5;
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    FakeMidiPlatform platform;
    MidiPlatform::install(&platform);
    fixture::writeSession(fixture::returningUser());

    std::unique_ptr<MainWindow> w;
    const auto dropWindow = [&] {
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const auto newWindow = [&] { w = std::make_unique<MainWindow>(); };

    rewriteFullConfigs();
    QTextStream(stdout) << "full file: " << QFileInfo(mainconfig::fileName).size() << " bytes\n";
    report("parse of the full file (PresetFile)", median(runs, [] {
               PresetFile file(mainconfig::fileName);
           }));
    report("window construction, no configuration file", median(runs, newWindow, [&] {
               dropWindow();
               QFile::remove(mainconfig::fileName);
           }));
    report("window construction, full file", median(runs, newWindow, [&] {
               dropWindow();
               rewriteFullConfigs();
           }));
    report("list refresh, file changed (updatePresetsMain)", median(runs, [&] {
               w->updatePresetsMain();
           }, rewriteFullConfigs));
    report("list refresh, file unchanged", median(runs, [&] { w->updatePresetsMain(); }));
    report("Save dialog opened, file unchanged", median(runs, [&] {
               SaveMainDialog dialog(3, w.get());
           }));
    report("save into slot 3 (savePresetMain)", median(runs, [&] {
               w->savePresetMain(3, QStringLiteral("three"), true, true, true, true, true);
           }));
    report("slot manager: rename slot 5", median(runs, [&] {
               ManageMainDialog dialog(5, w.get());
               dialog.ui->renameLineEdit->setText(QStringLiteral("five %1").arg(++generation));
               dialog.ui->renamePushButton->click();
           }));

    // Labels as long as the bound allows, shown in the window's list.
    dropWindow();
    {
        QFile::remove(mainconfig::fileName);
        QSettings settings(mainconfig::fileName, QSettings::IniFormat);
        const QString label(int(PresetFile::sizeBound / mainconfig::slotCount) - 64, QLatin1Char('x'));
        for (int n = 1; n <= mainconfig::slotCount; ++n)
            settings.setValue(mainconfig::groupName(n) + QStringLiteral("/NameConfig"), label);
    }
    QTextStream(stdout) << "file of long labels: " << QFileInfo(mainconfig::fileName).size() << " bytes\n";
    report("window construction and showing, long labels", median(1, [&] {
               newWindow();
               w->show();
               QCoreApplication::processEvents();
               w->repaint();
           }));
    // As the read-out shows the list once the unit answered.
    report("  list shown, long labels", median(1, [&] {
               w->ui->presetsGroup->show();
               QCoreApplication::processEvents();
               w->repaint();
           }));
    dropWindow();
    MidiPlatform::install(nullptr);
    return 0;
}
