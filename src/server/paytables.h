#pragma once
// The temporary work tables of the pay screens. Each belongs to the one connection that created
// it (other workstations never see it) and is created again, empty, after a reconnect. None of
// them shares a name with a permanent table: the temporary schema is searched first on both
// engines, so a temporary "fyl" would hide the stored sheets.

namespace db {
class Connection;
}

namespace procs {

// tempfyl: the basic-wage sheet handed to the save procedure (the columns of fyl, all empty
// allowed, no key).
void createTempFyl(db::Connection& c);
void dropTempFyl(db::Connection& c);

// tempfyly: the wage summary's sheet (fyl's columns plus a row number id and worktype).
void createTempFyly(db::Connection& c);
void dropTempFyly(db::Connection& c);

// tempdate: the month closing's sheet, ending with the closing note jiecunstr.
void createTempDate(db::Connection& c);
void dropTempDate(db::Connection& c);

// temptmd: the departments chosen for one summary run.
void createTempTmd(db::Connection& c);
void dropTempTmd(db::Connection& c);

}  // namespace procs
