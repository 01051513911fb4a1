#include "benchmark.h"

namespace bench {

void registerPayInputFigures() {}

}  // namespace bench
