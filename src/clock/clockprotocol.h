#pragma once
// The line protocol spoken with a clock on a serial line (9600 baud, 8N1), and the punch file
// format shared by the clock emulator and the punch file import.
//
// Every request and answer is one line of ASCII ended by "\r\n"; NN is the clock number text.
//   TEST NN                          → OK NN
//   SETTIME NN yyyy-MM-dd HH:mm:ss   → OK NN
//   GETTIME NN                       → TIME NN yyyy-MM-dd HH:mm:ss
//   READ NN K                        → up to K lines "REC NN <card> <date-time text>", then
//                                      "END NN <count>"; the records sent are forgotten
// A clock answers only requests carrying its own number; silence until the time-out means the
// clock does not answer.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace clocks::protocol {

inline constexpr char kTimeFormat[] = "yyyy-MM-dd HH:mm:ss";

QByteArray request(const QString& verb, const QString& clockNumber,
                   const QString& argument = QString());

// A received line split into its words; the last words of REC and TIME lines (the date-time
// text) are kept together.
struct Line {
    QString verb;
    QString clockNumber;
    QStringList words;  // what follows the clock number
};
std::optional<Line> parseLine(const QByteArray& line);

// One line of a punch file: card number, date-time text and clock number, separated by a
// comma, a semicolon or a tab (blanks around them, and double quotes around a field, are
// dropped).
struct FileLine {
    QString card;
    QString when;
    QString clock;
};
enum class FileLineKind { Punch, Skip, Bad };
// Blank lines and lines starting with '#' are skipped, and so is a first line naming its columns
// (卡号 or card). Any other line without exactly three fields is bad.
FileLineKind parseFileLine(const QString& text, bool firstLine, FileLine* out);

}  // namespace clocks::protocol
