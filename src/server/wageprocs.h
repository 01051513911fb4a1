#pragma once
// Corrections and deletions of piece-rate records, each checked, logged and done in one
// transaction.

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

namespace procs {

// The new values of one record, found by its record number.
struct Correction {
    int bill = 0;
    QString makeid;
    int workid = 0;
    int amount = 0;
    QDate makedate;
};

struct CorrectionResult {
    enum Outcome {
        Corrected,  // written and logged
        TooLarge,   // the quantity would take the process over its total: nothing written
        NoProcess,  // the new order has no such process: nothing written
        NoRecord,   // no record holds this number (deleted meanwhile): nothing written
    } outcome = NoRecord;
    qint64 total = -1;  // the process's quantity (maketotal); -1 when it has none
    qint64 others = 0;  // pieces collected for the process by the other records
};

// Corrects one piece-rate record: its order, process, quantity and date; the process name and
// price come from the new process. The quantity is checked against the process's total, counting
// every other record of that process, before anything is written; a process without a total
// takes any quantity. The values before are logged in changmakeid (kind 修改). The new process's
// row stays locked until the end, so two workstations correcting into the same process at the
// same moment are checked one after the other. Throws db::DbError when the database fails.
CorrectionResult correctRecord(db::Connection& c, const Correction& change);

// Deletes one piece-rate record, logged as it was (kind 删除). Returns false when no record holds
// this number.
bool deleteRecord(db::Connection& c, int bill);

}  // namespace procs
