#pragma once
// Period data over several months for the month backup and clearing tests, on the connection the
// tests opened. The closing day is the 25th and "today" is kToday, so the current accounting
// period starts on 2026-11-25, the previous one on 2026-10-25, and every month up to September
// may be backed up.
//
// countmakeid: 2026-02-28 ×2; 2026-03-01 ×3 (barcodes M01, M02, M03, collected by E01);
// 2026-03-15 ×2 manual; 2026-03-31 ×1; 2026-04-01 ×2; 2026-11-10 ×1 (11 records).
// changmakeid: one 修改 row of a 2026-03-15 record. workertime: 2026-03-31 23:30:00 and
// 2026-04-01 00:00:00. caichuang: 2026-03-10 08:00. gongjiachuang: 2026-02-10 08:00.

#include <QDate>

namespace testfixture {

inline const QDate kBackupToday(2026, 12, 13);

void backupFixture();

}  // namespace testfixture
