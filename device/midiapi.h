#pragma once

#include <rtmidi/RtMidi.h>

#include <QFileInfo>
#include <QString>

// The RtMidi API named "alsa" or "jack". An empty name picks ALSA where its
// sequencer exists and JACK otherwise (RtMidi's own choice off Linux); *known
// tells whether the name was one of these.
inline RtMidi::Api rtMidiApiFor(const QString &name, bool *known = nullptr)
{
    if (known)
        *known = name.isEmpty() || name == QLatin1String("alsa") || name == QLatin1String("jack");
    if (name == QLatin1String("alsa"))
        return RtMidi::LINUX_ALSA;
    if (name == QLatin1String("jack"))
        return RtMidi::UNIX_JACK;
#if defined(Q_OS_LINUX)
    return QFileInfo::exists(QStringLiteral("/dev/snd/seq")) ? RtMidi::LINUX_ALSA
                                                             : RtMidi::UNIX_JACK;
#else
    return RtMidi::UNSPECIFIED;
#endif
}
