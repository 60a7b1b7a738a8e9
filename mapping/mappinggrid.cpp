// The mapping page's six grids: a label, three boxes and a Learn button per
// row; the match values taken from the boxes, and learning.
#include "mainwindow/mainwindow.h"
#include "mapping/mappingtable.h"
#include "mapping/mapspinbox.h"
#include "ui_mainwindow.h"

#include "app/globals.h"
#include "app/messages.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpacerItem>

#include <algorithm>

namespace {
const QString assignedLabelStyle =
    QStringLiteral("QLabel {color:#FE0;background-color:transparent;}");
const QString unassignedLabelStyle =
    QStringLiteral("QLabel {color:#EEE;background-color:transparent;}");
const QString newButtonStyle = QStringLiteral("QPushButton {width:65px;}");
const QString idleButtonStyle =
    QStringLiteral("QPushButton {background-color:#106070;width:65px;} "
                   "QPushButton:hover {background-color:#104080;}");
const QString learningButtonStyle =
    QStringLiteral("QPushButton {background-color:#c22;width:65px;} "
                   "QPushButton:hover {background-color:#b11;}");

constexpr int columnStretches[5] = {6, 2, 2, 2, 3};
// How long one turn of the event loop may spend making rows' widgets.
constexpr int widgetTurnMs = 15;
// Every row sits at its own index in its grid; the spacer goes below them all.
constexpr int spacerRow = MainWindow::mappingRowCount;

const QString &labelStyle(int channel)
{
    return channel > 0 ? assignedLabelStyle : unassignedLabelStyle;
}

// A style sheet set anew repolishes the widget even when it is the same.
void setStyleSheetOnChange(QWidget *widget, const QString &styleSheet)
{
    if (widget->styleSheet() != styleSheet)
        widget->setStyleSheet(styleSheet);
}
} // namespace

// The rows' values: the defaults, then the session's when asked. Rows that
// already have widgets show the new values at once; the others get theirs
// from mappingValues when they are made.
void MainWindow::buildMappingTable(bool loadSession)
{
    QScopedValueRollback<bool> building(mappingBuildRunning, true);
    // The buttons all read "Learn" again: a row left learning would silently
    // take the next controller message into the mapping just built.
    mappingLearnRow = -1;
    mappingLearnStarted = false;

    if (!mappingGrids[0]) {
        for (int g = 0; g < mappingGridCount; ++g) {
            QGridLayout *grid =
                findChild<QGridLayout *>(QLatin1String(mappingGridNames[g]));
            mappingGrids[g] = grid;
            grid->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding,
                                          QSizePolicy::Expanding),
                          spacerRow, 0, 1, 1);
            for (int c = 0; c < 5; ++c)
                grid->setColumnStretch(c, columnStretches[c]);
        }
        ui->mappingTab->installEventFilter(this);
        mappingWidgetTimer.setInterval(0);
        connect(&mappingWidgetTimer, &QTimer::timeout, this, [this] {
            // A turn's share of the rows, so that the window keeps answering.
            QElapsedTimer turn;
            turn.start();
            int rows = mappingWidgetRows;
            while (rows < mappingRowCount && turn.elapsed() < widgetTurnMs)
                makeMappingWidgets(++rows);
        });
    }

    const QList<MappingRowDefinition> &definitions = mappingRowDefinitions();
    for (int r = 0; r < mappingRowCount; ++r) {
        const MappingRowDefinition &definition = definitions[r];
        mappingRows[r] = {definition.key(), definition.label()};
        mappingValueRows[r] = definition.valueRow;
        for (QGridLayout *grid : mappingGrids) {
            if (grid->objectName() == QLatin1String(definition.grid))
                mappingRowLayouts[r] = grid;
        }
        setMappingRowValues(r, {0, 0, definition.valueRow ? -1 : 0});
        if (mappingLearnButtons[r]) {
            mappingLearnButtons[r]->setText(tr("Learn"));
            setStyleSheetOnChange(mappingLearnButtons[r], newButtonStyle);
        }
    }

    if (loadSession)
        loadMappingFromSession(-1);
    updateMappingRow(-1);

    // External messages that arrived during the build are handled after it.
    if (!extInQueue.isEmpty() || !extInDelayedRows.isEmpty())
        QMetaObject::invokeMethod(this, &MainWindow::handleWaitingExtIn, Qt::QueuedConnection);
}

