#include "mainwindow/mainwindow.h"
#include "mainwindow/applicationloop.h"
#include "ui_mainwindow.h"

#include "app/globals.h"
#include "app/messages.h"
#include "app/nametables.h"

#include <QActionGroup>
#include <QApplication>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QHash>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QSysInfo>
#include <QToolBar>

#include <algorithm>

namespace {
const QString portSuffixes[MainWindow::portCount] = {
    QString(), QStringLiteral("_2"), QStringLiteral("_3")};

// The selectors of one port: [mode][column], without the port's suffix.
const char *const midiModeComboNames[3][3] = {
    {"ChanNoteComboBox", "NoteNoteComboBox", "VelNoteComboBox"},
    {"ChanCC1ComboBox", "ControlCC1ComboBox", "ValCC1ComboBox"},
    {"ChanCC2ComboBox", "ControlCC2ComboBox", "ValCC2ComboBox"},
};

// Sections of a port page among the tracked widgets, without the suffix; the
// three effect boxes follow, numbered by port.
const char *const portSectionNames[] = {
    "assignGroup",     "notesSetWidget",  "enableGroup",     "midiAllWidget",
    "notesMidiWidget", "CC1MidiWidget",   "CC2MidiWidget",   "notesParamGroup",
    "keyboardSetWidget", "notesScrollArea",
};

const char *const toneShiftButtonNames[4] = {
    "plusHtButton", "minusHtButton", "plusToneButton", "minusToneButton"};

// The form's named objects, found in one walk through the window's children:
// a search per name walks them all each time.
class FormIndex
{
public:
    explicit FormIndex(const QObject *window)
    {
        const QList<QObject *> children = window->findChildren<QObject *>();
        for (QObject *child : children) {
            const QString name = child->objectName();
            if (!name.isEmpty() && !byName.contains(name))
                byName.insert(name, child);
        }
    }

