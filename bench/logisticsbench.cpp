// Order logistics: handing out document numbers, and the order cost over a factory's records.

#include "benchmark.h"

namespace bench {

void registerLogisticsFigures() {}

}  // namespace bench
