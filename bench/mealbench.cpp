#include "benchmark.h"

namespace bench {

void registerMealFigures() {}

}  // namespace bench
