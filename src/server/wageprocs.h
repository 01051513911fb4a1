#pragma once
// Corrections and deletions of piece-rate records, each checked, logged and done in one
// transaction.

namespace db {
class Connection;
}

namespace procs {
}  // namespace procs
