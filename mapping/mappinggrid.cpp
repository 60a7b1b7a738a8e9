// The mapping page's six grids: a label, three boxes and a Learn button per
// row; the match values taken from the boxes, and learning.
#include "mainwindow/mainwindow.h"
#include "mapping/mappingtable.h"
#include "mapping/mapspinbox.h"
#include "ui_mainwindow.h"

#include "app/globals.h"
#include "app/messages.h"
#include "app/utils.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpacerItem>

namespace {
const QString newLabelStyle = QStringLiteral("QLabel {background-color:transparent;}");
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
// Every row sits at its own index in its grid; the spacer goes below them all.
constexpr int spacerRow = MainWindow::mappingRowCount;

// A style sheet set anew repolishes the widget even when it is the same.
void setStyleSheetOnChange(QWidget *widget, const QString &styleSheet)
{
    if (widget->styleSheet() != styleSheet)
        widget->setStyleSheet(styleSheet);
}
} // namespace

void MainWindow::buildMappingTable(bool loadSession)
{
    QScopedValueRollback<bool> building(mappingBuildRunning, true);
    // The new buttons all read "Learn": a row left learning would silently
    // take the next controller message into the mapping just built.
    mappingLearnRow = -1;

    // The grids' contents stay hidden while rows are added, so that a shown
    // page lays out and polishes the new widgets once, not once per widget.
    QWidget *containers[mappingGridCount] = {};
    bool wasHidden[mappingGridCount] = {};
    for (int g = 0; g < mappingGridCount; ++g) {
        mappingGrids[g] = findChild<QGridLayout *>(QLatin1String(mappingGridNames[g]));
        containers[g] = mappingGrids[g]->parentWidget();
        wasHidden[g] = containers[g]->isHidden();
        containers[g]->hide();
        // Hidden now, the old widgets leave no area to repaint when the event
        // loop deletes them on the shown page.
        for (int i = 0; i < mappingGrids[g]->count(); ++i) {
            if (QWidget *old = mappingGrids[g]->itemAt(i)->widget())
                old->hide();
        }
        clearLayout(mappingGrids[g], true);
        QCoreApplication::processEvents();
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
    }

    for (int r = 0; r < mappingRowCount; ++r) {
        QGridLayout *grid = mappingRowLayouts[r];
        QWidget *container = grid->parentWidget();
        const bool valueRow = mappingValueRows[r];

        auto *label = new QLabel(mappingRows[r].label, container);
        label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        label->setStyleSheet(newLabelStyle);
        mappingLabels[r] = label;
        grid->addWidget(label, r, 0);

        mappingSpins[r][0] = new MapSpinBox(0, 255, 0, valueRow, container);
        mappingSpins[r][1] = new MapSpinBox(-1, 127, 1, valueRow, container);
        mappingSpins[r][2] = new MapSpinBox(-1, 127, 2, valueRow, container);
        for (int c = 0; c < 3; ++c) {
            grid->addWidget(mappingSpins[r][c], r, c + 1);
            connect(mappingSpins[r][c], &QAbstractSpinBox::editingFinished, this,
                    [this, r] { updateMappingRow(r); });
        }

        auto *button = new QPushButton(tr("Learn"), container);
        button->setStyleSheet(newButtonStyle);
        button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        mappingLearnButtons[r] = button;
        grid->addWidget(button, r, 4);
        connect(button, &QPushButton::clicked, this, [this, r] { toggleMappingLearn(r); });
    }

    for (int g = 0; g < mappingGridCount; ++g) {
        QGridLayout *grid = mappingGrids[g];
        grid->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Expanding),
                      spacerRow, 0, 1, 1);
        for (int c = 0; c < 5; ++c)
            grid->setColumnStretch(c, columnStretches[c]);
    }

    if (loadSession)
        loadMappingFromSession(-1);
    updateMappingRow(-1);

    for (int g = 0; g < mappingGridCount; ++g)
        containers[g]->setHidden(wasHidden[g]);

    // External messages that arrived during the build are handled after it.
    if (!extInQueue.isEmpty())
        QMetaObject::invokeMethod(this, &MainWindow::handleWaitingExtIn, Qt::QueuedConnection);
}

void MainWindow::updateMappingRow(int row)
{
    if (row < 0) {
        for (int r = 0; r < mappingRowCount; ++r)
            updateMappingRow(r);
        return;
    }
    for (int c = 0; c < 3; ++c)
        mappingValues[row][c] = mappingSpins[row][c]->value();
    setStyleSheetOnChange(mappingLabels[row], mappingValues[row][0] > 0 ? assignedLabelStyle
                                                                        : unassignedLabelStyle);
}

void MainWindow::toggleMappingLearn(int row)
{
    if (row == mappingLearnRow) {
        mappingLearnButtons[row]->setText(tr("Learn"));
        setStyleSheetOnChange(mappingLearnButtons[row], idleButtonStyle);
        mappingLearnRow = -1;
        return;
    }
    if (ui->extMidiInComboBox->currentIndex() == 0)
        showMessage(this, tr("External MIDI In port (mapping) is not selected"), 600,
                    QStringLiteral("xxx"), true);
    mappingLearnButtons[row]->setText(tr("Learning..."));
    setStyleSheetOnChange(mappingLearnButtons[row], learningButtonStyle);
    mappingLearnRow = row;
    for (int r = 0; r < mappingRowCount; ++r) {
        if (r == row)
            continue;
        mappingLearnButtons[r]->setText(tr("Learn"));
        setStyleSheetOnChange(mappingLearnButtons[r], idleButtonStyle);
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
