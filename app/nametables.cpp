/*
 * Turns MIDI note, controller and source numbers into display text in two ways: tables filled once
 * during static initialisation, and functions that look up the translation on each call. The
 * filler uses those same functions, so the tables keep whatever text they return at that moment.
 * Static initialisers in other source files can't rely on the tables being filled yet.
 */
#include "app/nametables.h"

#include <QCoreApplication>

namespace {
struct NamedController {
    int number;
    const char *name;
};

// Each number indexes controllerNames unchecked, so it must stay within 0 to 127, and it may
// appear only once because the name is appended. Numbers without an entry, such as 3, show as the
// bare number; 32 to 63 get their text from the filler.
const NamedController namedControllers[] = {
    {0, "Bank Select"},     {1, "Modulation Wheel"},   {2, "Breath control"},
    {4, "Foot Pedal"},      {5, "Portamento Time"},    {6, "Data Entry"},
    {7, "Volume"},          {8, "Balance"},            {10, "Pan"},
    {11, "Expression"},     {12, "Effect Ctrl 1"},     {13, "Effect Ctrl 2"},
    {16, "General 1"},      {17, "General 2"},         {18, "General 3"},
    {19, "General 4"},      {64, "Damper Pedal"},      {65, "Portamento On/Off"},
    {66, "Sostenuto Pedal"}, {67, "Soft Pedal"},       {68, "Legato"},
    {69, "Hold 2"},         {70, "Sound Ctrl 1"},      {71, "Resonance"},
    {72, "Sound Ctrl 3"},   {73, "Sound Ctrl 4"},      {74, "Cutoff Freq"},
    {75, "Sound Ctrl 6"},   {76, "Sound Ctrl 7"},      {77, "Sound Ctrl 8"},
    {78, "Sound Ctrl 9"},   {79, "Sound Ctrl 10"},     {80, "General 5"},
    {81, "General 6"},      {82, "General 7"},         {83, "General 8"},
    {84, "Portamento Ctrl"}, {88, "High Resolution"},  {91, "Reverb"},
    {92, "Effect Depth 2"}, {93, "Chorus"},            {94, "Effect Depth 4"},
    {95, "Effect Depth 5"}, {96, "Data Increment"},    {97, "Data Decrement"},
    {98, "NRPN LSB"},       {99, "NRPN MSB"},          {100, "RPN LSB"},
    {101, "RPN MSB"},       {120, "All Sound Off"},    {121, "Reset All"},
    {122, "Local On/Off"},  {123, "All Notes Off"},    {124, "Omni Mode Off"},
    {125, "Omni Mode ON"},  {126, "Mono Mode"},        {127, "Poly Mode"},
};

// Indexed by source number, so the order matters. The macro only marks the text for translation;
// its context must match the one in variableSourceName, or the lookup finds nothing.
const char *const sourceNames[variableSourceCount] = {
    QT_TRANSLATE_NOOP("QObject", "Var - Keyboard"), QT_TRANSLATE_NOOP("QObject", "Var - Combos"),
    QT_TRANSLATE_NOOP("QObject", "Var - Position"), QT_TRANSLATE_NOOP("QObject", "Var - Height"),
    QT_TRANSLATE_NOOP("QObject", "Var - Width"),    QT_TRANSLATE_NOOP("QObject", "Var - Glide"),
};

const char *const pitchClasses[12] = {
    QT_TRANSLATE_NOOP("QWidget", "C"),  QT_TRANSLATE_NOOP("QWidget", "C#"),
    QT_TRANSLATE_NOOP("QWidget", "D"),  QT_TRANSLATE_NOOP("QWidget", "D#"),
    QT_TRANSLATE_NOOP("QWidget", "E"),  QT_TRANSLATE_NOOP("QWidget", "F"),
    QT_TRANSLATE_NOOP("QWidget", "F#"), QT_TRANSLATE_NOOP("QWidget", "G"),
    QT_TRANSLATE_NOOP("QWidget", "G#"), QT_TRANSLATE_NOOP("QWidget", "A"),
    QT_TRANSLATE_NOOP("QWidget", "A#"), QT_TRANSLATE_NOOP("QWidget", "B"),
};

// The remainder picks the name: 61 % 12 = 1 gives "C#". A negative note would index before the
// array.
QString pitchClassName(int note)
{
    return QCoreApplication::translate("QWidget", pitchClasses[note % 12]);
}

// Integer division puts notes 0 to 11 in octave -1, and 127 in octave 9.
QString octave(int note)
{
    return QString::number(note / 12 - 1);
}

// Fills the tables before main(): the variable sources, the controllers,
// then the notes. Its one object is defined after the tables, so that it runs
// once they are constructed.
struct Filler {
    Filler()
    {
        for (int i = 0; i < variableSourceCount; ++i)
            variableSourceNames[i] = variableSourceName(i);

        // The number goes in first because the later loops append to it: 7 becomes "7 - Volume",
        // 39 becomes "39 - LSB 7".
        for (int n = 0; n < 128; ++n)
            controllerNames[n] = QString::number(n);
        for (const NamedController &c : namedControllers)
            controllerNames[c.number] += QStringLiteral(" - ") + QLatin1String(c.name);
        // 32 to 63 are the low bytes of controllers 0 to 31.
        for (int n = 32; n < 64; ++n)
            controllerNames[n] += QStringLiteral(" - LSB ") + QString::number(n - 32);

        for (int n = 0; n < 128; ++n)
            noteNames[n] = noteName(n);
    }
};
} // namespace

QString variableSourceNames[variableSourceCount];
QString controllerNames[128];
QString noteNames[128];

static const Filler filler;

// The source is not range-checked; callers must pass a valid index.
QString variableSourceName(int source)
{
    return QCoreApplication::translate("QObject", sourceNames[source]);
}

QString noteName(int note)
{
    return pitchClassName(note) + QLatin1Char(' ') + octave(note);
}

QString keyNoteName(int note)
{
    return pitchClassName(note) + octave(note);
}
