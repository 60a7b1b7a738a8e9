#include "app/messages.h"
#include "app/unitwaits.h"
#include "app/globals.h"

#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMessageBox>
#include <QPair>
#include <QTextStream>
#include <QWidget>

namespace {
const char logFolder[] = "logs";

// A box raised without a parent of its own (the device protocol's) is shown
// over the tool's open main window, whose sheet gives every box its dark
// look. A closing window is passed over: what is raised without a parent
// then (the session that could not be saved) is still shown.
QWidget *boxParent(QWidget *parent)
{
    if (parent)
        return parent;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow *>(top) && !top->property(windowClosingProperty).toBool())
            return top;
    }
    return nullptr;
}

QString hexByte(unsigned char value)
{
    return QString::number(value, 16).toUpper();
}

// Opens this month's log for appending, creating the folder when it is missing.
bool openLog(QFile &file)
{
    if (!QDir(QString::fromLatin1(logFolder)).exists())
        QDir().mkpath(QString::fromLatin1(logFolder));
    file.setFileName(logFileName());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        qDebug() << "Can't open log file";
        return false;
    }
    return true;
}

// "yy/MM/dd" and "hh:mm:ss.zzz" of one moment.
QPair<QString, QString> stamp()
{
    const QDateTime now = QDateTime::currentDateTime();
    return {now.toString(QStringLiteral("yy/MM/dd")), now.toString(QStringLiteral("hh:mm:ss.zzz"))};
}
} // namespace

QString logFileName()
{
    return QStringLiteral("%1/%2_zt%3.log")
        .arg(QLatin1String(logFolder), QDate::currentDate().toString(QStringLiteral("yyMM")))
        .arg(softwareVersion);
}

void showMessage(QWidget *shownOn, const QString &message, int code, const QString &logText,
                 bool show)
{
    QWidget *const parent = boxParent(shownOn);
    if (show && parent && parent->window()->property(windowClosingProperty).toBool())
        show = false;
    if (show) {
        UnitWaits::instance().handOverUserInput();
        if (code <= 10000)
            QMessageBox::warning(parent, QStringLiteral("Warning"),
                                 message + QStringLiteral("\n\nWarning code: ")
                                     + QString::number(code));
        else
            QMessageBox::critical(parent, QObject::tr("Error"),
                                  message + QObject::tr("\n\nError code: ")
                                      + QString::number(code));
    }

    QFile file;
    if (!openLog(file))
        return;
    const auto [date, time] = stamp();
    const QString text = logText == QLatin1String("xxx") ? message : logText;
    QTextStream out(&file);
    out << date << ' ' << time << " > " << "Err " << code << " _ " << lastCommIndex << " - "
        << hexByte(lastCommStatus) << ' ' << hexByte(lastCommData1) << ' '
        << hexByte(lastCommData2) << " _ " << text << '\n';
    qDebug() << date << time << ">" << "Err" << code << "_" << lastCommIndex << "-"
             << hexByte(lastCommStatus) << hexByte(lastCommData1) << hexByte(lastCommData2)
             << "_" << text;
}

void logLine(const QString &text)
{
    QFile file;
    if (!openLog(file))
        return;
    const auto [date, time] = stamp();
    QTextStream out(&file);
    out << date << ' ' << time << " > " << text << '\n';
    qDebug() << date << time << ">" << text;
}