    template <typename T>
    T *find(const QString &name) const
    {
        T *child = qobject_cast<T *>(byName.value(name));
        if (!child)
            qWarning() << "Form object missing:" << name;
        return child;
    }

private:
    QHash<QString, QObject *> byName;
};

// Room for the tool bar's extension button, which reaches the actions that a
// narrow bar has no room for; the style's own is too narrow to see or to hit.
class ToolBarStyle : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        if (metric == PM_ToolBarExtensionExtent)
            return 24;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// Whether a line may break at the space at `space`: not beside a dash,
// which would stand alone at a line's edge.
bool breakableSpace(const QString &label, qsizetype space)
{
    const auto dash = [&label](qsizetype i) {
        return i >= 0 && i < label.size() && label.at(i).category() == QChar::Punctuation_Dash;
    };
    return !dash(space - 1) && !dash(space + 1);
}

// A label wider than the bar's icons goes on two lines, broken at the space
// that leaves the wider line narrowest, and every button grows by a line to
// hold them: the whole bar then fits the form's width in either language,
// and Stop is no wider than Start and Pause.
void labelsOnTwoLines(QToolBar *bar)
{
    const QFontMetrics metrics(bar->font());
    // A tool button leaves a space's width on each side of its label.
    const int room = bar->iconSize().width() - 2 * metrics.horizontalAdvance(QLatin1Char(' '));
    bool wrapped = false;
    for (QAction *action : bar->actions()) {
        QString label = action->iconText();
        if (action->isSeparator() || metrics.horizontalAdvance(label) <= room)
            continue;
        qsizetype best = -1;
        int narrowest = 0;
        for (qsizetype space = label.indexOf(QLatin1Char(' ')); space >= 0;
             space = label.indexOf(QLatin1Char(' '), space + 1)) {
            if (!breakableSpace(label, space))
                continue;
            const int wider = std::max(metrics.horizontalAdvance(label.left(space)),
                                       metrics.horizontalAdvance(label.mid(space + 1)));
            if (best < 0 || wider < narrowest) {
                best = space;
                narrowest = wider;
            }
        }
        if (best < 0)
            continue;
        label[best] = QLatin1Char('\n');
        action->setIconText(label);
        wrapped = true;
    }
    if (!wrapped)
        return;
    for (QAction *action : bar->actions()) {
        if (QWidget *button = bar->widgetForAction(action); button && !action->isSeparator())
            button->setMinimumHeight(button->sizeHint().height() + metrics.lineSpacing());
    }
}

// Actions that take turns at one place of the tool bar: their buttons share
// the widest one's width, so that the bar keeps its layout as they change.
void shareOnePlace(QToolBar *bar, const QList<QAction *> &actions)
{
    int width = 0;
    for (QAction *action : actions)
        width = std::max(width, bar->widgetForAction(action)->sizeHint().width());
    for (QAction *action : actions)
        bar->widgetForAction(action)->setMinimumWidth(width);
}

// The language menu marks the language the window is built in; choosing the
// other one takes effect only with a new window, so the mark stays.
void markWindowLanguage(QMainWindow *window, QAction *english, QAction *french)
{
    auto *languages = new QActionGroup(window);
    for (QAction *action : {english, french}) {
        action->setCheckable(true);
        languages->addAction(action);
    }
    QAction *current = sessionLanguage() == QLatin1String("fr") ? french : english;
    current->setChecked(true);
    QObject::connect(languages, &QActionGroup::triggered, window,
                     [current] { current->setChecked(true); });
}

// A size stored on a larger screen, or the form's own, is cut to the free
// area of the screen the window opens on, and the window centred there.
void fitIntoScreen(QMainWindow *window)
{
    const QScreen *screen = window->screen();
    if (!screen || window->isMaximized())
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = window->size().boundedTo(area.size());
    if (size == window->size())
        return;
    window->resize(size);
    window->move(area.x() + (area.width() - size.width()) / 2,
                 area.y() + (area.height() - size.height()) / 2);
}
} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), ui(new Ui_MainWindow)
{
    ui->setupUi(this);
    // Only present on Windows; elsewhere the platform's default style stays.
    QApplication::setStyle(QStringLiteral("windowsvista"));
    auto *toolBarStyle = new ToolBarStyle;
    toolBarStyle->setParent(this);
    ui->toolBar->setStyle(toolBarStyle);
    labelsOnTwoLines(ui->toolBar);
    // A calibration shows Stop in place of Start or Pause.
    shareOnePlace(ui->toolBar, {ui->actionStart, ui->actionPause, ui->actionStopCal});
    logLine(QStringLiteral("\n===================== Starting... ") + QSysInfo::kernelType()
            + QLatin1Char(' ') + QSysInfo::kernelVersion());

    // A wheel turn reaches these only once they have the focus.
    QList<QWidget *> wheelGuarded;
    for (QWidget *w : findChildren<QSpinBox *>())
        wheelGuarded << w;
    for (QWidget *w : findChildren<QDoubleSpinBox *>())
        wheelGuarded << w;
    for (QWidget *w : findChildren<QSlider *>())
        wheelGuarded << w;
    for (QWidget *w : findChildren<QComboBox *>())
        wheelGuarded << w;
    for (QWidget *w : std::as_const(wheelGuarded)) {
        w->setFocusPolicy(Qt::StrongFocus);
        w->installEventFilter(this);
    }

    {
        QScopedValueRollback<bool> guard(updatingUi, true);
        for (QComboBox *combo : {ui->startKeyComboBox, ui->startKeyComboBox_2,
                                 ui->startKeyComboBox_3}) {
            for (int note = 0; note < 128; ++note)
                combo->addItem(noteName(note));
        }
        QCoreApplication::processEvents();
    }

    mappingLearnRow = -1;
    ui->statusBar->addPermanentWidget(ui->statusLabel, 0);
    markWindowLanguage(this, ui->actionEnglish, ui->actionFrench);
    buildRunLock();
    followEdits();
    for (int i = 0; i < 3; ++i)
        tabTitles[i] = ui->tabWidget->tabText(i);

    collectWidgetTables();
    // Read ahead of the session restore, so that the first disconnected
    // state already shows the service widgets that the switch asks for.
    readTestSwitch();
    qDebug() << "Reset Ports";
    setDisconnectedState();
    connectWidgetTables();

    qDebug() << "Initialize Main Conf";
    initMainConfigKeys();
    qDebug() << "Initialize Mapping";
    buildMappingTable(true);

    qDebug() << "Restore Settings and keyboard properties";
    restoreSession();
    fitIntoScreen(this);

    retryTimer.setInterval(1500);
    retryTimer.setSingleShot(true);
    connect(&retryTimer, &QTimer::timeout, this, [this] { retryConnection(0); });

    sendingEnabled = true;
    logLine(QStringLiteral("Init OK"));
    // What the reads of the session found, queued after the constructor's own
    // event processing: it shows once the window is up, ahead of the look for
    // the unit.
    QTimer::singleShot(0, this, &MainWindow::warnUnreadableSession);
    QTimer::singleShot(0, this, &MainWindow::firstLoad);
    // The mapping rows' widgets are made while the window is up.
    QTimer::singleShot(0, this, [this] {
        if (!windowClosing)
            mappingWidgetTimer.start();
    });
}

