#include "server/scheduleprocs.h"

#include "common/db.h"

namespace procs {
}  // namespace procs
