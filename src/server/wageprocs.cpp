#include "server/wageprocs.h"

#include "common/db.h"

namespace procs {
}  // namespace procs
