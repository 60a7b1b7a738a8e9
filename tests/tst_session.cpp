// The session file over real files: one keeper that reads it once per change
// of its bytes and writes it whole; a damaged session keeps what it can, and
// is copied aside once per damage; a session that cannot be copied aside, or
// read at all, stays as it is; a private copy that cannot be made is no
// damage; the language stays the user's, and a choice that cannot be kept is
// told; the private copies of files elsewhere go where they can, never
// through a link, and a folder of them removed during the run is made again;
// the close writes the file once.

#include "tests/tst_mainwindow_fixture.h"
#include "ui_mainwindow.h"

#include "app/messages.h"
#include "mainwindow/applicationloop.h"
#include "mapping/mappingstore.h"
#include "presets/sessionfile.h"
#include "tests/support/fakemidiplatform.h"
#include "tests/support/filechecks.h"
#include "tests/support/modalwatcher.h"
#include "update/websettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QtTest>

#include <memory>
#include <vector>

#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <unistd.h>
#endif

using namespace fixture;

namespace {
const QString keptName = QStringLiteral(".ztsession.unreadable");
const QString globalGroup = QStringLiteral("Global Settings");

// A returning user's session: the language, ports, web addresses and a
// learned mapping row.
const QByteArray goodSession("[General]\nlang=fr\n\n"
                             "[Last_Version]\nVersion=354\n\n"
                             "[Global%20Settings]\nHeight=560\nWidth=700\n"
                             "Ext%20MIDI%20In=Keys In\n"
                             "WebBaseAddress=http://127.0.0.1:9\n"
                             "FirmwarePageAddress=http://127.0.0.1:9/firmware\n"
                             "ContactAddress=help@zt4q.test\n\n"
                             "[Start%20ZT4Q]\nChannel=144\nData1=60\nData2=0\n");

void writeBytes(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray digest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray utf16Of(const QByteArray &text)
{
    QByteArray utf16("\xff\xfe", 2);
    for (char ch : text)
        utf16.append(ch).append('\0');
    return utf16;
}

// `text` with `line` inserted before its line `before` (from 1).
QByteArray withLine(const QByteArray &text, const QByteArray &line, int before)
{
    QList<QByteArray> lines = text.split('\n');
    lines.insert(before - 1, line);
    return lines.join('\n');
}

QList<ModalWatcher::Seen> sessionMessages(const ModalWatcher &watcher)
{
    QList<ModalWatcher::Seen> found;
    for (const ModalWatcher::Seen &s : watcher.seen()) {
        if (s.text.endsWith(QLatin1String("\n\nWarning code: 603")))
            found << s;
    }
    return found;
}

QString shown(const QString &name)
{
    return QDir::toNativeSeparators(QDir::current().absoluteFilePath(name));
}

// Warning 603 of a write of `name` that the system refuses, with its reason
// as a write of a saved file is told it.
QString cannotWrite(const QString &name)
{
    QSaveFile probe(name);
    const QString reason = probe.open(QIODevice::WriteOnly) ? QString() : probe.errorString();
    return QStringLiteral("Cannot write ") + shown(name) + QStringLiteral(" (") + reason
        + QStringLiteral(")\nThe change is not saved.\n\nWarning code: 603");
}

QStringList runFolders()
{
    return QDir(QStringLiteral(".zt4qcopies"))
        .entryList({QStringLiteral("run-*")}, QDir::Dirs | QDir::NoSymLinks);
}

// Every entry below `folder` with its digest (files) and modification time,
// the folder's own time among them.
QStringList snapshot(const QString &folder)
{
    QStringList entries{QFileInfo(folder).lastModified().toString(Qt::ISODateWithMs)};
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        entries << info.filePath() + QLatin1Char(' ') + sha256Of(info.filePath()) + QLatin1Char(' ')
                + info.lastModified().toString(Qt::ISODateWithMs);
    }
    entries.sort();
    return entries;
}

// The lock of a run that was killed: written as that of a process that has
// ended.
QByteArray staleRunLock()
{
    QProcess ended;
    ended.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    if (!ended.waitForStarted(30000))
        return QByteArray();
    const qint64 pid = ended.processId();
    ended.kill();
    ended.waitForFinished(30000);
    return QByteArray::number(pid) + "\nsleep\n" + QSysInfo::machineHostName().toUtf8() + "\n";
}

bool mappingSaveRefused(const ModalWatcher &watcher)
{
    for (const ModalWatcher::Seen &s : watcher.seen()) {
        if (s.text.endsWith(QLatin1String("Warning code: 601")))
            return true;
    }
    return false;
}

// The writes of the session file in the current folder, in their order, as
// the system reports them: "replaced" for a file renamed onto it (one step
// from the old bytes to the new), "written" for bytes written into it.
class SessionWrites
{
public:
    SessionWrites()
    {
#ifdef Q_OS_LINUX
        watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (watch >= 0
            && inotify_add_watch(watch, ".", IN_MOVED_TO | IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE)
                < 0) {
            ::close(watch);
            watch = -1;
        }
#endif
    }
    ~SessionWrites()
    {
#ifdef Q_OS_LINUX
        if (watch >= 0)
            ::close(watch);
#endif
    }
    SessionWrites(const SessionWrites &) = delete;
    SessionWrites &operator=(const SessionWrites &) = delete;

