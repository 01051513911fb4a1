#pragma once
// Importing a punch file: a text or CSV file with one punch a line, card number, date-time and
// clock number (the format of clockprotocol.h). The whole file is checked first; a file with any
// bad line stores nothing and the bad lines are listed with their line numbers. A good file is
// stored through the one punch path in one transaction: duplicates are skipped and counted.

#include "common/longjob.h"
#include "server/punchprocs.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace attendance {

struct BadPunchLine {
    int lineNumber;  // from 1
    QString text;
    QString why;
};

struct PunchFile {
    QList<procs::Punch> punches;
    QList<int> lineNumbers;  // of each punch
    QList<BadPunchLine> bad;
};

// Reads and checks a file (UTF-8; a file that is not valid UTF-8 is read as GB18030). A numeric
// clock number is written as the clocks report it ("7" → "07"). Returns false with *error when
// the file cannot be read.
bool readPunchFile(const QString& path, PunchFile* file, QString* error);
PunchFile parsePunchText(const QString& text);

// The first lines of a file as they are, for a preview.
QStringList previewLines(const QString& path, int count);

// Stores the punches of a file without bad lines, in one transaction (a savepoint inside the
// long job's), reporting progress between batches. Throws longjob::Cancelled when stopped and
// db::DbError on failure: nothing is stored then.
procs::PunchCounts storePunchFile(db::Connection& c, const PunchFile& file,
                                  const longjob::Progress& progress = {});

}  // namespace attendance
