#pragma once
// A time clock on a serial line, reached through the seven operations of a clock library:
// set the line's parameters and connect (open), disconnect (close), test, set the time, read the
// time and read a batch of punch records.
//
// A connection is an object: opening gives a ClockConnection, and its destructor closes it, so a
// connection never outlives the operation (one button press) that opened it, errors included.

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace clocks {

// Records one batch holds at most.
inline constexpr int kBatchCapacity = 16;

// One punch as the clock reports it: card number and date-time text, both trimmed.
struct PunchRecord {
    QString card;
    QString when;
    bool operator==(const PunchRecord&) const = default;
};

// Every clock number is sent as text of two digits at least: "07" for clock 7.
QString clockNumberText(int kanumber);

// An open connection to one clock. Every call reports a clock that does not answer (or whose
// line cannot be used) as a failed result, never by throwing.
class ClockConnection {
public:
    virtual ~ClockConnection() = default;  // closes the connection
    ClockConnection() = default;
    ClockConnection(const ClockConnection&) = delete;
    ClockConnection& operator=(const ClockConnection&) = delete;

    const QString& clockNumber() const { return clockNumber_; }

    // True when the clock answers.
    virtual bool test() = 0;
    virtual bool setTime(const QDateTime& when) = 0;
    virtual std::optional<QDateTime> readTime() = 0;
    // Up to capacity records; an empty list when the clock has none left; nothing when the clock
    // did not answer. A clock forgets the records it has handed over.
    virtual std::optional<QList<PunchRecord>> readBatch(int capacity = kBatchCapacity) = 0;

protected:
    QString clockNumber_;
};

// Opens clocks: the port number of the clock list (kaname.com) and the clock's number text.
// A port that cannot be opened gives a connection whose calls all fail, so the caller treats it
// as a clock that does not answer.
class ClockDriver {
public:
    virtual ~ClockDriver() = default;
    virtual std::unique_ptr<ClockConnection> open(int port, const QString& clockNumber) = 0;
};

// The driver the screens use: the serial one unless a test or a demo installed another.
ClockDriver& driver();
// Installs a driver (nullptr: back to the serial one). The caller keeps ownership.
void setDriver(ClockDriver* driver);

}  // namespace clocks