    bool watching() const { return watch >= 0; }
    // The writes since the last call.
    QStringList take()
    {
        QStringList seen;
#ifdef Q_OS_LINUX
        alignas(inotify_event) char buffer[8192];
        ssize_t size;
        while ((size = ::read(watch, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < size;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (event->len > 0 && QString::fromLocal8Bit(event->name) == sessionFile)
                    seen << (event->mask & IN_MOVED_TO ? QStringLiteral("replaced")
                                                       : QStringLiteral("written"));
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
#endif
        return seen;
    }

private:
    int watch = -1;
};

const QString nothingSaved = QStringLiteral(
    "No copy of the session file could be made: the file is left as it is, and nothing of "
    "this session will be saved.");
} // namespace

class TestSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void readAgainOnlyWhenChanged();
    void refusedWriteLeavesNoTrace_data();
    void refusedWriteLeavesNoTrace();
    void damagedSessionKeepsWhatItCan_data();
    void damagedSessionKeepsWhatItCan();
    void damagedSessionReplacedOnce_data();
    void damagedSessionReplacedOnce();
    void noCopyLeavesFileUnchanged_data();
    void noCopyLeavesFileUnchanged();
    void unreadableSessionIsLeftAlone();
    void refusalHoldsForTheRun_data();
    void refusalHoldsForTheRun();
    void laterCopiesKeepEarlierOnes();
    void noPrivateCopyIsNoDamage();
    void tempFolderIsNotUsed();
    void oneCopyPerDamage_data();
    void oneCopyPerDamage();
    void languageChoiceNotKept();
    void copiesWhereverTheFileLives_data();
    void copiesWhereverTheFileLives();
    void runFolderRemovedMidRun();
    void closeWritesOnce_data();
    void closeWritesOnce();

private:
    std::unique_ptr<MainWindow> start();
    void closeWindow(std::unique_ptr<MainWindow> &window);
    void saveMapping(MainWindow *window, const QString &fileName);
    // Unwritable until the test's end, also when it fails.
    bool makeUnwritable(const QString &name);

    FakeMidiPlatform platform;
    std::unique_ptr<ModalWatcher> watcher;
    std::vector<std::unique_ptr<UnwritableFile>> guards;
    QString programFolder;
    QByteArray tempFolder;
};

void TestSession::initTestCase()
{
    MidiPlatform::install(&platform);
    programFolder = QDir::currentPath();
    tempFolder = qgetenv("TMPDIR");
}

void TestSession::init()
{
    QDir::setCurrent(programFolder);
    resetDeviceState();
    platform.clearPorts();
    watcher = std::make_unique<ModalWatcher>();
    SessionFile::instance().beginRun();
    for (const QString &name : QDir().entryList({QStringLiteral(".ztsession*")},
                                                QDir::Files | QDir::Dirs | QDir::Hidden)) {
        QFile::remove(name);
        QDir(name).removeRecursively();
    }
}

void TestSession::cleanup()
{
    watcher.reset();
    guards.clear();
    if (tempFolder.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tempFolder);
    QDir::setCurrent(programFolder);
}

bool TestSession::makeUnwritable(const QString &name)
{
    guards.push_back(std::make_unique<UnwritableFile>(name));
    return guards.back()->holds();
}

void TestSession::saveMapping(MainWindow *window, const QString &fileName)
{
    watcher->answerFile(fileName);
    window->saveMappingFile();
}

std::unique_ptr<MainWindow> TestSession::start()
{
    auto window = std::make_unique<MainWindow>();
    // The session warning and the look for the unit run once the window is up.
    QTest::qWait(50);
    return window;
}

void TestSession::closeWindow(std::unique_ptr<MainWindow> &window)
{
    QVERIFY(window->close());
    window.reset();
}

// Another program's change is seen at the next use, of the same size too;
// unchanged bytes are not parsed again.
void TestSession::readAgainOnlyWhenChanged()
{
    SessionFile &session = SessionFile::instance();
    writeBytes(sessionFile, "[Global%20Settings]\nZT%20In=AAA\n");
    QCOMPARE(session.value(globalGroup, "ZT In").toString(), QStringLiteral("AAA"));
    writeBytes(sessionFile, "[global%20settings]\nZT%20In=BBB\n");
    QCOMPARE(session.value(globalGroup, "ZT In").toString(), QStringLiteral("BBB"));
    QCOMPARE(session.spelling(globalGroup), QStringLiteral("global settings"));
    session.setValue(globalGroup, "ZT Out", "CCC");
    QCOMPARE(sessionValue("global settings/ZT Out").toString(), QStringLiteral("CCC"));
    QVERIFY(!QSettings(sessionFile, QSettings::IniFormat).childGroups().contains(globalGroup));
    QVERIFY(session.takeWarning().isEmpty());
}

void TestSession::refusedWriteLeavesNoTrace_data()
{
    // What refuses the write.
    QTest::addColumn<bool>("folder");
    QTest::newRow("the file") << false;
    QTest::newRow("the folder") << true;
}

// A refused write leaves the file as it was, is told once with the system's
// reason, and leaves nothing that the next write would take along.
void TestSession::refusedWriteLeavesNoTrace()
{
    QFETCH(bool, folder);
    SessionFile &session = SessionFile::instance();
    writeBytes(sessionFile, "[Global%20Settings]\nZT%20In=AAA\n");
    const QByteArray before = sha256Of(sessionFile);
    {
        const UnwritableFile guard(folder ? programFolder : sessionFile);
        if (!guard.holds())
            QSKIP("no way to make a file or folder unwritable here");
        session.setValue(globalGroup, "Refused", "1");
        session.setValue(QString(), "lang", "fr");
        QCOMPARE(sha256Of(sessionFile), before);
        const QList<ModalWatcher::Seen> told = sessionMessages(*watcher);
        QCOMPARE(told.size(), 1);
        QCOMPARE(told[0].text, cannotWrite(sessionFile));
        QVERIFY(!session.value(globalGroup, "Refused").isValid());
    }
    session.setValue(globalGroup, "ZT Out", "BBB");
    const QSettings file(sessionFile, QSettings::IniFormat);
    QCOMPARE(file.value("Global Settings/ZT Out").toString(), QStringLiteral("BBB"));
    QVERIFY(!file.contains("Global Settings/Refused"));
    QVERIFY(!file.contains("lang"));
}

void TestSession::damagedSessionKeepsWhatItCan_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("kept");   // what the damage spared is read
    const QString recoded = QStringLiteral(
        "The session file is not plain text (a byte-order mark or UTF-16): it is read whole "
        "and will be written afresh.");
    const QString lost = QStringLiteral("Lines of the session file that could not be read: %1 "
                                        "(the first: line %2). What they held is lost; the "
                                        "rest of the session is used.");
    QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf") + goodSession << recoded << true;
    QTest::newRow("UTF-16") << utf16Of(goodSession) << recoded << true;
    QTest::newRow("line without =")
        << withLine(goodSession, "stray words", 7) << lost.arg(1).arg(7) << true;
    QTest::newRow("NUL byte") << withLine(goodSession, QByteArray("Note9=1\0", 8), 10)
                              << lost.arg(1).arg(10) << true;
    QTest::newRow("two lines")
        << withLine(withLine(goodSession, "[Broken", 3), "junk", 20) << lost.arg(2).arg(3) << true;
    QTest::newRow("group header without its bracket")
        << QByteArray(goodSession).replace("[Global%20Settings]", "[Global%20Settings")
        << lost.arg(1).arg(7) << true;
    QTest::newRow("beyond the size bound")
        << goodSession + "[Filler]\nv=" + QByteArray(PresetFile::sizeBound, 'x') + '\n'
        << QStringLiteral("The session file is larger than 1024 KB and is not read: the "
                          "defaults are used.")
        << false;
}

void TestSession::damagedSessionKeepsWhatItCan()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, damage);
    QFETCH(bool, kept);
    // The build's addresses, as without a session.
    const QStringList builtIn = {webBaseAddress(), firmwarePageAddress(), contactAddress()};
    writeBytes(sessionFile, content);
    const QString systemLanguage = QLocale::system().name().section('_', 0, 0);

    QCOMPARE(sessionLanguage(), kept ? QStringLiteral("fr") : systemLanguage);
    auto w = start();
    QCOMPARE(sha256Of(keptName), digest(content));
    const QList<ModalWatcher::Seen> warnings = sessionMessages(*watcher);
    QCOMPARE(warnings.size(), 1);
    QCOMPARE(warnings[0].text, damage + QStringLiteral("\nThe session file as it was is kept as:\n")
                                   + shown(keptName) + QStringLiteral("\n\nWarning code: 603"));

    QCOMPARE(w->mappingValues[0][0], kept ? 144 : 0);
    // The menu marks the language the window is built in.
    const QString language = kept ? QStringLiteral("fr") : systemLanguage;
    QCOMPARE(w->ui->actionFrench->isChecked(), language == "fr");
    const QStringList stored = {"http://127.0.0.1:9", "http://127.0.0.1:9/firmware",
                                "help@zt4q.test"};
    QCOMPARE(QStringList({webBaseAddress(), firmwarePageAddress(), contactAddress()}),
             kept ? stored : builtIn);
    closeWindow(w);

    // Written afresh from what was read: clean, and the next start reads it.
    QCOMPARE(PresetFile(sessionFile).status(), QSettings::NoError);
    QCOMPARE(sha256Of(keptName), digest(content));
    QCOMPARE(sessionValue("Start ZT4Q/Channel").toInt(), kept ? 144 : 0);
    QCOMPARE(sessionValue("lang").toString(), kept ? QStringLiteral("fr") : QString());
    QCOMPARE(sessionValue("Global Settings/ContactAddress").toString(),
             kept ? QStringLiteral("help@zt4q.test") : QString());
    QCOMPARE(sessionValue("Global Settings/WebBaseAddress").toString(),
             kept ? QStringLiteral("http://127.0.0.1:9") : QString());
    QCOMPARE(sessionValue("Global Settings/Width").toInt(), kept ? 700 : 0);
    QCOMPARE(sessionValue("Last_Version/Version").toInt(), softwareVersion);
    watcher->clear();
    w = start();
    QVERIFY(sessionMessages(*watcher).isEmpty());
    QCOMPARE(sessionLanguage(), kept ? QStringLiteral("fr") : systemLanguage);
    closeWindow(w);
}

