#pragma once
// Punches: SP_insertkaoqin, the one path by which a punch from a clock or a punch file is stored.

namespace db {
class Connection;
}

namespace procs {
}  // namespace procs
