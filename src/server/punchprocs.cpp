#include "server/punchprocs.h"

#include "common/db.h"

namespace procs {
}  // namespace procs
