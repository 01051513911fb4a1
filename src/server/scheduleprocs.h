#pragma once
// The schedule: Pro_paiban writes the combination of each employee and day from a week or month
// template; SP_paibanreport reads it back.

namespace db {
class Connection;
}

namespace procs {
}  // namespace procs
