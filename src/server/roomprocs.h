#pragma once
// Work paid without coupons: hourly work entered for a whole department.

namespace db {
class Connection;
}

namespace procs {
}  // namespace procs