void TestSession::damagedSessionReplacedOnce_data()
{
    QTest::addColumn<QByteArray>("content");
    QByteArray random(64 * 1024, Qt::Uninitialized);
    QRandomGenerator(59).fillRange(reinterpret_cast<quint32 *>(random.data()),
                                   random.size() / sizeof(quint32));
    QTest::newRow("random bytes") << random;
    QTest::newRow("a group name not UTF-8")
        << QByteArray(goodSession).replace("[Global%20Settings]", "[Global\xe9Settings]");
    QTest::newRow("NUL in a key")
        << QByteArray(goodSession).replace("Height=", QByteArray("Hei\0ght=", 9));
    QTest::newRow("group header without its end")
        << QByteArray(goodSession).replace("[Last_Version]", "[Last_Version");
}

// Whatever a damaged session holds, its bytes are kept aside once, the user
// is told once, and a fresh session takes its place: it keeps the user's
// changes, and the next start finds nothing to tell.
void TestSession::damagedSessionReplacedOnce()
{
    QFETCH(QByteArray, content);
    writeBytes(sessionFile, content);
    auto w = start();
    QCOMPARE(sha256Of(keptName), digest(content));
    const QList<ModalWatcher::Seen> told = sessionMessages(*watcher);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].text.endsWith(QStringLiteral("\nThe session file as it was is kept as:\n")
                                   + shown(keptName) + QStringLiteral("\n\nWarning code: 603")),
             qPrintable(told[0].text));
    w->ui->nKeysSpinBox->setValue(37);
    closeWindow(w);
    QCOMPARE(sessionMessages(*watcher).size(), 1);
    QCOMPARE(PresetFile(sessionFile).status(), QSettings::NoError);
    QCOMPARE(sessionValue("Global Settings/NKeys").toInt(), 37);
    QCOMPARE(sessionValue("Last_Version/Version").toInt(), softwareVersion);

    watcher->clear();
    SessionFile::instance().beginRun();
    w = start();
    QCOMPARE(w->ui->nKeysSpinBox->value(), 37);
    w->ui->nKeysSpinBox->setValue(38);
    closeWindow(w);
    QVERIFY(sessionMessages(*watcher).isEmpty());
    QCOMPARE(sessionValue("Global Settings/NKeys").toInt(), 38);
    QCOMPARE(QDir().entryList({keptName + QLatin1Char('*')}, QDir::Files | QDir::Hidden),
             QStringList{keptName});
    QCOMPARE(sha256Of(keptName), digest(content));
}

