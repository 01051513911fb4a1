// Full database backup of the coupon fixture, in MB of database per second.

#include "benchmark.h"

namespace bench {

void registerFullBackupFigures() {}

}  // namespace bench
