// Production progress on a factory with 10 million piece-rate records.

#include "benchmark.h"

namespace bench {

void registerProgressFigures() {}

}  // namespace bench