MainWindow::~MainWindow()
{
    delete ui;
}

// Fills the tables of form widgets that the window reaches by port and beam.
// Only the tracked widgets are needed before the disconnected state is set.
void MainWindow::collectWidgetTables()
{
    const FormIndex form(this);
    int t = 0;
    for (const char *name : {"zt4qPortsGroup", "presetsGroup", "anglesParamGroup",
                             "anglesWidget", "globalMidiAngleWidget", "midiTabWidget"})
        trackedWidgets[t++] = form.find<QWidget>(QLatin1String(name));
    for (int p = 0; p < portCount; ++p) {
        if (p == 1) {
            for (const char *name :
                 {"mainSettingsWidget", "detectionGroup", "posXGroup", "heightGroup"})
                trackedWidgets[t++] = form.find<QWidget>(QLatin1String(name));
        }
        for (const char *name : portSectionNames)
            trackedWidgets[t++] = form.find<QWidget>(QLatin1String(name) + portSuffixes[p]);
        for (int e = 0; e < 3; ++e)
            trackedWidgets[t++] =
                form.find<QWidget>(QStringLiteral("effect%1%2GroupBox").arg(e).arg(p + 1));
    }
    Q_ASSERT(t == trackedWidgetCount);

    for (int j = 0; j < beamCount; ++j) {
        angleLearnButtons[j] = form.find<QPushButton>(QStringLiteral("learn_%1").arg(j + 1));
        angleSpinBoxes[j] =
            form.find<QDoubleSpinBox>(QStringLiteral("angleDoubleSpinBox_%1").arg(j + 1));
    }
    for (int p = 0; p < portCount; ++p) {
        const QString &sfx = portSuffixes[p];
        assignAllButtons[p] = form.find<QPushButton>(QStringLiteral("assignAllButton") + sfx);
        for (int k = 0; k < 4; ++k)
            toneShiftButtons[p][k] =
                form.find<QPushButton>(QLatin1String(toneShiftButtonNames[k]) + sfx);
        for (int k = 0; k < 3; ++k)
            userNotesButtons[p][k] =
                form.find<QPushButton>(QStringLiteral("user%1Button").arg(k + 1) + sfx);
        saveNotesPresetButtons[p] =
            form.find<QPushButton>(QStringLiteral("saveNotesPresetButton") + sfx);
        manageNotesPresetButtons[p] =
            form.find<QPushButton>(QStringLiteral("mngNotesPresetButton") + sfx);
        notesPresetCombos[p] = form.find<QComboBox>(QStringLiteral("notesPresetCombo") + sfx);
        for (int m = 0; m < 3; ++m) {
            for (int k = 0; k < 3; ++k)
                midiModeCombos[p][m][k] =
                    form.find<QComboBox>(QLatin1String(midiModeComboNames[m][k]) + sfx);
        }
        for (int i = 0; i < beamCount; ++i) {
            beamAssignButtons[p][i] =
                form.find<QPushButton>(QStringLiteral("assign%1Button").arg(i + 1) + sfx);
            beamEnableButtons[p][i] =
                form.find<QPushButton>(QStringLiteral("enable%1Button").arg(i + 1) + sfx);
            noteCombos[p][i] =
                form.find<QComboBox>(QStringLiteral("X%1Z0_ComboBox").arg(i) + sfx);
            beamLabels[p][i] = form.find<QLabel>(QStringLiteral("X%1_Label").arg(i + 1) + sfx);
        }
    }
}

