#include "sim/simhost.h"
#include "sim/simcommands.h"

#include "device/shortmessage.h"

#include <rtmidi/RtMidi.h>

#include <QTimer>

namespace {
const char clientName[] = "ZT4Q Simulated Unit";

void keepError(RtMidiError::Type, const std::string &text, void *target)
{
    std::string &error = *static_cast<std::string *>(target);
    if (error.empty())
        error = text;
}

// Errors an open input reports later come on RtMidi's thread: only logged.
void logError(RtMidiError::Type, const std::string &text, void *)
{
    qWarning("zt4q-sim: MIDI input: %s", text.c_str());
}

QString hexByte(quint8 byte)
{
    return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}
} // namespace

SimHost::SimHost(SimulatedUnit *unit, int api, QObject *parent)
    : QObject(parent), unit_(unit), api_(api)
{
    clock_.start();
    unit_->setClock([this] { return clock_.elapsed(); });
    // The unit's calibration reports go out when they are due.
    reportTimer_.setTimerType(Qt::PreciseTimer);
    reportTimer_.setInterval(2);
    connect(&reportTimer_, &QTimer::timeout, this, [this] {
        for (const SimMessage &message : unit_->takeDueReports())
            send(message);
    });
    reportTimer_.start();
}

SimHost::~SimHost()
{
    closePorts();
}

bool SimHost::openTrace(const QString &path, QString *error)
{
    trace_.setFileName(path);
    if (trace_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return true;
    *error = trace_.errorString();
    return false;
}

bool SimHost::openPorts(QString *error)
{
    closePorts();
    midiError_.clear();
    // Over JACK the trace also marks the server's xruns, once per run. The
    // watch joins the server before the ports show, so that its arrival
    // does not change the graph under a peer's first messages.
    if (trace_.isOpen() && !xrunWatch_ && RtMidi::Api(api_) == RtMidi::UNIX_JACK) {
        xrunWatch_ = std::make_unique<XrunWatch>();
        if (xrunWatch_->open())
            connect(xrunWatch_.get(), &XrunWatch::xrun, this,
                    [this] { writeTraceLine(QStringLiteral("xrun")); });
        else
            qWarning("zt4q-sim: cannot watch the JACK server's xruns");
    }
    try {
        // The tool's input is the unit's output, and the other way round.
        out_ = std::make_unique<RtMidiOut>(RtMidi::Api(api_), clientName);
        out_->setErrorCallback(keepError, &midiError_);
        out_->openVirtualPort(unit_->toolInputPortName().toStdString());
        if (midiError_.empty()) {
            in_ = std::make_unique<RtMidiIn>(RtMidi::Api(api_), clientName);
            in_->setErrorCallback(keepError, &midiError_);
            in_->ignoreTypes(true, true, true);
            in_->setCallback(incoming, this);
            in_->openVirtualPort(unit_->toolOutputPortName().toStdString());
            if (midiError_.empty())
                in_->setErrorCallback(logError, nullptr);
        }
    } catch (const RtMidiError &e) {
        midiError_ = e.getMessage();
    }
    if (!midiError_.empty()) {
        *error = QString::fromStdString(midiError_);
        closePorts();
        return false;
    }
    ++generation_;
    emit portsOpened(unit_->toolOutputPortName(), unit_->toolInputPortName());
    return true;
}

void SimHost::closePorts()
{
    in_.reset();
    out_.reset();
}

void SimHost::incoming(double, std::vector<unsigned char> *message, void *host)
{
    if (!message || message->empty() || message->size() > 3)
        return;
    quint8 bytes[3] = {0, 0, 0};
    std::copy(message->begin(), message->end(), bytes);
    // RtMidi calls from its own thread; the unit lives in the Qt thread.
    auto *self = static_cast<SimHost *>(host);
    QMetaObject::invokeMethod(
        self, [self, bytes] { self->receive(bytes[0], bytes[1], bytes[2]); },
        Qt::QueuedConnection);
}

void SimHost::receive(quint8 status, quint8 data1, quint8 data2)
{
    writeTrace("recv", status, data1, data2);
    const int ends = unit_->bootloader().acknowledgedEnds();
    sendLater(unit_->receive(status, data1, data2));
    if (unit_->bootloader().acknowledgedEnds() != ends)
        writeImage();
    int backAfterMs = 0;
    if (unit_->takePortsReset(&backAfterMs)) {
        closePorts();
        ++generation_;
        QTimer::singleShot(backAfterMs, this, [this] {
            QString error;
            if (!openPorts(&error))
                emit failed(error);
        });
    }
}

void SimHost::sendLater(const QList<SimMessage> &messages)
{
    const quint64 generation = generation_;
    for (const SimMessage &message : messages) {
        QTimer::singleShot(message.delayMs, Qt::PreciseTimer, this, [this, message, generation] {
            if (generation == generation_)
                send(message);
        });
    }
}

void SimHost::send(const SimMessage &message)
{
    if (!out_)
        return;
    const unsigned char bytes[3] = {message.status, message.data1, message.data2};
    // Each message leaves with the length its status gives, as from the unit's
    // USB port: JACK would pass a third byte on as the start of another
    // message. Data bytes go as they are, so that a scripted fault reaches the
    // tool as the unit would send it.
    const size_t length = shortMessageLength(message.status);
    if (length == 0) {
        qWarning("zt4q-sim: %02X begins no short message: not sent", message.status);
        return;
    }
    midiError_.clear();
    try {
        out_->sendMessage(bytes, length);
    } catch (const RtMidiError &e) {
        midiError_ = e.getMessage();
    }
    if (midiError_.empty())
        writeTrace("sent", message.status, message.data1, message.data2);
    else
        qWarning("zt4q-sim: send failed: %s", midiError_.c_str());
}

bool SimHost::execute(const QString &command, QString *reply, QString *error)
{
    QList<SimMessage> messages;
    if (!runSimCommand(*unit_, command, &messages, reply, error))
        return false;
    sendLater(messages);
    return true;
}

void SimHost::writeImage()
{
    if (imagePath_.isEmpty())
        return;
    QFile file(imagePath_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(unit_->bootloader().image()) != unit_->bootloader().image().size()
        || !file.flush())
        qWarning("zt4q-sim: cannot write the image to %s", qPrintable(imagePath_));
}

void SimHost::writeTrace(const char *direction, quint8 status, quint8 data1, quint8 data2)
{
    writeTraceLine(QStringLiteral("%1 %2 %3 %4")
                       .arg(QLatin1String(direction), hexByte(status), hexByte(data1),
                            hexByte(data2)));
}

void SimHost::writeTraceLine(const QString &text)
{
    if (!trace_.isOpen())
        return;
    trace_.write(QStringLiteral("%1 %2\n").arg(clock_.elapsed()).arg(text).toLatin1());
    trace_.flush();
}