void TestSession::noCopyLeavesFileUnchanged_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("rowKept");
    // The first start after an upgrade writes the version at once.
    QByteArray older = withLine(goodSession, "stray words", 7);
    older.replace("Version=354", "Version=353");
    QTest::newRow("UTF-16") << utf16Of(goodSession) << 144;
    QTest::newRow("line without =, older version") << older << 144;
}

// Without a copy aside the damaged file is never written in the run, by any
// path; the run uses what it could read.
void TestSession::noCopyLeavesFileUnchanged()
{
    QFETCH(QByteArray, content);
    QFETCH(int, rowKept);
    const QString folder = programFolder + QStringLiteral("/nocopy");
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/logs")));
    QVERIFY(QDir::setCurrent(folder));
    writeBytes(sessionFile, content);
    const QByteArray before = digest(content);
    const UnwritableFile guard(folder);
    if (!guard.holds())
        QSKIP("no way to make a folder unwritable here");
    platform.addInput(QStringLiteral("Keys In"));
    platform.addOutput(QStringLiteral("Keys Out"));

    auto w = start();
    const QList<ModalWatcher::Seen> warnings = sessionMessages(*watcher);
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings[0].text.endsWith(nothingSaved + QStringLiteral("\n\nWarning code: 603")),
             qPrintable(warnings[0].text));
    QCOMPARE(w->mappingValues[0][0], rowKept);
    QCOMPARE(w->ui->extMidiInComboBox->currentText(), QStringLiteral("Keys In"));
    QCOMPARE(sha256Of(sessionFile), before);

    // A connection, a port choice, the firmware folder, the language.
    w->refreshMidiPorts(false, QString(), QString(), "Keys In", "Keys Out", "Keys In", "Keys Out");
    QCOMPARE(w->ui->extMidiOutComboBox->currentText(), QStringLiteral("Keys Out"));
    w->ui->extMidiInComboBox->setCurrentIndex(0);
    w->ui->extMidiInComboBox->setCurrentIndex(1);
    SessionFile::instance().setValue("DFU_Settings", "LastPath", folder);
    w->ui->actionEnglish->trigger();
    QCOMPARE(sha256Of(sessionFile), before);
    closeWindow(w);
    QCOMPARE(sha256Of(sessionFile), before);
    QVERIFY(!QFileInfo::exists(keptName));
    // Nothing more than the one warning, and the language choice that cannot
    // be kept: no write was tried.
    const QList<ModalWatcher::Seen> told = sessionMessages(*watcher);
    QCOMPARE(told.size(), 2);
    QCOMPARE(told[1].text, shown(sessionFile)
                               + QStringLiteral("\nThe file is left as it is, and nothing of "
                                                "this session will be saved.\n\n"
                                                "Warning code: 603"));
    for (const ModalWatcher::Seen &seen : watcher->seen())
        QVERIFY(seen.title != QLatin1String("Restart to apply changes"));
}