void MainWindow::makeMappingWidgets(int rowCount)
{
    rowCount = std::min(rowCount, int(mappingRowCount));
    if (mappingWidgetRows >= rowCount)
        return;
    // On a shown page the grids' contents stay hidden while rows are added,
    // so that the page lays out and polishes the new widgets once, not once
    // per widget.
    const bool pageShown = ui->mappingTab->isVisible();
    if (pageShown) {
        for (QGridLayout *grid : mappingGrids)
            grid->parentWidget()->hide();
    }

    // A Learn button holds either of its texts, so that it keeps its width
    // while its row learns; the width its sheet gives is too narrow for some
    // translations.
    const QFontMetrics buttonFont(ui->mappingTab->font());
    const int learnButtonWidth =
        std::max(buttonFont.horizontalAdvance(tr("Learn")),
                 buttonFont.horizontalAdvance(tr("Learning...")))
        + 2 * buttonFont.horizontalAdvance(QLatin1Char(' '));

    for (int r = mappingWidgetRows; r < rowCount; ++r) {
        QGridLayout *grid = mappingRowLayouts[r];
        QWidget *container = grid->parentWidget();
        const bool valueRow = mappingValueRows[r];

        auto *label = new QLabel(mappingRows[r].label, container);
        label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        label->setStyleSheet(labelStyle(mappingValues[r][0]));
        mappingLabels[r] = label;
        grid->addWidget(label, r, 0);

        for (int c = 0; c < 3; ++c) {
            auto *box = new MapSpinBox(c == 0 ? 0 : -1, c == 0 ? 255 : 127, c, valueRow, container);
            box->setValue(mappingValues[r][c]);
            mappingSpins[r][c] = box;
            grid->addWidget(box, r, c + 1);
            connect(box, &QAbstractSpinBox::editingFinished, this,
                    [this, r] { updateMappingRow(r); });
        }

        const bool learning = r == mappingLearnRow;
        auto *button = new QPushButton(learning ? tr("Learning...") : tr("Learn"), container);
        button->setStyleSheet(learning                ? learningButtonStyle
                              : mappingLearnStarted ? idleButtonStyle
                                                    : newButtonStyle);
        button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        button->setMinimumWidth(learnButtonWidth);
        mappingLearnButtons[r] = button;
        grid->addWidget(button, r, 4);
        connect(button, &QPushButton::clicked, this, [this, r] { toggleMappingLearn(r); });
    }
    mappingWidgetRows = rowCount;
    if (mappingWidgetRows == mappingRowCount)
        mappingWidgetTimer.stop();

    if (pageShown) {
        for (QGridLayout *grid : mappingGrids)
            grid->parentWidget()->show();
    }
}

// Moving the pages with the mode shows this one for a moment; the rows still
// missing are made only if it stays shown. Queued at normal priority, the
// check comes before the page's first paint.
void MainWindow::mappingPageShown()
{
    if (mappingWidgetRows == mappingRowCount)
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (ui->mappingTab->isVisible())
                makeMappingWidgets(mappingRowCount);
        },
        Qt::QueuedConnection);
}

void MainWindow::setMappingRowValues(int row, const int (&values)[3])
{
    for (int c = 0; c < 3; ++c) {
        mappingValues[row][c] = values[c];
        if (mappingSpins[row][c])
            mappingSpins[row][c]->setValue(values[c]);
    }
    if (mappingLabels[row])
        setStyleSheetOnChange(mappingLabels[row], labelStyle(values[0]));
}

// The values confirmed in a row's boxes become its match values.
void MainWindow::updateMappingRow(int row)
{
    if (row < 0) {
        for (int r = 0; r < mappingRowCount; ++r)
            updateMappingRow(r);
        return;
    }
    if (!mappingSpins[row][0])
        return;
    for (int c = 0; c < 3; ++c)
        mappingValues[row][c] = mappingSpins[row][c]->value();
    setStyleSheetOnChange(mappingLabels[row], labelStyle(mappingValues[row][0]));
}

void MainWindow::toggleMappingLearn(int row)
{
    // Rows whose widgets are not made yet take the state when they are.
    const auto showButton = [this](int r, bool learning) {
        if (QPushButton *button = mappingLearnButtons[r]) {
            button->setText(learning ? tr("Learning...") : tr("Learn"));
            setStyleSheetOnChange(button, learning ? learningButtonStyle : idleButtonStyle);
        }
    };
    if (row == mappingLearnRow) {
        showButton(row, false);
        mappingLearnRow = -1;
        return;
    }
    if (ui->extMidiInComboBox->currentIndex() == 0)
        showMessage(this, tr("External MIDI In port (mapping) is not selected"), 600,
                    QStringLiteral("xxx"), true);
    showButton(row, true);
    mappingLearnRow = row;
    mappingLearnStarted = true;
    for (int r = 0; r < mappingRowCount; ++r) {
        if (r != row)
            showButton(r, false);
    }
}

void MainWindow::MapSpinUpdate(int mapSpinId)
{
    updateMappingRow(mapSpinId);
}

void MainWindow::MapButtonClicked(int indexButton)
{
    toggleMappingLearn(indexButton);
}

