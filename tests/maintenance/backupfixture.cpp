#include "backupfixture.h"

namespace testfixture {

void backupFixture() {}

}  // namespace testfixture