// A session whose bytes cannot be read is neither copied, removed nor
// written.
void TestSession::unreadableSessionIsLeftAlone()
{
    QVERIFY(QDir().mkdir(sessionFile));
    writeBytes(sessionFile + QStringLiteral("/inside"), "kept");
    auto w = start();
    const QList<ModalWatcher::Seen> warnings = sessionMessages(*watcher);
    QCOMPARE(warnings.size(), 1);
    QCOMPARE(warnings[0].text,
             QStringLiteral("The session file cannot be read: the defaults are used.\nThe file is "
                            "left as it is, and nothing of this session will be saved.\n\n"
                            "Warning code: 603"));
    closeWindow(w);
    QVERIFY(QFileInfo(sessionFile).isDir());
    QCOMPARE(sha256Of(sessionFile + QStringLiteral("/inside")), digest("kept"));
    QVERIFY(!QFileInfo::exists(keptName));
}

void TestSession::refusalHoldsForTheRun_data()
{
    QTest::addColumn<bool>("damaged");
    QTest::newRow("a folder, then a good file") << false;
    QTest::newRow("damaged without a copy, then a good file") << true;
}

// A session that could not be read, or not be copied aside, at start is not
// written in that run, also once a good file stands in its place.
void TestSession::refusalHoldsForTheRun()
{
    QFETCH(bool, damaged);
    const QString folder = programFolder + QStringLiteral("/refused");
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/logs")));
    QVERIFY(QDir::setCurrent(folder));
    std::unique_ptr<UnwritableFile> guard;
    if (damaged) {
        writeBytes(sessionFile, utf16Of(goodSession));
        guard = std::make_unique<UnwritableFile>(folder);
        if (!guard->holds())
            QSKIP("no way to make a folder unwritable here");
    } else {
        QVERIFY(QDir().mkdir(sessionFile));
    }
    platform.addInput(QStringLiteral("Keys In"));
    platform.addOutput(QStringLiteral("Keys Out"));
    auto w = start();
    QCOMPARE(sessionMessages(*watcher).size(), 1);

    guard.reset();
    QDir(sessionFile).removeRecursively();
    writeBytes(sessionFile, goodSession);
    const QByteArray before = digest(goodSession);
    QCOMPARE(SessionFile::instance().value(globalGroup, "Width").toInt(), 700);
    w->refreshMidiPorts(false, QString(), QString(), "Keys In", "Keys Out", "Keys In", "Keys Out");
    SessionFile::instance().setValue("DFU_Settings", "LastPath", folder);
    QCOMPARE(sha256Of(sessionFile), before);
    closeWindow(w);
    QCOMPARE(sha256Of(sessionFile), before);
    QVERIFY(!SessionFile::instance().mayWrite());
}

