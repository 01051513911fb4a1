// Month backup and restore: a month of one million piece-rate records moved into the backup
// tables and back.

#include "benchmark.h"

namespace bench {

void registerBackupFigures() {}

}  // namespace bench
