/*
 * Brings a database up to a target schema version by running numbered steps. allSteps lists each
 * version with its apply function and an optional settle function. upgrade first uses
 * storedVersion to refuse a foreign database or one newer than this program. It then runs each
 * pending step in its own transaction: settle, apply, then record the step number as the only
 * dbversion row. Row changes reported by the settle functions are collected and returned, and they
 * are repeated in the error text if a later step fails. steps::run and insertCodes are the helpers
 * that the step functions build on.
 */
#include "server/schema.h"

#include "common/db.h"
#include "server/schemasteps.h"

#include <vector>

namespace schema {

using db::Connection;

namespace steps {

void run(Connection& c, const QString& portableDdl)
{
    // The portable statement passes through the dialect's ddl translation, which handles tokens
    // such as {BIT} and {ID}, before it executes.
    c.execute(c.dialect().ddl(portableDdl));
}

// Inserts one ObjectType row per pair, all under the same label. ux_objecttype is unique on
// (label, typeid), so a repeated code within a label makes the step throw.
void insertCodes(Connection& c, const char* label,
                 std::initializer_list<std::pair<const char*, const char*>> codes)
{
    for (const auto& [typeId, typeName] : codes)
        db::Query(QStringLiteral("INSERT INTO ObjectType(typeid, type, label) VALUES(:i, :t, :l)"),
                  c)
            .bind(QStringLiteral(":i"), typeId)
            .bind(QStringLiteral(":t"), typeName)
            .bind(QStringLiteral(":l"), label)
            .exec();
}

}  // namespace steps

namespace {

// One schema version: apply creates or alters objects, and settle, when present, runs first in the
// same transaction and appends its row changes to the given list.
struct Step {
    int version;
    void (*apply)(Connection&);
    // Settles the data the step's constraints need; none when no older table gets one.
    void (*settle)(Connection&, QStringList&) = nullptr;
};

}  // namespace

namespace steps {

// Versions 1 and 2 create every table they index, so there is nothing to settle before them.

// Users, menu rights and the catalogue of governed menu entries.
void v1(Connection& c)
{
    // dbversion is created by step 1 itself, so upgrade's delete-and-insert of the version number
    // works from the very first step.
    run(c, QStringLiteral("CREATE TABLE dbversion (version INTEGER NOT NULL)"));
    run(c, QStringLiteral("CREATE TABLE \"user\" (username VARCHAR(50) NOT NULL, "
                          "password VARCHAR(200))"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_user_username ON \"user\"(username)"));
    run(c, QStringLiteral("CREATE TABLE setright (username VARCHAR(50) NOT NULL, "
                          "viewname VARCHAR(50) NOT NULL, wetheruse {BIT} NOT NULL DEFAULT 0)"));
    run(c, QStringLiteral("CREATE INDEX ix_setright_username ON setright(username)"));
    run(c, QStringLiteral("CREATE TABLE caidanname (modelid INTEGER NOT NULL, "
                          "viewname VARCHAR(50) NOT NULL)"));
}

// Company particulars with the closing day, and the shared code lists.
void v2(Connection& c)
{
    run(c, QStringLiteral(
               "CREATE TABLE sysInfo (company VARCHAR(100), faren VARCHAR(50), setdate INTEGER, "
               "Telphone VARCHAR(50), huobin VARCHAR(20), bank VARCHAR(100), "
               "zhanghao VARCHAR(50), shuihao VARCHAR(50), address VARCHAR(200), "
               "caiwuqi VARCHAR(50))"));
    run(c, QStringLiteral("CREATE TABLE ObjectType (typeid VARCHAR(10) NOT NULL, "
                          "type VARCHAR(50) NOT NULL, label VARCHAR(20) NOT NULL)"));
    run(c, QStringLiteral("CREATE UNIQUE INDEX ux_objecttype ON ObjectType(label, typeid)"));
    insertCodes(c, "hunyin", {{"1", "未婚"}, {"2", "已婚"}, {"3", "离异"}, {"4", "丧偶"}});
    insertCodes(c, "xuexing",
                {{"A", "A型"}, {"B", "B型"}, {"AB", "AB型"}, {"O", "O型"}, {"X", "其他"}});
    insertCodes(c, "guanxi",
                {{"1", "父母"},
                 {"2", "配偶"},
                 {"3", "子女"},
                 {"4", "兄弟姐妹"},
                 {"5", "亲戚"},
                 {"6", "朋友"},
                 {"7", "其他"}});
    insertCodes(c, "ACOM",
                {{"1", "COM1"},
                 {"2", "COM2"},
                 {"3", "COM3"},
                 {"4", "COM4"},
                 {"5", "COM5"},
                 {"6", "COM6"},
                 {"7", "COM7"},
                 {"8", "COM8"}});
    insertCodes(
        c, "shougong",
        {{"1", "上班"}, {"2", "下班"}, {"3", "加班上班"}, {"4", "加班下班"}, {"5", "忘记打卡"}});
    insertCodes(c, "waiqin", {{"9", "出差"}, {"10", "加班"}, {"11", "外勤"}, {"12", "请假"}});
    insertCodes(c, "gongxiu", {{"13", "公休"}, {"15", "停工"}});
    insertCodes(c, "gongzi", {{"1", "应发项目"}, {"2", "扣款项目"}, {"3", "补贴项目"}});
    insertCodes(c, "jiangfa", {{"1", "奖励"}, {"2", "罚款"}, {"3", "补贴"}});
    insertCodes(c, "dept",
                {{"1", "裁床"}, {"2", "车缝"}, {"3", "后整"}, {"4", "包装"}, {"5", "外发"}});
}

}  // namespace steps

namespace {

const std::vector<Step>& allSteps()
{
    // Versions must stay in ascending order: upgrade walks the list in order, and currentVersion
    // takes the last entry. Only steps 6 and 14 settle data first.
    static const std::vector<Step> list = {
        {1, steps::v1},   {2, steps::v2},
        {3, steps::v3},   {4, steps::v4},
        {5, steps::v5},   {6, steps::v6, steps::settleV6},
        {7, steps::v7},   {8, steps::v8},
        {9, steps::v9},   {10, steps::v10},
        {11, steps::v11}, {12, steps::v12},
        {13, steps::v13}, {14, steps::v14, steps::settleV14},
    };
    return list;
}

}  // namespace

int currentVersion()
{
    return allSteps().back().version;
}

int storedVersion(Connection& c)
{
    if (c.tableExists(QStringLiteral("dbversion"))) {
        const QVariant v =
            db::Query(QStringLiteral("SELECT max(version) FROM dbversion"), c).scalar();
        // An empty dbversion table yields a null max, and the database is then treated as not
        // belonging to this system.
        return v.isNull() ? kNotOurs : v.toInt();
    }
    // Without dbversion, any user table means a foreign database; SQLite's internal sqlite_ tables
    // are not counted, and other engines count the tables of the current schema.
    const QString anyTable = c.dialect().isSQLite()
                                 ? QStringLiteral(
                                       "SELECT count(*) FROM sqlite_master WHERE type='table' "
                                       "AND name NOT LIKE 'sqlite_%'")
                                 : QStringLiteral(
                                       "SELECT count(*) FROM information_schema.tables "
                                       "WHERE table_schema=current_schema()");
    return db::Query(anyTable, c).scalar().toInt() == 0 ? 0 : kNotOurs;
}

QStringList upgrade(Connection& c, int target, const std::function<void(int)>& stepDone)
{
    // A negative target, the default, means the newest version. A target at or below the stored
    // version runs no step and returns an empty list.
    if (target < 0) target = currentVersion();
    const int from = storedVersion(c);
    if (from == kNotOurs)
        throw db::DbError(QStringLiteral("这不是本系统的数据库（缺少版本记录），不能升级。"));
    if (from > currentVersion())
        throw db::DbError(QStringLiteral("数据库版本 %1 比本程序支持的版本 %2 新，请先升级程序。")
                              .arg(from)
                              .arg(currentVersion()));
    QStringList changes;
    for (const Step& step : allSteps()) {
        if (step.version <= from || step.version > target) continue;
        QStringList stepChanges;
        try {
            db::Transaction tx(c);
            if (step.settle) step.settle(c, stepChanges);
            step.apply(c);
            // Deleting before inserting keeps exactly one version row, which is what
            // storedVersion's max(version) reads.
            db::Query(QStringLiteral("DELETE FROM dbversion"), c).exec();
            db::Query(QStringLiteral("INSERT INTO dbversion(version) VALUES(:v)"), c)
                .bind(QStringLiteral(":v"), step.version)
                .exec();
            tx.commit();
        } catch (const db::DbError& e) {
            // When no earlier step reported changes, the original error is rethrown unchanged. The
            // failing step's own changes are never added to the list.
            if (changes.isEmpty()) throw;
            // The earlier steps are committed, and so are their changes: they must not go untold.
            throw db::DbError(e.message() +
                                  QStringLiteral("\n此前完成的升级步骤已更改以下资料：\n") +
                                  changes.join(QLatin1Char('\n')),
                              e.code(), e.details());
        }
        // A step's changes join the list only after its commit, and stepDone is then told the
        // version that was just recorded.
        changes += stepChanges;
        if (stepDone) stepDone(step.version);
    }
    return changes;
}

}  // namespace schema
