// Version 10: payroll inputs. The monthly basic-wage sheet (fyl), stored monthly pay (bakgzb)
// and the backed-up months (bakyue), the pay sheet of the second pay model (gongzibiao), and the
// dictionaries it is computed from: wage items, commission per position, rewards and penalties,
// the dormitory's utilities and the canteen's meal windows.
//
// Amounts are exact decimals with the scale of their column on both engines. SQLite does not
// round to a column's scale, so every writer rounds before it binds (common/money.h).

#include "common/db.h"
#include "server/schemasteps.h"

namespace schema::steps {

namespace {

// The amount columns of a basic-wage sheet, in their stored order.
const char* const kSheetAmounts =
    "jbgz NUMERIC(10,2), ticheng NUMERIC(10,4), workdate NUMERIC(10,2), allworktime "
    "NUMERIC(10,2), hsbt NUMERIC(10,2), kgj NUMERIC(10,2), jbss NUMERIC(10,2), zilv1 "
    "NUMERIC(10,2), xiaoji1 NUMERIC(10,2), xyts NUMERIC(10,2), zilv2 NUMERIC(10,3), xiaoji2 "
    "NUMERIC(10,2), kzf NUMERIC(10,2), khs NUMERIC(10,2), sfgz NUMERIC(10,2)";

// A built-in wage item names a column the pay sheet computes; a stale screen or a plain
// statement must not rename or remove it, so the database itself refuses.
void keepBuiltInItems(db::Connection& c)
{
    if (c.engine() == db::Engine::PostgreSQL) {
        c.execute(QStringLiteral(
            "CREATE FUNCTION gzlabel_keep_builtin() RETURNS trigger LANGUAGE plpgsql AS $$\n"
            "BEGIN\n"
            "  IF OLD.biao = 1 THEN\n"
            "    RAISE EXCEPTION '该记录不能修改或删除' USING ERRCODE = 'check_violation';\n"
            "  END IF;\n"
            "  IF TG_OP = 'DELETE' THEN RETURN OLD; END IF;\n"
            "  RETURN NEW;\n"
            "END $$"));
        c.execute(
            QStringLiteral("CREATE TRIGGER tr_gzlabel_keep BEFORE UPDATE OR DELETE ON "
                           "gzlabel FOR EACH ROW EXECUTE FUNCTION gzlabel_keep_builtin()"));
        return;
    }
    for (const char* op : {"UPDATE", "DELETE"})
        c.execute(QStringLiteral("CREATE TRIGGER tr_gzlabel_keep_%1 BEFORE %2 ON gzlabel WHEN "
                                 "OLD.biao = 1 BEGIN SELECT RAISE(ABORT, '该记录不能修改或删除'); "
                                 "END")
                      .arg(QString::fromLatin1(op).toLower(), QString::fromLatin1(op)));
}

}  // namespace

void v10(db::Connection& c)
{
    const QString amounts = QString::fromLatin1(kSheetAmounts);

    // The basic-wage sheet of each employee and month, written only by the save of the sheet.
    run(c, QStringLiteral("CREATE TABLE fyl (personnelid VARCHAR(50) NOT NULL, personnelname "
                          "VARCHAR(50), deptname VARCHAR(50), type VARCHAR(50), %1, yuefen "
                          "SMALLINT NOT NULL CHECK (yuefen BETWEEN 1 AND 12), nianfen SMALLINT "
                          "NOT NULL)")
               .arg(amounts));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_fyl ON fyl(personnelid, nianfen, yuefen)"));
    run(c, QStringLiteral("CREATE INDEX ix_fyl_month ON fyl(nianfen, yuefen, deptname)"));

    // A closed month's pay, one row per employee.
    run(c, QStringLiteral("CREATE TABLE bakgzb (id {ID}, nan SMALLINT NOT NULL, yue SMALLINT NOT "
                          "NULL, personnelid VARCHAR(50) NOT NULL, personnelname VARCHAR(50), "
                          "deptname VARCHAR(50), %1)")
               .arg(amounts));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_bakgzb ON bakgzb(personnelid, nan, yue)"));
    run(c, QStringLiteral("CREATE INDEX ix_bakgzb_month ON bakgzb(nan, yue)"));

    run(c, QStringLiteral("CREATE TABLE bakyue (nan SMALLINT NOT NULL, yue SMALLINT NOT NULL)"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_bakyue ON bakyue(nan, yue)"));

    run(c, QStringLiteral(
               "CREATE TABLE gongzibiao (personnelid VARCHAR(50) NOT NULL, pyear SMALLINT NOT "
               "NULL, pmonth SMALLINT NOT NULL, underwage NUMERIC(10,2), wage NUMERIC(10,2), "
               "timewage NUMERIC(10,2), outwage NUMERIC(10,2), fullwage NUMERIC(10,2), cticheng "
               "NUMERIC(10,2), yearsave NUMERIC(10,2), kuanggong NUMERIC(10,2), gaowen "
               "NUMERIC(10,2), gjgongzi NUMERIC(10,2), lunch NUMERIC(10,2), zhushu NUMERIC(10,2), "
               "manage NUMERIC(10,2), fire NUMERIC(10,2), TOTAL NUMERIC(10,2))"));
    run(c, QStringLiteral(
               "CREATE UNIQUE INDEX ux_gongzibiao ON gongzibiao(personnelid, pyear, pmonth)"));
    run(c, QStringLiteral("CREATE INDEX ix_gongzibiao_month ON gongzibiao(pyear, pmonth)"));

    // Wage items; typeid is a code of the 'gongzi' list.
    run(c, QStringLiteral("CREATE TABLE gzlabel (sysid {ID}, labelname VARCHAR(50) NOT NULL, "
                          "typeid VARCHAR(10), beizhu VARCHAR(50), biao {BIT} NOT NULL DEFAULT "
                          "0)"));
    // The built-in items are the columns of the pay sheet that the pay computation fills.
    const std::pair<const char*, const char*> builtIn[] = {
        {"底薪", "1"},   {"计件工资", "1"}, {"时薪", "1"}, {"加班补贴", "3"}, {"全勤奖", "1"},
        {"提成", "1"},   {"年终奖", "1"},   {"旷工", "2"}, {"高温补贴", "3"}, {"餐费", "2"},
        {"住宿费", "2"}, {"管理费", "2"},   {"奖罚", "2"},
    };
    for (const auto& [name, type] : builtIn)
        db::Query(QStringLiteral("INSERT INTO gzlabel(labelname, typeid, beizhu, biao) "
                                 "VALUES(:n, :t, :b, 1)"),
                  c)
            .bind(QStringLiteral(":n"), QString::fromUtf8(name))
            .bind(QStringLiteral(":t"), QString::fromUtf8(type))
            .bind(QStringLiteral(":b"), QStringLiteral("系统项目"))
            .exec();
    keepBuiltInItems(c);

    // Commission or fixed amount per position and wage item; condone/condtwo bound the figure
    // the rule applies to, so one item may have several rules.
    run(c, QStringLiteral("CREATE TABLE zhiweitc (id {ID}, zhiweiid INTEGER NOT NULL, sysid "
                          "INTEGER NOT NULL, ticheng NUMERIC(18,4), beizhu VARCHAR(50), condone "
                          "VARCHAR(50), condtwo VARCHAR(50))"));
    run(c, QStringLiteral("CREATE INDEX ix_zhiweitc ON zhiweitc(zhiweiid)"));

    // Rewards, penalties and allowances; leiji: the amount counts every month.
    run(c, QStringLiteral("CREATE TABLE jiangfa (id {ID}, personnelid VARCHAR(30) NOT NULL, "
                          "typeid INTEGER, Fmoney NUMERIC(18,4), fdate {DATETIME}, beizhu "
                          "VARCHAR(50), leiji {BIT} NOT NULL DEFAULT 0)"));
    run(c, QStringLiteral("CREATE INDEX ix_jiangfa ON jiangfa(personnelid, fdate)"));
    run(c, QStringLiteral("CREATE INDEX ix_jiangfa_fdate ON jiangfa(fdate)"));

    // The dormitory's utilities: one row per month, however many workstations enter it.
    run(c, QStringLiteral("CREATE TABLE shuidian (id {ID}, Pyear SMALLINT NOT NULL, Pmonth "
                          "SMALLINT NOT NULL CHECK (Pmonth BETWEEN 1 AND 12), shuifei "
                          "NUMERIC(10,2), dianfei NUMERIC(10,2), zafei NUMERIC(10,2))"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_shuidian ON shuidian(Pyear, Pmonth)"));

    // The canteen's four meals (1 breakfast, 2 lunch, 3 dinner, 4 late-night snack), each a
    // window of clock times 'HH:MM' with the price of one meal. The settings screen only edits
    // these rows, so they exist from the start.
    run(c, QStringLiteral("CREATE TABLE shoufan (id INTEGER PRIMARY KEY CHECK (id BETWEEN 1 AND "
                          "4), begtime VARCHAR(5) NOT NULL, endtime VARCHAR(5) NOT NULL, cmoney "
                          "NUMERIC(10,2) NOT NULL DEFAULT 0)"));
    run(c, QStringLiteral("INSERT INTO shoufan(id, begtime, endtime, cmoney) VALUES (1, '06:30', "
                          "'08:30', 0), (2, '11:00', '13:00', 0), (3, '17:00', '19:00', 0), (4, "
                          "'22:00', '23:59', 0)"));
}

}  // namespace schema::steps
