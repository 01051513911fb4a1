#include "benchmark.h"

namespace bench {

void registerPayFigures() {}

}  // namespace bench
