#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// Checks of the values read from a preset file, before they reach a widget or
// the unit. A value counts only when the settings class gives it as plain
// text (it turns "@Variant(...)" and an unquoted comma into other types), or
// as a number or bool it keeps from a write of this run, and its text
// converts completely; each function gives no value otherwise.
namespace presetvalue {

std::optional<QString> plainText(const QVariant &value);
// A whole decimal integer, converted in 64 bits (so "99999999999" is not
// taken for another number).
std::optional<qint64> integer(const QVariant &value);
// An integer that lies in min..max.
std::optional<int> integerIn(const QVariant &value, int min, int max);
// An integer, brought into min..max.
std::optional<int> clampedInteger(const QVariant &value, int min, int max);
// A finite floating-point number, brought into min..max.
std::optional<double> clampedFinite(const QVariant &value, double min, double max);
// "true" or "false", in any case.
std::optional<bool> boolean(const QVariant &value);
// A label: the plain text, empty for anything else.
QString label(const QVariant &value);
// The value as the file holds it, for a log line.
QString fileText(const QVariant &value);

} // namespace presetvalue