// No copy replaces another: a later one gets the date and time.
void TestSession::laterCopiesKeepEarlierOnes()
{
    const QByteArray first = withLine(goodSession, "junk one", 3);
    const QByteArray second = QByteArray("\xef\xbb\xbf") + goodSession;
    for (const QByteArray &content : {first, second}) {
        writeBytes(sessionFile, content);
        auto w = start();
        closeWindow(w);
    }
    QCOMPARE(sha256Of(keptName), digest(first));
    const QStringList later = QDir().entryList({keptName + QStringLiteral(".*")},
                                               QDir::Files | QDir::Hidden);
    QCOMPARE(later.size(), 1);
    QCOMPARE(sha256Of(later[0]), digest(second));
    const QList<ModalWatcher::Seen> warnings = sessionMessages(*watcher);
    QCOMPARE(warnings.size(), 2);
    QVERIFY(warnings[1].text.contains(shown(later[0])));
}

// When the tool cannot make its own copy, a good session is read as it is,
// not taken for damaged, and the writes that cannot go through are told once.
void TestSession::noPrivateCopyIsNoDamage()
{
    // This run's folder of copies: its lock holds this process's id.
    QString ours;
    const QDir copies(QStringLiteral(".zt4qcopies"));
    for (const QString &run : copies.entryList({QStringLiteral("run-*")}, QDir::Dirs)) {
        QFile lock(copies.filePath(run + QStringLiteral("/run.lock")));
        if (lock.open(QIODevice::ReadOnly)
            && lock.readLine().trimmed() == QByteArray::number(QCoreApplication::applicationPid()))
            ours = copies.filePath(run);
    }
    QVERIFY(!ours.isEmpty());
    const UnwritableFile guard(ours);
    if (!guard.holds())
        QSKIP("no way to make a folder unwritable here");
    writeBytes(sessionFile, goodSession);
    auto w = start();
    QVERIFY(sessionMessages(*watcher).isEmpty());
    QCOMPARE(w->mappingValues[0][0], 144);
    QCOMPARE(sessionLanguage(), QStringLiteral("fr"));
    closeWindow(w);
    QCOMPARE(sha256Of(sessionFile), digest(goodSession));
    QVERIFY(!QFileInfo::exists(keptName));
    const QList<ModalWatcher::Seen> told = sessionMessages(*watcher);
    QCOMPARE(told.size(), 1);
    QVERIFY(told[0].text.startsWith(QStringLiteral("Cannot write ")));
}

// A temporary folder that takes nothing changes nothing: the copies are
// kept beside the program.
void TestSession::tempFolderIsNotUsed()
{
    writeBytes(sessionFile, goodSession);
    auto w = start();
    closeWindow(w);
    const QByteArray written = sha256Of(sessionFile);
    const QString temp = programFolder + QStringLiteral("/fulltemp");
    QVERIFY(QDir().mkpath(temp));
    const UnwritableFile guard(temp);
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.toLocal8Bit());
    watcher->clear();
    w = start();
    closeWindow(w);
    qputenv("TMPDIR", oldTemp);
    QVERIFY(sessionMessages(*watcher).isEmpty());
    QCOMPARE(sha256Of(sessionFile), written);
    QVERIFY(QDir(temp).isEmpty());
}

void TestSession::oneCopyPerDamage_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("earlier"); // an earlier copy aside of other bytes
    const QByteArray damaged = withLine(goodSession, "stray words", 7);
    const QByteArray big =
        goodSession + "[Filler]\nv=" + QByteArray(PresetFile::sizeBound, 'x') + '\n';
    QTest::newRow("line without =") << damaged << QByteArray();
    QTest::newRow("beyond the size bound") << big << QByteArray();
    QTest::newRow("beside a copy of other bytes") << damaged << QByteArray("[A]\nk=1\njunk\n");
}

