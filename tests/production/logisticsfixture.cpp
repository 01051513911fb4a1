/*
 * Writes the logistics test data. Each helper inserts rows into one table, either through
 * testseed::insert or, where a later row needs the key the database assigns, through
 * insertReturning. analysisFixture calls them in order inside one db::Transaction. Customers and
 * the colour set come first because orders and document headers reference their returned keys.
 * Then come orders with their processes, departments and employees, the cut lot and its bundles,
 * and the piece records. Last, each document header is followed by its number reservation and its
 * two-line colour and size breakdown, whose quantities add up to the header's amount.
 */
#include "logisticsfixture.h"

#include "common/db.h"
#include "common/money.h"
#include "support/seed.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>

namespace testfixture {

namespace {

using testseed::insert;

// Decodes the literal as UTF-8 so the Chinese names and colours in this file reach the database
// unchanged.
QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// Document and order dates are the day at midnight; record dates are days.
QString at(const QDate& day)
{
    return db::dateTimeText(QDateTime(day, QTime(0, 0)));
}

QVariant money(const char* text)
{
    // Parses a decimal literal such as "0.50" with Money::fromString and wraps it so it binds as a
    // Money value, not as text.
    return QVariant::fromValue(Money::fromString(QString::fromLatin1(text)));
}

// These are typed values that carry no data. order() tests price with isNull(), so passing kNoText
// as the price gives an order without a price. kNoNumber is passed as kid for the order that has
// no colour set.
const QVariant kNoText(QMetaType::fromType<QString>());
const QVariant kNoNumber(QMetaType::fromType<int>());

// Inserts one row and returns the key the database gave it.
QVariant insertReturning(const QString& table, const QStringList& columns,
                         const QVariantList& values, const QString& key)
{
    // Builds one named placeholder per column. For columns a,b,c the statement reads INSERT INTO
    // t(a,b,c) VALUES(:v0,:v1,:v2) RETURNING key, so values must line up one to one with columns.
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral(":v%1").arg(i);
    db::Query q(QStringLiteral("INSERT INTO %1(%2) VALUES(%3) RETURNING %4")
                    .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')), key));
    for (int i = 0; i < values.size(); ++i) q.bind(marks[i], values[i]);
    q.exec();
    // If no row comes back, a DbError naming the table is thrown, and analysisFixture never
    // reaches its commit.
    if (!q.next()) throw db::DbError(QStringLiteral("no key from ") + table);
    return q.value(0);
}

// Stores the contact in column man and returns custid. The workshop goes through here too, because
// its custid is written on the outsourced and returned headers.
QVariant customer(const QString& name, const char* man)
{
    return insertReturning(QStringLiteral("customer"),
                           {QStringLiteral("customer"), QStringLiteral("man")}, {name, s(man)},
                           QStringLiteral("custid"));
}

// The colour set 衬衫两色: 红, 白 × S, M, L.
QVariant shirtColourSet()
{
    // The returned kid ties the colours (colorzu) and sizes (mazu) to this set. It is also written
    // as kid on the shirt order and on both outsourcing headers.
    const QVariant kid =
        insertReturning(QStringLiteral("colortitle"), {QStringLiteral("kuangname")}, {kShirtSet},
                        QStringLiteral("kid"));
    for (const char* colour : {"红", "白"}) {
        const QVariant sysid = insertReturning(
            QStringLiteral("color"), {QStringLiteral("color"), QStringLiteral("colorname")},
            {s(colour), s(colour)}, QStringLiteral("sysid"));
        insert(QStringLiteral("colorzu"), {QStringLiteral("kid"), QStringLiteral("sysid")},
               {kid, sysid});
    }
    for (const char* size : {"S", "M", "L"}) {
        const QVariant id = insertReturning(QStringLiteral("ma"), {QStringLiteral("ma")}, {s(size)},
                                            QStringLiteral("id"));
        insert(QStringLiteral("mazu"), {QStringLiteral("id"), QStringLiteral("kid")}, {id, kid});
    }
    return kid;
}

void order(const QString& makeid, const QString& name, int total, const QVariant& price,
           const QDate& ordered, const QDate& due, const QVariant& custid, const QVariant& kid)
{
    // For the shirt this gives 20.00 × 100 = 2000.00. The trousers pass kNoText as price, so
    // totalmoney also gets an empty string-typed value.
    const QVariant totalMoney = price.isNull() ? QVariant(QMetaType::fromType<QString>())
                                               : QVariant::fromValue(price.value<Money>() * total);
    insert(QStringLiteral("zhdan"),
           {QStringLiteral("makeid"), QStringLiteral("makeidname"), QStringLiteral("makeidtotal"),
            QStringLiteral("makedate"), QStringLiteral("custid"), QStringLiteral("saledate"),
            QStringLiteral("price"), QStringLiteral("kid"), QStringLiteral("totalmoney")},
           {makeid, name, total, at(ordered), custid, at(due), price, kid, totalMoney});
}

struct Process {
    const char* name;
    const char* price;  // nullptr: none
    const char* dept;
};

void processes(const QString& makeid, int required, const QList<Process>& list)
{
    // worktotal stores the process range 1..N, so workid in workname is one-based: k = 0 gives
    // workid 1. Every process gets the same maketotal, which is the order's required quantity.
    insert(QStringLiteral("worktotal"),
           {QStringLiteral("makeid"), QStringLiteral("starwork"), QStringLiteral("endwork")},
           {makeid, 1, int(list.size())});
    for (int k = 0; k < list.size(); ++k)
        insert(QStringLiteral("workname"),
               {QStringLiteral("makeid"), QStringLiteral("workid"), QStringLiteral("workname"),
                QStringLiteral("price"), QStringLiteral("maketotal"), QStringLiteral("deptname")},
               {makeid, k + 1, s(list[k].name), list[k].price ? money(list[k].price) : kNoText,
                required, s(list[k].dept)});
}

void department(const QString& id, const char* name)
{
    insert(QStringLiteral("dept"), {QStringLiteral("deptid"), QStringLiteral("deptname")},
           {id, s(name)});
}

struct Employee {
    const char* number;
    const char* name;
    QString deptId;
    const char* dept;
};

void employee(const Employee& e)
{
    // Every employee gets the same type, 计件, and carries both the department id and its name.
    insert(QStringLiteral("personnel"),
           {QStringLiteral("personnelid"), QStringLiteral("personnelname"),
            QStringLiteral("deptid"), QStringLiteral("deptname"), QStringLiteral("type")},
           {s(e.number), s(e.name), e.deptId, s(e.dept), s("计件")});
}

// A record keyed by hand (no barcode) by the employee, in the department at collection.
void record(const Employee& e, int workid, const char* workname, int amount, const char* price,
            const QDate& day)
{
    // Each record is on kShirt with makeidtotal 100. deptname is copied from the employee, not
    // looked up, and makedate is written with dateText as a plain day.
    insert(QStringLiteral("countmakeid"),
           {QStringLiteral("personnelid"), QStringLiteral("personnelname"),
            QStringLiteral("deptname"), QStringLiteral("makeid"), QStringLiteral("workid"),
            QStringLiteral("workname"), QStringLiteral("price"), QStringLiteral("amount"),
            QStringLiteral("makeidtotal"), QStringLiteral("makedate"), QStringLiteral("barcode")},
           {s(e.number), s(e.name), s(e.dept), kShirt, workid, s(workname), money(price), amount,
            100, db::dateText(day), kNoText});
}

void bundle(int zhahao, const char* colour, const char* size, int amount)
{
    // All bundles are on bed 1 of kShirt, the same bed as the cutlot row, and the two bundles of
    // 50 cover the 100 ordered.
    insert(QStringLiteral("printmakeid"),
           {QStringLiteral("makeid"), QStringLiteral("bed"), QStringLiteral("zhahao"),
            QStringLiteral("color"), QStringLiteral("sizename"), QStringLiteral("amount")},
           {kShirt, 1, zhahao, s(colour), s(size), amount});
}

// The document's number as reserved on its day (the first of its prefix that day), and its
// breakdown: red M and white L.
void numberAndBreakdown(const QString& sysdan, const QDate& day, int wflx, int red, int white)
{
    // sttable is the number's first two characters, for example "WF" for kOutsourceNumber, and the
    // sequence is fixed at 1.
    insert(QStringLiteral("Numbercode"),
           {QStringLiteral("Numbercode"), QStringLiteral("sttable"), QStringLiteral("stdate"),
            QStringLiteral("seq")},
           {sysdan, sysdan.left(2), db::dateText(day), 1});
    const QStringList columns = {QStringLiteral("makeid"), QStringLiteral("sysdan"),
                                 QStringLiteral("color"),  QStringLiteral("ma"),
                                 QStringLiteral("acount"), QStringLiteral("wflx")};
    // The caller chooses wflx and the red and white quantities; in every call below they add up to
    // the header's amount.
    insert(QStringLiteral("wfdanmx"), columns, {kShirt, sysdan, s("红"), s("M"), red, wflx});
    insert(QStringLiteral("wfdanmx"), columns, {kShirt, sysdan, s("白"), s("L"), white, wflx});
}

}  // namespace

void analysisFixture()
{
    // commit is reached only if every insert before it succeeds.
    db::Transaction tx;

    const QVariant shirtCustomer = customer(kShirtCustomer, "王经理");
    const QVariant trousersCustomer = customer(kTrousersCustomer, "陈经理");
    const QVariant workshop = customer(kWorkshop, "林厂长");
    const QVariant shirtSet = shirtColourSet();

    order(kShirt, kShirtName, 100, money("20.00"), kShirtOrdered, kShirtDue, shirtCustomer,
          shirtSet);
    processes(kShirt, 100,
              {{"裁片", "0.50", "裁床"},
               {"上领", "0.80", "车缝"},
               {"上袖", "0.60", "车缝"},
               {"包装", "0.20", "后整"}});
    const QStringList mxColumns = {QStringLiteral("makeid"), QStringLiteral("color"),
                                   QStringLiteral("ma"), QStringLiteral("acount"),
                                   QStringLiteral("price")};
    // The two detail lines, 50 red M and 50 white L, add up to the order's 100 pieces at the order
    // price.
    insert(QStringLiteral("zhdanmx"), mxColumns, {kShirt, s("红"), s("M"), 50, money("20.00")});
    insert(QStringLiteral("zhdanmx"), mxColumns, {kShirt, s("白"), s("L"), 50, money("20.00")});

    // Has no price and no colour set; kid gets the int-typed empty value.
    order(kTrousers, kTrousersName, 50, kNoText, kTrousersOrdered, kTrousersDue, trousersCustomer,
          kNoNumber);
    processes(kTrousers, 50, {{"上腰", "0.40", "车缝"}});

    department(kCuttingDeptId, "裁床");
    department(kSewingDeptId, "车缝");
    department(kFinishingDeptId, "后整");
    const Employee e1{"E1", "陈一刀", kCuttingDeptId, "裁床"};
    const Employee e2{"E2", "王二针", kSewingDeptId, "车缝"};
    const Employee e3{"E3", "李三线", kSewingDeptId, "车缝"};
    const Employee e4{"E4", "赵四整", kFinishingDeptId, "后整"};
    // Employees refer to departments by the same id strings inserted just above.
    for (const Employee& e : {e1, e2, e3, e4}) employee(e);

    insert(QStringLiteral("cutlot"),
           {QStringLiteral("makeid"), QStringLiteral("bed"), QStringLiteral("created")},
           {kShirt, 1, at(QDate(2026, 3, 3))});
    bundle(1, "红", "M", 50);
    bundle(2, "白", "L", 50);

    // Process 2 gets 50 + 10 = 60 pieces from two employees at 0.80 and 0.85. Process 4 gets 30 +
    // 70 = 100 pieces on two days. Process 1 is fully done with 100.
    record(e1, 1, "裁片", 100, "0.50", QDate(2026, 3, 3));
    record(e2, 2, "上领", 50, "0.80", QDate(2026, 3, 5));
    record(e3, 2, "上领", 10, "0.85", QDate(2026, 3, 6));
    record(e2, 3, "上袖", 60, "0.60", QDate(2026, 3, 6));
    record(e4, 4, "包装", 30, "0.20", QDate(2026, 3, 6));
    record(e4, 4, "包装", 70, "0.20", QDate(2026, 3, 10));

    // Sent out and come back: the two headers hold the order's name and style.
    const QStringList outColumns = {QStringLiteral("sysdan"),     QStringLiteral("makeid"),
                                    QStringLiteral("makeidname"), QStringLiteral("makeidtotal"),
                                    QStringLiteral("makedate"),   QStringLiteral("custid"),
                                    QStringLiteral("saledate"),   QStringLiteral("price"),
                                    QStringLiteral("typeid"),     QStringLiteral("kid")};
    // zonge, which only the outsourced header carries, is 40 × 1.50 = 60.00.
    insert(QStringLiteral("wfdan"), outColumns + QStringList{QStringLiteral("zonge")},
           {kOutsourceNumber, kShirt, kShirtName, 40, at(kOutsourced), workshop, at(kOutsourced),
            money("1.50"), kSewingWorkType, shirtSet, money("60.00")});
    // The outsourced breakdown uses wflx 0 and gives 20 + 20 = 40, matching the header.
    numberAndBreakdown(kOutsourceNumber, kOutsourced, 0, 20, 20);
    // The returned header reuses every outColumns column except zonge; its breakdown uses wflx 1
    // and gives 15 + 15 = 30.
    insert(QStringLiteral("wfbdan"), outColumns,
           {kReturnNumber, kShirt, kShirtName, 30, at(kReturned), workshop, at(kReturned),
            money("1.50"), kSewingWorkType, shirtSet});
    numberAndBreakdown(kReturnNumber, kReturned, 1, 15, 15);

    // The receipt of 100 matches its wflx 3 breakdown of 50 + 50.
    insert(QStringLiteral("store"),
           {QStringLiteral("sysdan"), QStringLiteral("makeid"), QStringLiteral("acount"),
            QStringLiteral("makedate"), QStringLiteral("handle"), QStringLiteral("beizhu")},
           {kStoreNumber, kShirt, 100, at(kStored), s("周仓管"), s("全部入库")});
    numberAndBreakdown(kStoreNumber, kStored, 3, 50, 50);

    const QStringList saleColumns = {QStringLiteral("sysdan"), QStringLiteral("makeid"),
                                     QStringLiteral("sales"), QStringLiteral("saledate"),
                                     QStringLiteral("man")};
    // Both shipments use wflx 2: 60 (30 + 30) and then 40 (20 + 20), which together equal the 100
    // stored.
    insert(QStringLiteral("salecloth"), saleColumns,
           {kShipmentNumber, kShirt, 60, at(kShipped), s("吴跟单")});
    numberAndBreakdown(kShipmentNumber, kShipped, 2, 30, 30);
    insert(QStringLiteral("salecloth"), saleColumns,
           {kLastShipmentNumber, kShirt, 40, at(kLastShipped), s("吴跟单")});
    numberAndBreakdown(kLastShipmentNumber, kLastShipped, 2, 20, 20);

    // Only here does the whole fixture become one committed write.
    tx.commit();
}

}  // namespace testfixture
