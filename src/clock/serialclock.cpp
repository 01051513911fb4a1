/*
 * Talks to one time clock over a serial device. Each request is a line built by protocol::request
 * that carries the clock's number, and each answer is read back line by line until one parses and
 * carries the same clock number. SerialClockDriver hands out SerialClockConnection objects. test,
 * setTime and readTime each send one request and wait for one answer, while readBatch sends READ
 * and then collects REC lines until END. Every connection shares the file-wide timeoutMs, which
 * bounds each single line waited for rather than a whole exchange.
 */
#include "clock/serialclock.h"

#include "clock/clockports.h"
#include "clock/clockprotocol.h"

#include <QDeadlineTimer>
#include <QSerialPort>

namespace clocks {

namespace {

// Shared by every connection and read at each send and receive, so a change through
// setAnswerTimeoutMs reaches connections already open on their next line.
int timeoutMs = 1500;

class SerialClockConnection : public ClockConnection {
public:
    SerialClockConnection(const QString& device, const QString& clockNumber)
    {
        clockNumber_ = clockNumber;
        port_.setPortName(device);
        // A port that fails to open is left closed rather than reported; send then returns false,
        // so every request on this connection ends with false or nullopt.
        if (!port_.open(QIODevice::ReadWrite)) return;
        port_.setBaudRate(QSerialPort::Baud9600);
        port_.setDataBits(QSerialPort::Data8);
        port_.setParity(QSerialPort::NoParity);
        port_.setStopBits(QSerialPort::OneStop);
        port_.setFlowControl(QSerialPort::NoFlowControl);
    }
    ~SerialClockConnection() override { port_.close(); }

    bool test() override
    {
        const auto answer = ask(QStringLiteral("TEST"));
        // Only an OK answer counts; another verb, or no answer from this clock within the timeout,
        // gives false.
        return answer && answer->verb == QLatin1String("OK");
    }

    bool setTime(const QDateTime& when) override
    {
        const auto answer =
            ask(QStringLiteral("SETTIME"), when.toString(QLatin1String(protocol::kTimeFormat)));
        return answer && answer->verb == QLatin1String("OK");
    }

    std::optional<QDateTime> readTime() override
    {
        const auto answer = ask(QStringLiteral("GETTIME"));
        // The time is taken from the first word after the verb; any further words are ignored, and
        // a word that does not match protocol::kTimeFormat gives nullopt.
        if (!answer || answer->verb != QLatin1String("TIME") || answer->words.isEmpty())
            return std::nullopt;
        const QDateTime when =
            QDateTime::fromString(answer->words.first(), QLatin1String(protocol::kTimeFormat));
        if (!when.isValid()) return std::nullopt;
        return when;
    }

    std::optional<QList<PunchRecord>> readBatch(int capacity) override
    {
        if (!send(QStringLiteral("READ"), QString::number(capacity))) return std::nullopt;
        QList<PunchRecord> records;
        for (;;) {
            const auto line = receive();
            if (!line) return std::nullopt;
            if (line->verb == QLatin1String("END")) {
                // END carries the count the clock says it sent, and a missing word reads as 0. A
                // count that differs from the REC lines received discards the whole batch, so a
                // lost line is never taken for a shorter batch: READ 50 answered by two REC lines
                // and END 2 gives two records, while END 3 gives nullopt.
                if (line->words.value(0).toInt() != records.size()) return std::nullopt;
                return records;
            }
            // Any other verb, a REC without exactly two words, or more records than the capacity
            // asked for ends the read with nothing.
            if (line->verb != QLatin1String("REC") || line->words.size() != 2 ||
                records.size() >= capacity)
                return std::nullopt;
            records << PunchRecord{line->words[0].trimmed(), line->words[1].trimmed()};
        }
    }

private:
    bool send(const QString& verb, const QString& argument = QString())
    {
        if (!port_.isOpen()) return false;
        // Both the bytes already split off into pending_ and the bytes still unread in the port
        // are dropped before writing, so leftovers from an earlier exchange cannot be read as this
        // one's answer.
        pending_.clear();
        port_.readAll();  // an answer that came too late to an earlier request
        port_.write(protocol::request(verb, clockNumber_, argument));
        // A write that has not signalled completion within the timeout still counts when nothing
        // is left in the output buffer.
        return port_.waitForBytesWritten(timeoutMs) || port_.bytesToWrite() == 0;
    }

    std::optional<protocol::Line> ask(const QString& verb, const QString& argument = QString())
    {
        if (!send(verb, argument)) return std::nullopt;
        return receive();
    }

    // The next line of this clock, or nothing when none comes in time.
    std::optional<protocol::Line> receive()
    {
        // One deadline covers the whole wait for this line, including the time spent on lines
        // skipped as noise or as other clocks' lines.
        const QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            const qsizetype end = pending_.indexOf('\n');
            if (end >= 0) {
                const QByteArray raw = pending_.left(end);
                pending_.remove(0, end + 1);
                const auto line = protocol::parseLine(raw);
                // A line that fails to parse, or that carries another clock number on the same
                // serial line, is dropped, and the loop looks for the next newline in the buffer.
                if (line && line->clockNumber == clockNumber_) return line;
                continue;  // noise, or another clock's line
            }
            if (deadline.hasExpired()) return std::nullopt;
            // Bytes already buffered by the port are taken without waiting; otherwise it waits
            // only for what remains of the deadline.
            if (port_.bytesAvailable() == 0 &&
                !port_.waitForReadyRead(int(deadline.remainingTime())))
                return std::nullopt;
            pending_ += port_.readAll();
        }
    }

    QSerialPort port_;
    // Bytes read but not yet split into lines; a partial line stays here until its newline
    // arrives.
    QByteArray pending_;
};

}  // namespace

std::unique_ptr<ClockConnection> SerialClockDriver::open(int port, const QString& clockNumber)
{
    // The port number becomes a device path through devicePath; the connection is returned even
    // when that device could not be opened.
    return openDevice(devicePath(port), clockNumber);
}

std::unique_ptr<ClockConnection> SerialClockDriver::openDevice(const QString& devicePath,
                                                               const QString& clockNumber)
{
    return std::make_unique<SerialClockConnection>(devicePath, clockNumber);
}

void SerialClockDriver::setAnswerTimeoutMs(int ms)
{
    timeoutMs = ms;
}

int SerialClockDriver::answerTimeoutMs()
{
    return timeoutMs;
}

}  // namespace clocks