// A damaged session that cannot be written afresh is found damaged at every
// start: the copy aside that holds its bytes serves again, and is named.
void TestSession::oneCopyPerDamage()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, earlier);
    if (!earlier.isEmpty())
        writeBytes(keptName, earlier);
    writeBytes(sessionFile, content);
    if (!makeUnwritable(sessionFile))
        QSKIP("no way to make a file unwritable here");
    QString copy;
    for (int run = 0; run < 3; ++run) {
        SessionFile::instance().beginRun();
        watcher->clear();
        auto w = start();
        closeWindow(w);
        QStringList copies =
            QDir().entryList({keptName + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
        QCOMPARE(copies.size(), earlier.isEmpty() ? 1 : 2);
        if (!earlier.isEmpty()) {
            QCOMPARE(sha256Of(keptName), digest(earlier));
            copies.removeOne(keptName);
        }
        if (run == 0)
            copy = copies.value(0);
        QCOMPARE(copies.value(0), copy);
        QCOMPARE(sha256Of(copy), digest(content));
        // Beside the writes refused at the start and the close.
        const QString keptAs = QStringLiteral("\nThe session file as it was is kept as:\n")
            + shown(copy) + QStringLiteral("\n\nWarning code: 603");
        int named = 0;
        for (const ModalWatcher::Seen &seen : sessionMessages(*watcher))
            named += seen.text.endsWith(keptAs);
        QCOMPARE(named, 1);
    }
    QCOMPARE(sha256Of(sessionFile), digest(content));
}

// Where the session cannot keep a language, the choice is told, once per
// choice, and no restart is offered: the new window would come in the old
// language.
void TestSession::languageChoiceNotKept()
{
    const QByteArray english = QByteArray(goodSession).replace("lang=fr", "lang=en");
    writeBytes(sessionFile, english);
    if (!makeUnwritable(sessionFile))
        QSKIP("no way to make a file unwritable here");
    auto w = start();
    QCOMPARE(watcher->count(), 0);
    for (int choice = 0; choice < 2; ++choice) {
        watcher->clear();
        w->ui->actionFrench->trigger();
        QTest::qWait(20);
        QCOMPARE(watcher->count(), 1);
        QCOMPARE(watcher->last().text, cannotWrite(sessionFile));
        QVERIFY(!restartRequested);
        QCOMPARE(sessionLanguage(), QStringLiteral("en"));
    }
    QVERIFY(w->ui->actionEnglish->isChecked());
    closeWindow(w);
    QCOMPARE(sha256Of(sessionFile), digest(english));
}

void TestSession::copiesWhereverTheFileLives_data()
{
    // What keeps the program folder from holding the run's copies.
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("a read-only program folder") << QStringLiteral("read-only");
    QTest::newRow(".zt4qcopies a file") << QStringLiteral("file");
    QTest::newRow(".zt4qcopies a link to an outside folder") << QStringLiteral("link");
}

// A mapping file saved elsewhere goes through a private copy under the
// temporary folder when the program folder cannot take one; nothing is
// written or removed through a link named like the copies' folder. A file
// of the program folder is not copied outside it.
void TestSession::copiesWhereverTheFileLives()
{
    QFETCH(QString, obstacle);
    const QString program = programFolder + QStringLiteral("/program");
    const QString home = programFolder + QStringLiteral("/home");
    const QString temp = programFolder + QStringLiteral("/temp");
    const QString outside = programFolder + QStringLiteral("/outside");
    for (const QString &folder : {program, home, temp, outside}) {
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
    }
    QVERIFY(QDir().mkpath(program + QStringLiteral("/logs")));
    // This run's copies so far lie in the test's own program folder: once
    // gone, they are made anew in the current one.
    QVERIFY(QDir(programFolder + QStringLiteral("/.zt4qcopies")).removeRecursively());
    QVERIFY(QDir::setCurrent(program));
    writeBytes(sessionFile, goodSession);
    if (obstacle == QLatin1String("file"))
        writeBytes(QStringLiteral(".zt4qcopies"), "not a folder");
    if (obstacle == QLatin1String("link")) {
        // A file, and what a killed run left: a folder that a start removes.
        writeBytes(outside + QStringLiteral("/kept.txt"), "kept");
        QVERIFY(QDir().mkpath(outside + QStringLiteral("/run-ended/copy-1")));
        writeBytes(outside + QStringLiteral("/run-ended/copy-1/copy.ini"), "[A]\nk=1\n");
        const QByteArray lock = staleRunLock();
        QVERIFY(!lock.isEmpty());
        writeBytes(outside + QStringLiteral("/run-ended/run.lock"), lock);
        QVERIFY(QFile::link(outside, QStringLiteral(".zt4qcopies")));
    }
    if (obstacle == QLatin1String("read-only") && !makeUnwritable(program))
        QSKIP("no way to make a folder unwritable here");
    const QStringList outsideBefore = snapshot(outside);
    qputenv("TMPDIR", temp.toLocal8Bit());

    auto w = start();
    QCOMPARE(w->mappingValues[0][0], 144);
    const QString saved = home + QStringLiteral("/mine.ztmap");
    // A new file, then the same one replaced.
    saveMapping(w.get(), saved);
    QVERIFY(QFileInfo::exists(saved));
    const int row[3] = {0x91, 3, 4};
    w->setMappingRowValues(0, row);
    saveMapping(w.get(), saved);
    QVERIFY(!mappingSaveRefused(*watcher));
    StoredMapping stored;
    QVERIFY(readMappingRows(saved, &stored));
    QCOMPARE(stored.values[0][0], 0x91);
    closeWindow(w);

    // The copies went under the temporary folder, and left with their saves.
    QStringList left;
    QDirIterator it(temp, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        left << QFileInfo(it.next()).fileName();
    QCOMPARE(left, QStringList{QStringLiteral("run.lock")});
    QCOMPARE(snapshot(outside), outsideBefore);
    QCOMPARE(sha256Of(sessionFile), digest(goodSession));
}

// A user's clean-up of the copies' folder while the tool runs: the next save
// makes a new folder for the run's copies, and goes through, as do the
// session's writes.
void TestSession::runFolderRemovedMidRun()
{
    writeBytes(sessionFile, goodSession);
    auto w = start();
    saveMapping(w.get(), QDir::current().absoluteFilePath(QStringLiteral("first.ztmap")));
    const QStringList before = runFolders();
    QCOMPARE(before.size(), 1);
    QVERIFY(QDir(QStringLiteral(".zt4qcopies/") + before[0]).removeRecursively());

    saveMapping(w.get(), QDir::current().absoluteFilePath(QStringLiteral("second.ztmap")));
    QVERIFY(!mappingSaveRefused(*watcher));
    StoredMapping stored;
    QVERIFY(readMappingRows(QStringLiteral("second.ztmap"), &stored));
    QCOMPARE(stored.values[0][0], 144);
    const QStringList after = runFolders();
    QCOMPARE(after.size(), 1);
    QVERIFY(after != before);

    QVERIFY(QDir(QStringLiteral(".zt4qcopies/") + after[0]).removeRecursively());
    QVERIFY(SessionFile::instance().setValue("DFU_Settings", "LastPath", programFolder));
    closeWindow(w);
    QVERIFY(sessionMessages(*watcher).isEmpty());
    QCOMPARE(sessionValue("DFU_Settings/LastPath").toString(), programFolder);
    QCOMPARE(sessionValue("Start ZT4Q/Channel").toInt(), 144);
}

void TestSession::closeWritesOnce_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("returning user") << goodSession;
    QTest::newRow("damaged, written afresh") << withLine(goodSession, "stray words", 7);
}

// The close keeps the mapping and the window's settings in one replacement
// of the file: a close cut short at any moment leaves the old session or the
// new one, never the new mapping beside the old settings.
void TestSession::closeWritesOnce()
{
    QFETCH(QByteArray, content);
    SessionWrites writes;
    if (!writes.watching())
        QSKIP("no way to watch the writes of a file here");
    writeBytes(sessionFile, content);
    auto w = start();
    const int row[3] = {0x91, 3, 4};
    w->setMappingRowValues(0, row);
    w->ui->nKeysSpinBox->setValue(37);
    writes.take();
    QCOMPARE(sha256Of(sessionFile), digest(content));

    closeWindow(w);
    QCOMPARE(writes.take(), QStringList{QStringLiteral("replaced")});
    QCOMPARE(PresetFile(sessionFile).status(), QSettings::NoError);
    QCOMPARE(sessionValue("Start ZT4Q/Channel").toInt(), 0x91);
    QCOMPARE(sessionValue("Learn One/Data2").toInt(), -1);
    QCOMPARE(sessionValue("Global Settings/NKeys").toInt(), 37);
    QCOMPARE(sessionValue("MIDI Settings/LastMidiMode_Port1_Eff1").toInt(), 4);
    QCOMPARE(sessionValue("lang").toString(), QStringLiteral("fr"));
}

QTEST_MAIN(TestSession)
#include "tst_session.moc"
