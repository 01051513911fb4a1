// Version 9: attendance processing. The history of who held which time-clock card, kept by the
// database itself whatever changes a card; the punches matched to each employee's schedule
// (kqmatch) and the minutes computed from them (kqslot).

#include "common/db.h"
#include "server/schemasteps.h"

namespace schema::steps {

namespace {

// Every change of personnel.kardNO, by any screen or import, closes the employee's open card
// row and opens one for the new card. A card nobody held before is taken to have been held since
// always, so punches read before the employee was registered still count for the employee.
void cardHistoryTriggers(db::Connection& c)
{
    if (c.engine() == db::Engine::PostgreSQL) {
        c.execute(QStringLiteral(
            "CREATE FUNCTION kardhistory_track() RETURNS trigger LANGUAGE plpgsql AS $$\n"
            "DECLARE t TIMESTAMP(0) DEFAULT date_trunc('second', LOCALTIMESTAMP);\n"
            "BEGIN\n"
            "  IF TG_OP = 'DELETE' THEN\n"
            "    UPDATE kardhistory SET totime = t WHERE personnelid = OLD.personnelid\n"
            "      AND totime IS NULL;\n"
            "    RETURN OLD;\n"
            "  END IF;\n"
            "  IF TG_OP = 'UPDATE' THEN\n"
            "    IF OLD.personnelid IS DISTINCT FROM NEW.personnelid THEN\n"
            "      UPDATE kardhistory SET personnelid = NEW.personnelid\n"
            "        WHERE personnelid = OLD.personnelid;\n"
            "    END IF;\n"
            "    IF coalesce(OLD.kardNO, '') = coalesce(NEW.kardNO, '') THEN RETURN NEW; END IF;\n"
            "    UPDATE kardhistory SET totime = t WHERE personnelid = NEW.personnelid\n"
            "      AND totime IS NULL;\n"
            "  END IF;\n"
            "  IF coalesce(NEW.kardNO, '') <> '' THEN\n"
            "    UPDATE kardhistory SET totime = t WHERE kardNO = NEW.kardNO AND totime IS NULL;\n"
            "    INSERT INTO kardhistory(personnelid, kardNO, fromtime) VALUES (NEW.personnelid,\n"
            "      NEW.kardNO, CASE WHEN EXISTS (SELECT 1 FROM kardhistory h\n"
            "      WHERE h.kardNO = NEW.kardNO) THEN t END);\n"
            "  END IF;\n"
            "  RETURN NEW;\n"
            "END $$"));
        c.execute(
            QStringLiteral("CREATE TRIGGER tr_personnel_card AFTER INSERT OR UPDATE OR "
                           "DELETE ON personnel FOR EACH ROW EXECUTE FUNCTION "
                           "kardhistory_track()"));
        return;
    }
    const QString now = QStringLiteral("datetime('now', 'localtime')");
    // A card given out closes whatever row still holds it, then opens the new holder's.
    const QString open =
        QStringLiteral(
            "UPDATE kardhistory SET totime = %1 WHERE kardNO = NEW.kardNO AND totime "
            "IS NULL; INSERT INTO kardhistory(personnelid, kardNO, fromtime) SELECT "
            "NEW.personnelid, NEW.kardNO, CASE WHEN EXISTS (SELECT 1 FROM kardhistory "
            "h WHERE h.kardNO = NEW.kardNO) THEN %1 END WHERE coalesce(NEW.kardNO, '') "
            "<> '';")
            .arg(now);
    c.execute(QStringLiteral("CREATE TRIGGER tr_personnel_card_ins AFTER INSERT ON personnel "
                             "WHEN coalesce(NEW.kardNO, '') <> '' BEGIN %1 END")
                  .arg(open));
    // One trigger for both columns, so a save that changes the number and the card together
    // renames the history before it closes the old card.
    c.execute(QStringLiteral("CREATE TRIGGER tr_personnel_card_upd AFTER UPDATE OF personnelid, "
                             "kardNO ON personnel BEGIN "
                             "UPDATE kardhistory SET personnelid = NEW.personnelid WHERE "
                             "personnelid = OLD.personnelid AND OLD.personnelid IS NOT "
                             "NEW.personnelid; "
                             "UPDATE kardhistory SET totime = %1 WHERE personnelid = "
                             "NEW.personnelid AND totime IS NULL AND coalesce(OLD.kardNO, '') <> "
                             "coalesce(NEW.kardNO, ''); "
                             "UPDATE kardhistory SET totime = %1 WHERE kardNO = NEW.kardNO AND "
                             "totime IS NULL AND coalesce(OLD.kardNO, '') <> coalesce(NEW.kardNO, "
                             "''); "
                             "INSERT INTO kardhistory(personnelid, kardNO, fromtime) SELECT "
                             "NEW.personnelid, NEW.kardNO, CASE WHEN EXISTS (SELECT 1 FROM "
                             "kardhistory h WHERE h.kardNO = NEW.kardNO) THEN %1 END WHERE "
                             "coalesce(NEW.kardNO, '') <> '' AND coalesce(OLD.kardNO, '') <> "
                             "coalesce(NEW.kardNO, ''); END")
                  .arg(now));
    c.execute(QStringLiteral("CREATE TRIGGER tr_personnel_card_del AFTER DELETE ON personnel "
                             "BEGIN UPDATE kardhistory SET totime = %1 WHERE personnelid = "
                             "OLD.personnelid AND totime IS NULL; END")
                  .arg(now));
}

}  // namespace

void v9(db::Connection& c)
{
    // Who held a card when: a punch belongs to the row whose span holds its time (fromtime
    // included, totime excluded; an empty end is open).
    run(c, QStringLiteral("CREATE TABLE kardhistory (id {ID}, personnelid VARCHAR(50) NOT NULL, "
                          "kardNO VARCHAR(30) NOT NULL, fromtime {DATETIME}, totime {DATETIME})"));
    run(c, QStringLiteral("CREATE INDEX ix_kardhistory_card ON kardhistory(kardNO, fromtime)"));
    run(c, QStringLiteral("CREATE INDEX ix_kardhistory_person ON kardhistory(personnelid)"));
    run(c, QStringLiteral("INSERT INTO kardhistory(personnelid, kardNO) SELECT personnelid, "
                          "kardNO FROM personnel WHERE kardNO IS NOT NULL AND kardNO <> ''"));
    cardHistoryTriggers(c);

    // The punches matched to each work period of each scheduled day. kind: 0 normal work, 1 an
    // overtime period, 2 overtime attached before the next normal period, 3 attached after the
    // previous one. inpunch and outpunch are the punches taken as clock-in and clock-out (empty:
    // none found, or not required: shangka, xiaka).
    run(c, QStringLiteral(
               "CREATE TABLE kqmatch (id {ID}, personnelid VARCHAR(50) NOT NULL, pdate {DATE} NOT "
               "NULL, seq INTEGER NOT NULL, zhname VARCHAR(28), bcID INTEGER, bcname VARCHAR(30), "
               "bctype VARCHAR(20), bcxingz VARCHAR(10), kind SMALLINT NOT NULL, pstart "
               "{DATETIME} NOT NULL, pend {DATETIME} NOT NULL, shangka {BIT} DEFAULT 0, xiaka "
               "{BIT} DEFAULT 0, grace INTEGER DEFAULT 0, inpunch {DATETIME}, outpunch "
               "{DATETIME}, normal {BIT} DEFAULT 0)"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_kqmatch ON kqmatch(personnelid, pdate, seq)"));
    run(c, QStringLiteral("CREATE INDEX ix_kqmatch_pdate ON kqmatch(pdate)"));

    // The minutes of each matched period: total worked (empty: no valid punch), Ytotal to be
    // worked, and what was counted late, early, absent or covered by an exception (excode, the
    // waiqin or gongxiu code; typeid the text shown).
    run(c, QStringLiteral(
               "CREATE TABLE kqslot (id {ID}, personnelid VARCHAR(50) NOT NULL, pdate {DATE} NOT "
               "NULL, seq INTEGER NOT NULL, bcID INTEGER, Bcname VARCHAR(30), bcxingz "
               "VARCHAR(10), kind SMALLINT NOT NULL, shangban {DATETIME}, xiaban {DATETIME}, "
               "total INTEGER, Ytotal INTEGER NOT NULL, jiaban {BIT} DEFAULT 0, typeid "
               "VARCHAR(50), late INTEGER DEFAULT 0, early INTEGER DEFAULT 0, absent INTEGER "
               "DEFAULT 0, exmin INTEGER DEFAULT 0, excode VARCHAR(20), abnormal {BIT} DEFAULT "
               "0)"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_kqslot ON kqslot(personnelid, pdate, seq)"));
    run(c, QStringLiteral("CREATE INDEX ix_kqslot_pdate ON kqslot(pdate)"));
    run(c, QStringLiteral("CREATE INDEX ix_jiaban_time ON jiaban(begtime)"));
    run(c, QStringLiteral("CREATE INDEX ix_tinggong_time ON tinggong(begtime)"));
}

}  // namespace schema::steps