// Binds the port and beam of each widget to its common slot, and fills the
// lists that those slots use, in the order their fillers expect.
void MainWindow::connectWidgetTables()
{
    qDebug() << "Set Angle Learn";
    for (int j = 0; j < beamCount; ++j)
        connect(angleLearnButtons[j], &QPushButton::clicked, this, [this, j] { learnOneAngle(j); });
    qDebug() << "Set Angle SpinBox";
    for (int k = 0; k < beamCount; ++k)
        connect(angleSpinBoxes[k], &QDoubleSpinBox::editingFinished, this,
                [this, k] { multiAngleSpinBox_editing(k); });

    highlightAssignState();
    for (int p = 0; p < portCount; ++p) {
        connect(assignAllButtons[p], &QPushButton::clicked, this,
                [this, p] { assignAllButtonClicked(p); });
        for (int i = 0; i < beamCount; ++i)
            connect(beamAssignButtons[p][i], &QPushButton::clicked, this,
                    [this, p, i] { assignButtonClicked(p, i); });
        for (int k = 0; k < 4; ++k)
            connect(toneShiftButtons[p][k], &QPushButton::clicked, this,
                    [this, p, k] { toneShiftClicked(p, k); });
        for (int k = 0; k < 3; ++k)
            connect(userNotesButtons[p][k], &QPushButton::clicked, this,
                    [this, p, k] { notePresetClicked(p, k); });
        connect(saveNotesPresetButtons[p], &QPushButton::clicked, this,
                [this, p] { saveNotesDialogClicked(p); });
        connect(manageNotesPresetButtons[p], &QPushButton::clicked, this,
                [this, p] { manageNotesDialogClicked(p); });
        connect(notesPresetCombos[p], &QComboBox::currentIndexChanged, this,
                [this, p](int index) { notesPresetComboChanged(p, index); });
    }
    updateNotesPresetList();

    for (int p = 0; p < portCount; ++p) {
        for (int i = 0; i < beamCount; ++i)
            connect(beamEnableButtons[p][i], &QPushButton::clicked, this,
                    [this, p, i] { enableButtonClicked(p, i); });
    }

    qDebug() << "Set MIDI Selection Combos";
    qDebug() << "Midi Selection Combo";
    fillMidiSelectionCombos();
    for (int p = 0; p < portCount; ++p) {
        for (int m = 0; m < 3; ++m) {
            for (int k = 0; k < 3; ++k)
                connect(midiModeCombos[p][m][k], &QComboBox::currentIndexChanged, this,
                        [this, p, m, k](int index) { sendMidiModeValues(p, m, k, index); });
        }
    }
    qDebug() << "Notes Sel Combo";
    fillNoteCombos();
    for (int p = 0; p < portCount; ++p) {
        for (int i = 0; i < beamCount; ++i)
            connect(noteCombos[p][i], &QComboBox::currentIndexChanged, this,
                    [this, p, i](int index) { comboNoteSelected(p, i, index); });
    }
}
