#pragma once

namespace db {
class Connection;
}

namespace procs {
}  // namespace procs
