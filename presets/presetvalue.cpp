/*
 * Turns the values read from a preset into typed results, or into none when they do not fit. Each
 * converter passes its value through plainText first, which refuses lists and other types, and
 * then parses the text, not the variant. fileText alone also describes the refused types.
 */
#include "presets/presetvalue.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace presetvalue {

std::optional<QString> plainText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    // What the settings class keeps of a value written in this run, until
    // the file changes: taken by the text it writes for it.
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        return value.toString();
    default:
        return std::nullopt;
    }
}

std::optional<qint64> integer(const QVariant &value)
{
    const auto text = plainText(value);
    if (!text)
        return std::nullopt;
    bool ok = false;
    // Base 10 is fixed: "010" gives 10, while "0x10", "2.5" and "true" give nothing.
    const qint64 v = text->toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<int> integerIn(const QVariant &value, int min, int max)
{
    const auto v = integer(value);
    if (!v || *v < min || *v > max)
        return std::nullopt;
    // The range was checked in 64 bits, so this narrowing loses nothing.
    return int(*v);
}

std::optional<int> clampedInteger(const QVariant &value, int min, int max)
{
    const auto v = integer(value);
    if (!v)
        return std::nullopt;
    // Clamped before narrowing: 99999999999 with max 100 gives 100. min must not exceed max.
    return int(std::clamp<qint64>(*v, min, max));
}

std::optional<double> clampedFinite(const QVariant &value, double min, double max)
{
    const auto text = plainText(value);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const double v = text->toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return std::clamp(v, min, max);
}

std::optional<bool> boolean(const QVariant &value)
{
    const auto text = plainText(value);
    if (!text)
        return std::nullopt;
    if (text->compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text->compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    // Numbers are no substitute: "1" and "0" end here too.
    return std::nullopt;
}

QString label(const QVariant &value)
{
    return plainText(value).value_or(QString());
}

QString fileText(const QVariant &value)
{
    // An unquoted comma made the text a list; joining shows it as one line again.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1String(", "));
    if (plainText(value))
        return value.toString();
    // Another type, read from "@Variant(...)" and the like: its type and value.
    return QStringLiteral("@%1(%2)").arg(QLatin1String(value.typeName()), value.toString());
}

} // namespace presetvalue
