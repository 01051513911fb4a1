#include "logisticsfixture.h"

namespace testfixture {

void analysisFixture() {}

}  // namespace testfixture
