/*
 * Reads a firmware version, a software version and the notes below it out of a downloaded text.
 * The firmware tag is searched in the whole text, while the rest is read forward from the first
 * separator line. Number parts that are not in the expected form become 0, and the status tells
 * how far the parsing came.
 */
#include "update/notesparser.h"

#include <QRegularExpression>

#include <cmath>

namespace {
const QString separator(43, QLatin1Char('='));
const QString firmwareTag = QStringLiteral("< FIRMWARE V");

// A firmware version part: a decimal number of 0 to 127, anything else 0.
int firmwarePart(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(text).hasMatch())
        return 0;
    bool ok = false;
    const int value = text.toInt(&ok);
    // A number too long for an int leaves ok false and gives 0 as well.
    return ok && value <= 127 ? value : 0;
}

int firmwareVersion(const QString &text)
{
    const int tag = text.indexOf(firmwareTag);
    if (tag < 0)
        return -1;
    const int start = tag + firmwareTag.size();
    const int dot = text.indexOf(QLatin1Char('.'), start);
    if (dot < 0)
        return firmwarePart(text.mid(start)) * 100;
    const int blank = text.indexOf(QLatin1Char(' '), dot + 1);
    const QString minor = blank < 0 ? text.mid(dot + 1) : text.mid(dot + 1, blank - dot - 1);
    // The minor part counts as a whole number: V2.5 gives 205, not 250 as in softwareVersion.
    return firmwarePart(text.mid(start, dot - start)) * 100 + firmwarePart(minor);
}

// The version text is taken as a number only in its plain form, so that no
// other web text reaches a file name or an address.
int softwareVersion(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^[0-9]{1,3}\\.[0-9]{1,2}$"));
    if (!form.match(text).hasMatch())
        return 0;
    // 2.5 gives 250 and 2.05 gives 205; rounding evens out a float product just below the whole
    // number.
    return int(std::lround(text.toFloat() * 100.0f));
}

bool isSkipped(QChar c)
{
    return c == QLatin1Char('=') || c == QLatin1Char('\r') || c == QLatin1Char('\n')
           || c == QLatin1Char('V');
}

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}
} // namespace

VersionNotes parseVersionNotes(const QByteArray &bytes)
{
    VersionNotes result;
    const QString text = QString::fromLatin1(bytes);
    const int first = text.indexOf(separator);
    if (first < 0)
        return result;
    // The first line must have exactly 43 signs: with 44 this search matches one place on, and the
    // text stays Unparsable.
    const int second = text.indexOf(separator, first + 1);
    result.firmwareVersion = firmwareVersion(text);
    result.status = VersionNotes::Unparsable;
    if (second < 0)
        return result;

    int start = first;
    while (start < text.size() && isSkipped(text[start]))
        ++start;
    int end = text.indexOf(QLatin1Char(' '), start);
    if (end < 0)
        end = text.size();
    // The version needs a blank after it, ahead of the second separator.
    if (end >= second)
        return result;
    result.versionText = text.mid(start, end - start);
    result.version = softwareVersion(result.versionText);
    // Parsed even when the version is 0, so callers must look at both.
    result.status = VersionNotes::Parsed;

    int notes = end;
    while (notes < text.size() && !isLineBreak(text[notes]))
        ++notes;
    while (notes < text.size() && isLineBreak(text[notes]))
        ++notes;
    // The notes end at the first equals sign, even a single one within their text.
    const int notesEnd = text.indexOf(QLatin1Char('='), notes);
    result.notes = text.mid(notes, notesEnd < 0 ? -1 : notesEnd - notes);
    return result;
}
