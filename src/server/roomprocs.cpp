#include "server/roomprocs.h"

#include "common/db.h"

namespace procs {
}  // namespace procs
