// Matching punches to work periods and computing their minutes, in memory.
