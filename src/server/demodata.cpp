/*
 * Fills the database with one consistent demo factory inside a single transaction. It writes
 * company details, a clerk user with narrowed rights, colours, sizes and colour/size sets,
 * customers, orders with their breakdowns and process lists, cut lots, a workforce, scanned
 * coupons with corrections, and work paid without coupons. Many steps read back rows that earlier
 * steps wrote: set ids by name, breakdown totals, printed coupons and recorded bills. The call
 * order in fill therefore matters. Quantities come from fixed formulas rather than random numbers,
 * and most dates are offsets from today.
 */
#include "server/demodata.h"

#include "common/accountingperiod.h"
#include "common/db.h"
#include "server/cuttingprocs.h"
#include "server/pieceprocs.h"
#include "server/processprocs.h"
#include "server/seed.h"
#include "server/wageprocs.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace demo {

namespace {

// Overwrites the company details. The UPDATE has no WHERE clause, so every sysInfo row gets these
// values, and if the table has no row nothing is stored.
void company(db::Connection& c)
{
    db::Query(QStringLiteral(
                  "UPDATE sysInfo SET company=:c, faren=:f, Telphone=:t, bank=:b, zhanghao=:z, "
                  "shuihao=:s, address=:a, caiwuqi=:q"),
              c)
        .bind(QStringLiteral(":c"), QStringLiteral("Ventrel演示制衣厂"))
        .bind(QStringLiteral(":f"), QStringLiteral("陈立明"))
        .bind(QStringLiteral(":t"), QStringLiteral("0769-8512 3366"))
        .bind(QStringLiteral(":b"), QStringLiteral("中国工商银行东莞虎门支行"))
        .bind(QStringLiteral(":z"), QStringLiteral("6222 0210 0401 2233 445"))
        .bind(QStringLiteral(":s"), QStringLiteral("441900123456789"))
        .bind(QStringLiteral(":a"), QStringLiteral("广东省东莞市虎门镇龙眼工业区 8 号"))
        .bind(QStringLiteral(":q"), QStringLiteral("每月25日"))
        .exec();
}

// The clerk may do the daily work but not administration, backups or clearing data.
void clerk(db::Connection& c)
{
    // Creates the user before narrowing its rights. The loop below only updates setright rows that
    // already exist, so an entry with no row for this user changes nothing.
    seed::addUser(c, QStringLiteral("clerk"), QStringLiteral("clerk"), true);
    const QStringList denied = {QStringLiteral("系统信息"),     QStringLiteral("权限管理"),
                                QStringLiteral("用户管理"),     QStringLiteral("工菲数据清理"),
                                QStringLiteral("工资数据清理"), QStringLiteral("考勤数据清理"),
                                QStringLiteral("数据库备份"),   QStringLiteral("备份/还原数据"),
                                QStringLiteral("员工工资报表")};
    // Runs one UPDATE per screen name and clears its use flag for the clerk only; other users'
    // rows for the same screen are untouched.
    for (const QString& entry : denied)
        db::Query(
            QStringLiteral("UPDATE setright SET wetheruse=0 WHERE username=:u AND viewname=:v"), c)
            .bind(QStringLiteral(":u"), QStringLiteral("clerk"))
            .bind(QStringLiteral(":v"), entry)
            .exec();
}

// Runs a statement with nothing bound, for fixed SQL text.
void exec(db::Connection& c, const QString& sql)
{
    db::Query(sql, c).exec();
}

// Returns the first column of the result as an int. The one parameter is bound only when a name is
// given, so fixed SQL can be passed without one.
int scalar(db::Connection& c, const QString& sql, const QString& name = {},
           const QVariant& value = {})
{
    db::Query q(sql, c);
    if (!name.isEmpty()) q.bind(name, value);
    return q.scalar().toInt();
}

// Colours, sizes and two colour/size sets.
void coloursAndSizes(db::Connection& c)
{
    // Each pair is a code and a colour name. The sets below link colours by name, so their names
    // must match these exactly.
    const char* colours[][2] = {{"01", "白色"}, {"02", "黑色"}, {"03", "藏青"}, {"04", "浅蓝"},
                                {"05", "卡其"}, {"06", "酒红"}, {"07", "灰色"}, {"08", "米白"}};
    for (const auto& col : colours)
        db::Query(QStringLiteral("INSERT INTO color(color, colorname) VALUES(:a, :b)"), c)
            .bind(QStringLiteral(":a"), col[0])
            .bind(QStringLiteral(":b"), col[1])
            .exec();
    // Sizes are inserted in this order. Orders later reads a set's sizes back ordered by id, and
    // that order decides which size index is the middle one.
    for (const char* size :
         {"S", "M", "L", "XL", "XXL", "28", "29", "30", "31", "32", "33", "34", "均码"})
        db::Query(QStringLiteral("INSERT INTO ma(ma) VALUES(:a)"), c)
            .bind(QStringLiteral(":a"), size)
            .exec();
    // A set's name plus the colour and size names it groups.
    struct Set {
        const char* name;
        QStringList colours;
        QStringList sizes;
    };
    const Set sets[] = {
        {"衬衫五色", {"白色", "浅蓝", "藏青", "黑色", "米白"}, {"S", "M", "L", "XL", "XXL"}},
        {"西裤三色", {"黑色", "藏青", "卡其"}, {"28", "29", "30", "31", "32", "33", "34"}},
    };
    for (const Set& set : sets) {
        // Inserts the set header, then reads its kid back by name, because the insert itself
        // returns no key.
        db::Query(QStringLiteral("INSERT INTO colortitle(kuangname, beizhu) VALUES(:a, :b)"), c)
            .bind(QStringLiteral(":a"), set.name)
            .bind(QStringLiteral(":b"), QStringLiteral("演示"))
            .exec();
        const int kid = scalar(c, QStringLiteral("SELECT kid FROM colortitle WHERE kuangname=:a"),
                               QStringLiteral(":a"), QString::fromUtf8(set.name));
        // Links colours through a SELECT on the colour table, so a name missing there adds no link
        // instead of failing.
        for (const QString& colour : set.colours)
            db::Query(QStringLiteral("INSERT INTO colorzu(kid, sysid) SELECT :k, sysid FROM color "
                                     "WHERE colorname=:n"),
                      c)
                .bind(QStringLiteral(":k"), kid)
                .bind(QStringLiteral(":n"), colour)
                .exec();
        // Links sizes the same way against the ma table; an unknown size name adds no row.
        for (const QString& size : set.sizes)
            db::Query(QStringLiteral("INSERT INTO mazu(kid, id) SELECT :k, id FROM ma WHERE ma=:n"),
                      c)
                .bind(QStringLiteral(":k"), kid)
                .bind(QStringLiteral(":n"), size)
                .exec();
    }
}

void customers(db::Connection& c)
{
    // Inserts three customers in one statement. Orders finds them later by the customer text, so
    // these names act as keys for the rest of the demo.
    exec(c, QStringLiteral(
                "INSERT INTO customer(customer, telphone, Fax, mobile, email, address, man) VALUES "
                "('华联服饰贸易有限公司', '020-8765 4321', '020-8765 4322', '13902211234', "
                "'order@hualian.example', "
                "'广州市越秀区环市东路 88 号', '林小姐'), "
                "('远东制衣进出口公司', '0755-2233 4455', '0755-2233 4456', '13823345566', "
                "'buy@yuandong.example', "
                "'深圳市罗湖区人民南路 12 号', '陈先生'), "
                "('晨光校服有限公司', '0769-2288 1100', NULL, '13712340987', NULL, "
                "'东莞市南城区鸿福路 5 号', '王经理')"));
}

// The processes of one style: name, base price in yuan, allowance in percent, main process.
struct Process {
    const char* name;
    // Yuan per piece, stored as priceone.
    double price;
    // Percent stored as pricetie; 7 on the harder processes, 0 elsewhere.
    double allowance;
    // Stored as the process's lbiao flag.
    bool main;
};

// The shirt's 24 processes in working order. In orders, a process's index plus one becomes its
// workid, and its position chooses the department.
QList<Process> shirtProcesses()
{
    return {{"裁片", 0.08, 0, false},   {"粘领衬", 0.05, 0, false}, {"做领", 0.45, 7, true},
            {"翻领", 0.12, 0, false},   {"压领线", 0.15, 0, false}, {"做袖衩", 0.22, 7, false},
            {"做克夫", 0.30, 7, false}, {"做门襟", 0.25, 0, false}, {"做口袋", 0.18, 0, false},
            {"上口袋", 0.20, 0, false}, {"合肩缝", 0.10, 0, false}, {"上领", 0.55, 7, true},
            {"上袖", 0.48, 7, true},    {"合侧缝", 0.35, 0, false}, {"上克夫", 0.32, 7, false},
            {"卷底边", 0.16, 0, false}, {"锁眼", 0.06, 0, false},   {"钉扣", 0.06, 0, false},
            {"剪线头", 0.05, 0, false}, {"查衫", 0.10, 0, false},   {"整烫", 0.35, 0, false},
            {"折衫", 0.12, 0, false},   {"包装", 0.08, 0, false},   {"装箱", 0.03, 0, false}};
}

// The trouser's 26 processes, laid out the same way as the shirt list.
QList<Process> trouserProcesses()
{
    return {{"裁片", 0.10, 0, false},   {"锁边", 0.15, 0, false},   {"做后袋", 0.65, 7, true},
            {"开后袋", 0.40, 7, false}, {"做侧袋", 0.45, 7, false}, {"上侧袋", 0.30, 0, false},
            {"做门襟", 0.38, 7, true},  {"上拉链", 0.28, 0, false}, {"合前浪", 0.18, 0, false},
            {"合后浪", 0.18, 0, false}, {"合侧缝", 0.32, 0, false}, {"合内长", 0.30, 0, false},
            {"做腰头", 0.42, 7, false}, {"上腰头", 0.58, 7, true},  {"做裤袢", 0.12, 0, false},
            {"钉裤袢", 0.15, 0, false}, {"卷脚口", 0.20, 0, false}, {"打枣", 0.10, 0, false},
            {"锁眼", 0.05, 0, false},   {"钉扣", 0.05, 0, false},   {"剪线头", 0.06, 0, false},
            {"查裤", 0.12, 0, false},   {"整烫", 0.40, 0, false},   {"挂吊牌", 0.04, 0, false},
            {"折裤", 0.08, 0, false},   {"包装", 0.06, 0, false}};
}

// The jacket's 30 processes; the first two are both cutting steps, but only index 0 gets the
// cutting department in orders.
QList<Process> jacketProcesses()
{
    QList<Process> list = {
        {"裁面布", 0.20, 0, false}, {"裁里布", 0.15, 0, false}, {"粘衬", 0.18, 0, false},
        {"做前片", 0.60, 7, true},  {"做后片", 0.45, 7, false}, {"拼肩", 0.20, 0, false},
        {"做领", 0.85, 7, true},    {"上领", 0.95, 7, true},    {"做袖", 0.70, 7, false},
        {"上袖", 1.10, 7, true},    {"做袖口", 0.35, 0, false}, {"做胸袋", 0.55, 7, false},
        {"做插袋", 0.65, 7, false}, {"上拉链", 0.75, 7, true},  {"做帽", 1.20, 7, false},
        {"上帽", 0.90, 7, false},   {"做里布", 0.80, 0, false}, {"合里布", 0.60, 0, false},
        {"做下摆", 0.40, 0, false}, {"压明线", 0.45, 0, false}, {"打枣", 0.12, 0, false},
        {"锁眼", 0.08, 0, false},   {"钉扣", 0.10, 0, false},   {"钉商标", 0.05, 0, false},
        {"剪线头", 0.10, 0, false}, {"查衣", 0.25, 0, false},   {"整烫", 0.80, 0, false},
        {"挂吊牌", 0.05, 0, false}, {"套胶袋", 0.06, 0, false}, {"装箱", 0.05, 0, false},
    };
    return list;
}

// The T-shirt's 20 processes.
QList<Process> tshirtProcesses()
{
    return {{"裁片", 0.05, 0, false},   {"合肩", 0.06, 0, false},   {"上领", 0.18, 7, true},
            {"压领", 0.10, 0, false},   {"上袖", 0.15, 7, true},    {"合侧缝", 0.14, 0, false},
            {"卷袖口", 0.08, 0, false}, {"卷下摆", 0.08, 0, false}, {"钉商标", 0.03, 0, false},
            {"印花", 0.30, 7, false},   {"剪线头", 0.04, 0, false}, {"查衫", 0.06, 0, false},
            {"整烫", 0.15, 0, false},   {"折衫", 0.05, 0, false},   {"套胶袋", 0.03, 0, false},
            {"装箱", 0.02, 0, false},   {"打标", 0.03, 0, false},   {"过针", 0.02, 0, false},
            {"配码", 0.03, 0, false},   {"挂吊牌", 0.03, 0, false}};
}

// One order to create. Customer and set are looked up by name; dates are offsets from today.
struct DemoOrder {
    const char* makeid;
    const char* name;
    const char* customer;
    const char* set;  // colour/size set, or nullptr
    // Days before today the order was made; its process list is dated one day later.
    int daysAgo;
    // Days from today to shipping; a negative value puts shipping in the past.
    int shipInDays;
    // Price per piece as text. It is bound as text in the breakdown and parsed into Money for the
    // order header.
    const char* price;
    QList<Process> processes;
};

// A lot of pieces per colour and size, the middle sizes larger, always the same numbers.
int cellPieces(int colour, int size, int sizes)
{
    // Each step of distance from the middle size index removes 15, and each later colour adds 10.
    // The result is truncated to tens and then 10 is added. With 5 sizes, colour 0: size 0 gives
    // (60-30)/10*10+10 = 40 and size 2 gives 70; colour 1 at size 0 gives 50. With 7 sizes, colour
    // 0 at size 0 gives 15, truncated to 10, plus 10 = 20.
    const int middle = sizes / 2;
    const int distance = size > middle ? size - middle : middle - size;
    return (60 - distance * 15 + colour * 10) / 10 * 10 + 10;
}

void orders(db::Connection& c)
{
    // Every date of every order is an offset from this one day.
    const QDate today = QDate::currentDate();
    // SH2602 takes only the first 22 shirt processes, so its packing department starts three
    // processes earlier than SH2601's.
    const DemoOrder list[] = {
        {"SH2601", "男装长袖衬衫", "华联服饰贸易有限公司", "衬衫五色", 20, 25, "38.50",
         shirtProcesses()},
        {"XK2601", "男装西裤", "远东制衣进出口公司", "西裤三色", 15, 30, "52.00",
         trouserProcesses()},
        {"JK2601", "连帽夹克", "远东制衣进出口公司", "衬衫五色", 10, 40, "128.00",
         jacketProcesses()},
        {"TX2601", "校服T恤", "晨光校服有限公司", "衬衫五色", 6, 20, "18.80", tshirtProcesses()},
        {"SH2602", "女装短袖衬衫", "华联服饰贸易有限公司", "衬衫五色", 2, 35, "35.00",
         shirtProcesses().mid(0, 22)},
        // Orders the factory finished and shipped before the current period; the closed month
        // pays their pieces.
        {"SH2512", "男装长袖衬衫", "华联服饰贸易有限公司", "衬衫五色", 65, -35, "38.50",
         shirtProcesses()},
        {"XK2512", "男装西裤", "远东制衣进出口公司", "西裤三色", 64, -35, "52.00",
         trouserProcesses()},
        {"TX2512", "校服T恤", "晨光校服有限公司", "衬衫五色", 63, -35, "18.80", tshirtProcesses()},
    };
    for (const DemoOrder& o : list) {
        const QString makeid = QString::fromUtf8(o.makeid);
        // Looks up the set's kid by name. The kid is stored on the order header and decides which
        // colours and sizes the breakdown uses.
        const int kid = scalar(c, QStringLiteral("SELECT kid FROM colortitle WHERE kuangname=:a"),
                               QStringLiteral(":a"), QString::fromUtf8(o.set));
        // The breakdown first: its sum is the order's quantity.
        QStringList colours;
        QStringList sizes;
        // Colours are read in sysid order and sizes in id order, so index 0 is the first colour
        // and cellPieces sees the sizes in the order they were inserted.
        db::Query cq(QStringLiteral("SELECT colorname FROM vm_colorzu WHERE kid=:k ORDER BY sysid"),
                     c);
        cq.bind(QStringLiteral(":k"), kid).exec();
        while (cq.next()) colours << cq.value(0).toString();
        db::Query sq(QStringLiteral("SELECT ma FROM vm_mazu WHERE kid=:k ORDER BY id"), c);
        sq.bind(QStringLiteral(":k"), kid).exec();
        while (sq.next()) sizes << sq.value(0).toString();
        // TX orders use only the first two colours of their set; every other order uses all of
        // them. TX2601 with the five-size set therefore gets 2 × 5 cells.
        const int colourCount = makeid.startsWith(QLatin1String("TX")) ? 2 : int(colours.size());
        // Sum of all cells. It becomes the header's makeidtotal and every process's maketotal.
        // With five colours and five sizes the colours give 250, 300, 350, 400 and 450, which is
        // 1750 in all.
        int total = 0;
        for (int i = 0; i < colourCount; ++i)
            for (int j = 0; j < sizes.size(); ++j) {
                const int pieces = cellPieces(i, j, int(sizes.size()));
                total += pieces;
                db::Query(
                    QStringLiteral("INSERT INTO zhdanmx(makeid, color, ma, acount, price, guige) "
                                   "VALUES(:m, :c, :s, :a, :p, :g)"),
                    c)
                    .bind(QStringLiteral(":m"), makeid)
                    .bind(QStringLiteral(":c"), colours[i])
                    .bind(QStringLiteral(":s"), sizes[j])
                    .bind(QStringLiteral(":a"), pieces)
                    .bind(QStringLiteral(":p"), QString::fromLatin1(o.price))
                    .bind(QStringLiteral(":g"), QStringLiteral("标准"))
                    .exec();
            }
        // The header's total money is price times the summed pieces; for SH2601 that is 38.50 ×
        // 1750 = 67375.00.
        const Money price = Money::fromString(QString::fromLatin1(o.price));
        // Inserted through a SELECT on customer, so the header row is written only when the
        // customer name matches, and custid comes from that row.
        db::Query(
            QStringLiteral(
                "INSERT INTO zhdan(makeid, makeidname, makeidtotal, makedate, custid, saledate, "
                "price, kid, totalmoney) SELECT :m, :n, :t, :d, custid, :s, :p, :k, :v "
                "FROM customer WHERE customer=:c"),
            c)
            .bind(QStringLiteral(":m"), makeid)
            .bind(QStringLiteral(":n"), QString::fromUtf8(o.name))
            .bind(QStringLiteral(":t"), total)
            .bind(QStringLiteral(":d"), today.addDays(-o.daysAgo))
            .bind(QStringLiteral(":s"), today.addDays(o.shipInDays))
            .bind(QStringLiteral(":p"), price)
            .bind(QStringLiteral(":k"), kid)
            .bind(QStringLiteral(":v"), price * total)
            .bind(QStringLiteral(":c"), QString::fromUtf8(o.customer))
            .exec();
        // The process list: header and processes with piece prices.
        db::Query(
            QStringLiteral(
                "INSERT INTO worktotal(makeid, starwork, endwork, workdate) VALUES(:m, 1, :e, :d)"),
            c)
            .bind(QStringLiteral(":m"), makeid)
            .bind(QStringLiteral(":e"), int(o.processes.size()))
            .bind(QStringLiteral(":d"), today.addDays(-o.daysAgo + 1))
            .exec();
        // Each process gets workid i+1 and the order's full quantity. Index 0 goes to the cutting
        // department, the last three to packing and the rest to sewing. For the 24 shirt
        // processes, packing is indices 21 to 23; for SH2602's 22 processes it is 19 to 21.
        for (int i = 0; i < o.processes.size(); ++i) {
            const Process& p = o.processes[i];
            db::Query(
                QStringLiteral(
                    "INSERT INTO workname(makeid, workid, workname, maketotal, makedate, priceone, "
                    "pricetie, lbiao, deptname) VALUES(:m, :w, :n, :t, :d, :p1, :pt, :l, :dp)"),
                c)
                .bind(QStringLiteral(":m"), makeid)
                .bind(QStringLiteral(":w"), i + 1)
                .bind(QStringLiteral(":n"), QString::fromUtf8(p.name))
                .bind(QStringLiteral(":t"), total)
                .bind(QStringLiteral(":d"), today.addDays(-o.daysAgo + 1))
                .bind(QStringLiteral(":p1"), QVariant(p.price))
                .bind(QStringLiteral(":pt"), QVariant(p.allowance))
                .bind(QStringLiteral(":l"), p.main)
                .bind(QStringLiteral(":dp"), i == 0 ? QStringLiteral("裁床")
                                             : i + 3 >= o.processes.size() ? QStringLiteral("包装")
                                                                           : QStringLiteral("车缝"))
                .exec();
        }
    }
    // Piece prices follow the same rule as the process-list screen.
    exec(c, QStringLiteral("UPDATE workname SET price=%1").arg(procs::piecePriceExpression()));
}

// Lay records of a lot: colour and pieces per size.
void lot(db::Connection& c, const QString& makeid, int bed, const QStringList& sizes,
         const QList<QPair<QString, QList<int>>>& lines)
{
    // Each line is one colour with its pieces per size, written as one row of the bed.
    for (const auto& [colour, pieces] : lines) {
        QList<int> cells = pieces;
        // Pads short lists with zeros so that cells[k] exists for all eight slots; a list longer
        // than eight is cut to eight.
        cells.resize(8);
        int amount = 0;
        for (int p : cells) amount += p;
        db::Query q(
            QStringLiteral(
                "INSERT INTO work(makeid, bed, color, s1, s2, s3, s4, s5, s6, s7, s8, amount) "
                "VALUES(:m, :b, :c, :s1, :s2, :s3, :s4, :s5, :s6, :s7, :s8, :a)"),
            c);
        q.bind(QStringLiteral(":m"), makeid)
            .bind(QStringLiteral(":b"), bed)
            .bind(QStringLiteral(":c"), colour);
        // Slots beyond the lot's size count are bound as null, not 0. The one-size lot binds s1=60
        // and s2 to s8 as null for its first colour, with amount 60.
        for (int k = 0; k < 8; ++k)
            q.bind(QStringLiteral(":s%1").arg(k + 1),
                   k < sizes.size() ? QVariant(cells[k]) : QVariant());
        q.bind(QStringLiteral(":a"), amount).exec();
    }
    // Runs after every line of the bed is inserted, with the same size list, so the lot is
    // generated from the complete bed.
    procs::generateLot(c, makeid, sizes, bed);
}

// Two orders cut: several colours and sizes, a lot of one size, a lot of 8 sizes.
void lots(db::Connection& c)
{
    // The shirt set's five sizes, in the slot order s1 to s5.
    const QStringList shirt = {QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L"),
                               QStringLiteral("XL"), QStringLiteral("XXL")};
    // Bed 1 of SH2601 has three colours across five sizes; the first colour's pieces equal the
    // breakdown's first-colour cells.
    lot(c, QStringLiteral("SH2601"), 1, shirt,
        {{QStringLiteral("白色"), {40, 50, 70, 50, 40}},
         {QStringLiteral("浅蓝"), {70, 80, 100, 80, 70}},
         {QStringLiteral("藏青"), {60, 70, 90, 70, 60}}});
    // Bed 2 of SH2601 has a single size, so only slot s1 carries pieces.
    lot(c, QStringLiteral("SH2601"), 2, {QStringLiteral("M")},
        {{QStringLiteral("黑色"), {60}}, {QStringLiteral("米白"), {90}}});
    // The XK2601 bed fills all eight slots.
    lot(c, QStringLiteral("XK2601"), 1,
        {QStringLiteral("27"), QStringLiteral("28"), QStringLiteral("29"), QStringLiteral("30"),
         QStringLiteral("31"), QStringLiteral("32"), QStringLiteral("33"), QStringLiteral("34")},
        {{QStringLiteral("黑色"), {10, 20, 30, 40, 40, 30, 20, 10}},
         {QStringLiteral("卡其"), {5, 15, 25, 30, 30, 25, 15, 5}}});
}

// Three departments with 60 employees in all, each with a time-clock card.
void workforce(db::Connection& c)
{
    // Department ids are written zero-padded as 01 to 03 and reused on each personnel row.
    const QStringList depts = {QStringLiteral("裁床部"), QStringLiteral("车缝部"),
                               QStringLiteral("后整部")};
    for (int d = 0; d < depts.size(); ++d)
        db::Query(QStringLiteral("INSERT INTO dept(deptid, deptname) VALUES(:i, :n)"), c)
            .bind(QStringLiteral(":i"), QStringLiteral("0%1").arg(d + 1))
            .bind(QStringLiteral(":n"), depts[d])
            .exec();
    const QStringList family = {QStringLiteral("王"), QStringLiteral("李"), QStringLiteral("张"),
                                QStringLiteral("刘"), QStringLiteral("陈"), QStringLiteral("杨"),
                                QStringLiteral("黄"), QStringLiteral("赵"), QStringLiteral("吴"),
                                QStringLiteral("周")};
    const QStringList given = {QStringLiteral("芳"), QStringLiteral("丽"),   QStringLiteral("敏"),
                               QStringLiteral("静"), QStringLiteral("秀英"), QStringLiteral("娟"),
                               QStringLiteral("霞"), QStringLiteral("强")};
    // Inserts two work types; every employee below is given the first one.
    for (const char* type : {"计件", "计时"})
        db::Query(QStringLiteral("INSERT INTO worktype(typename) VALUES(:t)"), c)
            .bind(QStringLiteral(":t"), type)
            .exec();
    // Positions by department: 1 cutter, 2 sewer, 3 finisher; 4 group leader.
    for (const char* position : {"裁剪工", "车工", "后整工", "组长"})
        db::Query(QStringLiteral("INSERT INTO zhiwei(zhiwei) VALUES(:z)"), c)
            .bind(QStringLiteral(":z"), position)
            .exec();
    // Ids run from 1001 to 1060. Indices 0–7 (1001–1008) are cutting, 8–47 (1009–1048) sewing and
    // 48–59 (1049–1060) finishing. Later steps choose employees by these ids.
    for (int i = 0; i < 60; ++i) {
        // 8 in cutting, 40 sewing, 12 finishing.
        const int d = i < 8 ? 0 : (i < 48 ? 1 : 2);
        // Every tenth employee (indices 0, 10 … 50) is a group leader; the others take their
        // department's position. The position id is looked up by name inside the insert. Names
        // join family[i % 10] with given[(i*3) % 8], so some names repeat.
        db::Query(
            QStringLiteral("INSERT INTO personnel(personnelid, personnelname, sex, kardNO, type, "
                           "deptid, deptname, "
                           "worktime, zhiweiid, zaizhi) VALUES(:p, :n, :s, :k, :t, :di, :dn, :w, "
                           "(SELECT zhiweiid FROM zhiwei WHERE zhiwei=:z), 0)"),
            c)
            .bind(QStringLiteral(":p"), QString::number(1001 + i))
            .bind(QStringLiteral(":n"), family[i % family.size()] + given[(i * 3) % given.size()])
            .bind(QStringLiteral(":s"), i % 7 == 0 ? QStringLiteral("男") : QStringLiteral("女"))
            .bind(QStringLiteral(":k"), QStringLiteral("%1").arg(20260001 + i))
            .bind(QStringLiteral(":t"), QStringLiteral("计件"))
            .bind(QStringLiteral(":di"), QStringLiteral("0%1").arg(d + 1))
            .bind(QStringLiteral(":dn"), depts[d])
            .bind(QStringLiteral(":w"), QDate(2024, 3, 1).addDays(i * 11))
            .bind(QStringLiteral(":z"),
                  QString::fromUtf8(
                      i % 10 == 0 ? "组长" : (d == 0 ? "裁剪工" : (d == 1 ? "车工" : "后整工"))))
            .exec();
    }
}

// A few days of collected coupons of SH2601's first lot: the sewing workers hand in the coupons
// of the first 8 processes, bundle by bundle.
void collectedCoupons(db::Connection& c)
{
    // Creates the entry list before scanning and drops it afterwards; every scanCoupon call
    // happens between the two.
    procs::createEntryList(c, false);
    // Selects coupons of bed 1 for processes 1 to 8, ordered by bundle and then process.
    db::Query q(QStringLiteral("SELECT barcode, zhahao, workid FROM printout WHERE makeid='SH2601' "
                               "AND bed=1 AND workid<=8 "
                               "ORDER BY zhahao, workid"),
                c);
    q.exec();
    QList<QPair<QString, int>> coupons;
    while (q.next())
        coupons.append({q.value(0).toString(), q.value(1).toInt() * 8 + q.value(2).toInt()});
    // A fixed start day; n % 4 spreads the scans over it and the next three days, so n = 11 is
    // scanned on day 3.
    const QDate first(2026, 12, 7);
    for (const auto& [barcode, n] : coupons) {
        // 1009 + n % 40 stays within 1009–1048, the sewing department's ids; n = 11 goes to
        // employee 1020.
        procs::Employee who = procs::employee(c, QString::number(1009 + n % 40));
        procs::scanCoupon(c, who, barcode, first.addDays(n % 4));
    }
    procs::dropEntryList(c);
}

// The pay clerk's corrections of the collected coupons, each logged as the review screen logs
// it: a bundle miscounted (two pieces fewer), a coupon keyed to the wrong process (moved to
// process 9, which no coupon of the lot has reached yet), a day keyed wrong (one day later), and
// a record taken back.
void corrections(db::Connection& c)
{
    // Collects the four lowest bill numbers of SH2601's recorded scans.
    QList<int> bills;
    {
        db::Query q(QStringLiteral("SELECT bill FROM countmakeid WHERE makeid='SH2601' "
                                   "ORDER BY bill"),
                    c);
        q.exec();
        while (q.next() && bills.size() < 4) bills << q.value(0).toInt();
    }
    // With fewer than four records nothing is corrected, so each correction below has its own
    // bill.
    if (bills.size() < 4) return;
    // Reads a record's current fields into a Correction, so that each case below changes only one
    // field before saving.
    const auto record = [&](int bill) {
        db::Query q(QStringLiteral("SELECT makeid, workid, amount, makedate FROM countmakeid "
                                   "WHERE bill=:b"),
                    c);
        q.bind(QStringLiteral(":b"), bill).exec();
        q.next();
        return procs::Correction{bill, q.value(0).toString(), q.value(1).toInt(),
                                 q.value(2).toInt(), q.date(QStringLiteral("makedate"))};
    };
    procs::Correction fewer = record(bills[0]);
    // Two pieces fewer but never below 1: 10 becomes 8, and 2 becomes 1.
    fewer.amount = qMax(1, fewer.amount - 2);
    procs::correctRecord(c, fewer);
    procs::Correction moved = record(bills[1]);
    // Moves the record to process 9; the coupons scanned above reach only processes 1 to 8.
    moved.workid = 9;
    procs::correctRecord(c, moved);
    procs::Correction later = record(bills[2]);
    // Moves the record's date one day later.
    later.makedate = later.makedate.addDays(1);
    procs::correctRecord(c, later);
    // Removes the fourth record instead of changing it.
    procs::deleteRecord(c, bills[3]);
}

// The seven days of room work: the week up to today when it lies in today's accounting period,
// else the period's first week. The period's first day is also the last one of the period
// before, so the week starts the day after it.
QList<QDate> roomWeek(db::Connection& c)
{
    const QDate today = QDate::currentDate();
    const int closing =
        db::Query(QStringLiteral("SELECT setdate FROM sysInfo LIMIT 1"), c).scalar().toInt();
    // A setdate outside 1–31 falls back to closing day 25.
    const Period period = accountingPeriodFor(closing >= 1 && closing <= 31 ? closing : 25, today);
    // If the period started three days ago, today-6 is not after its start, so the week begins the
    // day after the start (today-2) and runs seven days, ending past today.
    const QDate first =
        today.addDays(-6) > period.start ? today.addDays(-6) : period.start.addDays(1);
    QList<QDate> days;
    for (int i = 0; i < 7; ++i) days << first.addDays(i);
    return days;
}

// Money from tenths (a point score, hours, a price with one decimal): exact.
Money tenths(int value)
{
    // One tenth maps to 1000 units, so 12 tenths (1.2) become 12000 units with no rounding.
    return Money::fromUnits(qint64(value) * 1000);
}

// Cutting-room points: the first four cutters, every day of the week but Sunday, points per
// hour times hours.
void cuttingRoomPoints(db::Connection& c, const QList<QDate>& week)
{
    // Indices rotate with the day, so each cutter's figures change from day to day.
    const int points[] = {12, 15, 18, 20};  // tenths
    const int hours[] = {80, 85, 90, 100};  // tenths
    for (int d = 0; d < week.size(); ++d) {
        // Sunday is skipped here only; the sample, sheet and hourly steps use fixed day indices
        // whatever weekday those fall on.
        if (week[d].dayOfWeek() == Qt::Sunday) continue;
        // Each day covers employees 1001–1004, the first four of the cutting department.
        for (int p = 0; p < 4; ++p) {
            // For p=0 and d=0: f=12 (1.2 points) and h=80 (8.0 hours). Tenths times tenths gives
            // cents, so the total is 960 cents, or 9.60.
            const int f = points[(p + d) % 4];
            const int h = hours[(p * 3 + d) % 4];
            db::Query(
                QStringLiteral(
                    "INSERT INTO caichuang(personnelid, personnelname, deptname, fengshu, "
                    "worktime, totalprice, sintime, beizhu) SELECT personnelid, personnelname, "
                    "deptname, :f, :w, :t, :s, :b FROM personnel WHERE personnelid=:p"),
                c)
                .bind(QStringLiteral(":f"), tenths(f))
                .bind(QStringLiteral(":w"), tenths(h))
                .bind(QStringLiteral(":t"), Money::fromCents(qint64(f) * h))
                .bind(QStringLiteral(":s"), QDateTime(week[d], QTime(0, 0)))
                .bind(QStringLiteral(":b"), p == 0 ? QStringLiteral("拉布、裁剪") : QString())
                .bind(QStringLiteral(":p"), QString::number(1001 + p))
                .exec();
        }
    }
}

// Sample-room pieces: one entry per style, each style once.
void sampleRoomPieces(db::Connection& c, const QList<QDate>& week)
{
    // One sample style: code, name, pieces made and price per piece as text.
    struct Sample {
        const char* kuanhao;
        const char* kuanming;
        int pieces;
        const char* price;
    };
    const Sample samples[] = {{"YB2601", "男装长袖衬衫样衣", 6, "8.50"},
                              {"YB2602", "男装西裤样衣", 4, "12.00"},
                              {"YB2603", "连帽夹克样衣", 3, "25.80"},
                              {"YB2604", "校服T恤样衣", 10, "4.35"}};
    // Samples are dated on days 1 to 4 of the week. Each total is price times pieces, for example
    // 8.50 × 6 = 51.00.
    for (int i = 0; i < 4; ++i) {
        const Sample& s = samples[i];
        const Money price = Money::fromString(QString::fromLatin1(s.price));
        db::Query(QStringLiteral("INSERT INTO banfang(kuanhao, kuanming, jiashu, price, total, "
                                 "sintime, deptname) VALUES(:k, :m, :j, :p, :t, :s, :d)"),
                  c)
            .bind(QStringLiteral(":k"), QString::fromLatin1(s.kuanhao))
            .bind(QStringLiteral(":m"), QString::fromUtf8(s.kuanming))
            .bind(QStringLiteral(":j"), s.pieces)
            .bind(QStringLiteral(":p"), price)
            .bind(QStringLiteral(":t"), price * s.pieces)
            .bind(QStringLiteral(":s"), QDateTime(week[i + 1], QTime(0, 0)))
            .bind(QStringLiteral(":d"), QStringLiteral("车缝部"))
            .exec();
    }
}

// Cutting sheets of the orders that were cut, and of one more: the whole order at a cutting
// price per piece.
void cuttingSheets(db::Connection& c, const QList<QDate>& week)
{
    // SH2601 and XK2601 were cut in lots above; JK2601 gets a sheet without any lot.
    const QPair<const char*, const char*> sheets[] = {
        {"SH2601", "0.15"}, {"XK2601", "0.18"}, {"JK2601", "0.32"}};
    for (int i = 0; i < 3; ++i) {
        const QString makeid = QString::fromLatin1(sheets[i].first);
        const Money price = Money::fromString(QString::fromLatin1(sheets[i].second));
        // The quantity is the order's makeidtotal. SH2601 has 1750 pieces, which at 0.15 gives
        // 262.50. Sheets are dated on days 0, 2 and 4 of the week.
        const int pieces =
            scalar(c, QStringLiteral("SELECT makeidtotal FROM zhdan WHERE makeid=:m"),
                   QStringLiteral(":m"), makeid);
        db::Query(QStringLiteral("INSERT INTO gongjiachuang(danhao, mingcheng, shuliang, price, "
                                 "total, sintime, deptname) SELECT makeid, makeidname, "
                                 "makeidtotal, :p, :t, :s, :d FROM zhdan WHERE makeid=:m"),
                  c)
            .bind(QStringLiteral(":p"), price)
            .bind(QStringLiteral(":t"), price * pieces)
            .bind(QStringLiteral(":s"), QDateTime(week[i * 2], QTime(0, 0)))
            .bind(QStringLiteral(":d"), QStringLiteral("裁床部"))
            .bind(QStringLiteral(":m"), makeid)
            .exec();
    }
}

// Hourly work: the first three employees of each department, three days of the week. Hours
// and price have 2 places; the total is their product rounded half up to the cent.
void hourlyWork(db::Connection& c, const QList<QDate>& week)
{
    // 250 means 2.50 hours.
    const int hours[] = {250, 375, 125, 400};       // hundredths
    // 1250 means 12.50 yuan per hour.
    const int prices[] = {1250, 1165, 1380, 1005};  // hundredths of a yuan
    const QStringList notes = {QStringLiteral("返工"), QStringLiteral("杂工"),
                               QStringLiteral("搬运")};
    // The first id of each department as workforce assigns them: cutting, sewing and finishing.
    const int firstOfDept[] = {1001, 1009, 1049};
    for (int d = 0; d < 3; ++d)
        for (int e = 0; e < 3; ++e)
            for (int day : {1, 3, 5}) {
                // For d=0, e=0 and day=1: h=375 and p=1250. Hundredths times hundredths gives
                // 468750 ten-thousandths, which is 46.875 and rounds half up to 46.88.
                const int h = hours[(d + e + day) % 4];
                const int p = prices[(d * 2 + e) % 4];
                db::Query(
                    QStringLiteral(
                        "INSERT INTO workertime(personnelid, personnelname, deptname, worktime, "
                        "price, total, sintime, servertime, beizhu) SELECT personnelid, "
                        "personnelname, deptname, :w, :p, :t, :s, :v, :b FROM personnel "
                        "WHERE personnelid=:i"),
                    c)
                    .bind(QStringLiteral(":w"), Money::fromCents(h))
                    .bind(QStringLiteral(":p"), Money::fromCents(p))
                    .bind(QStringLiteral(":t"), Money::fromUnits(qint64(h) * p).roundedToCents())
                    .bind(QStringLiteral(":s"), QDateTime(week[day], QTime(0, 0)))
                    .bind(QStringLiteral(":v"), QDateTime(week[day], QTime(18, 0)))
                    .bind(QStringLiteral(":b"), notes[(e + day) % 3])
                    .bind(QStringLiteral(":i"), QString::number(firstOfDept[d] + e))
                    .exec();
            }
}

// Work paid without coupons, in one week of today's accounting period.
void roomWork(db::Connection& c)
{
    // Computes the week once and passes it to all four steps, so every entry falls within the same
    // seven days; the steps index days 0 to 5.
    const QList<QDate> week = roomWeek(c);
    cuttingRoomPoints(c, week);
    sampleRoomPieces(c, week);
    cuttingSheets(c, week);
    hourlyWork(c, week);
}

}  // namespace

// Steps run in dependency order. Orders needs the sets and customers; lots need the orders; coupon
// scans need the lots and the sewing employees; corrections need the scanned bills.
void fill(db::Connection& c)
{
    // Opens the transaction before the first write; commit is called only after the last step.
    db::Transaction tx(c);
    company(c);
    clerk(c);
    coloursAndSizes(c);
    customers(c);
    orders(c);
    lots(c);
    workforce(c);
    collectedCoupons(c);
    corrections(c);
    production(c);
    logistics(c);
    roomWork(c);
    attendance(c);
    payroll(c);
    // Commits only after every step has run.
    tx.commit();
}

}  // namespace demo
