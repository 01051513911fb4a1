/*
 * Tests report::print while setPrintToPdfDir names a folder. The expected behaviour: each job is
 * written as print-N.pdf, where N is one more than the highest print-N.pdf found; a missing folder
 * is created; no existing file is ever overwritten. job builds a small list report, put seeds
 * files with known bytes, and contents and filesIn read the folder back. Each test gets its own
 * temporary folder, and cleanup clears the print folder and warns about any boxes that were shown.
 */
#include "common/listreport.h"
#include "common/output.h"
#include "support/fakemessages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Printing into a folder instead of a printer: every job becomes the next numbered PDF, and no
// file already in the folder, from an earlier run or from another program, is ever overwritten
// (a printerless workstation keeps its unprinted tickets there).
class TestPrintToPdf : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void numbersGoOnAfterTheHighest_data();
    void numbersGoOnAfterTheHighest();
    void secondRunKeepsTheFirstRunsFiles();
    void numberTakenMeanwhileIsSkipped();

private:
    std::unique_ptr<FakeMessages> boxes_;
};

namespace {

report::Document job(const QString& title, int rows)
{
    report::ListReport r;
    r.title = title;
    r.columns = {{QStringLiteral("编号"), 1}, {QStringLiteral("名称"), 3}};
    for (int i = 0; i < rows; ++i)
        r.rows.append({QString::number(i + 1), QStringLiteral("%1 %2").arg(title).arg(i + 1)});
    return report::layout(r);
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    // An unreadable or missing file gives empty bytes, which never equal the expected contents.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A QVERIFY2 failure here returns only from put; the test records the failure and carries on.
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}

QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

}  // namespace

void TestPrintToPdf::init()
{
    boxes_ = std::make_unique<FakeMessages>();
}

void TestPrintToPdf::cleanup()
{
    report::setPrintToPdfDir(QString());
    // Boxes shown during a test are reported as warnings rather than failures.
    if (boxes_ && !boxes_->shown.isEmpty()) qWarning() << "messages:" << boxes_->texts();
    boxes_.reset();
}

void TestPrintToPdf::numbersGoOnAfterTheHighest_data()
{
    // The folder is relative to a fresh QTemporaryDir; empty means the directory itself.
    QTest::addColumn<QString>("folder");  // below a fresh temporary directory
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("next");
    QTest::newRow("empty folder") << "" << QStringList() << "print-0001.pdf";
    QTest::newRow("missing folder is made") << "out/tickets" << QStringList() << "print-0001.pdf";
    QTest::newRow("after an earlier job")
        << "" << QStringList{"print-0001.pdf"} << "print-0002.pdf";
    // The highest number is 7, so the next is 8 and the gaps at 2 and 4 to 6 stay unused.
    QTest::newRow("a gap is not filled")
        << "" << QStringList{"print-0001.pdf", "print-0007.pdf", "print-0003.pdf"}
        << "print-0008.pdf";
    // Five-digit numbers are read too, so 12345 leads to 12346; four digits is only the minimum
    // width.
    QTest::newRow("beyond four digits")
        << "" << QStringList{"print-12345.pdf", "print-0999.pdf"} << "print-12346.pdf";
    // Only names of the form print-<digits>.pdf count; the highest here is 3, so the next is 4.
    QTest::newRow("other files do not count")
        << "" << QStringList{"print-0003.pdf",     "print-0009.txt", "print-x.pdf",
                             "print-0040.pdf.bak", "notes-0050.pdf", "xprint-0060.pdf"}
        << "print-0004.pdf";
}

void TestPrintToPdf::numbersGoOnAfterTheHighest()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, present);
    QFETCH(QString, next);
    QTemporaryDir root;
    const QString dir = folder.isEmpty() ? root.path() : root.filePath(folder);
    for (const QString& name : present)
        put(QDir(dir).filePath(name), QByteArray("earlier ") + name.toUtf8());
    report::setPrintToPdfDir(dir);
    QVERIFY(report::print(job(QStringLiteral("工票"), 3)));
    QStringList expected = present;
    expected << next;
    expected.sort();
    QCOMPARE(filesIn(dir), expected);
    // The new file must begin with the %PDF header.
    QVERIFY(contents(QDir(dir).filePath(next)).startsWith("%PDF"));
    for (const QString& name : present)
        QCOMPARE(contents(QDir(dir).filePath(name)), QByteArray("earlier ") + name.toUtf8());
}

void TestPrintToPdf::secondRunKeepsTheFirstRunsFiles()
{
    QTemporaryDir dir;
    // The first run prints two jobs.
    report::setPrintToPdfDir(dir.path());
    QVERIFY(report::print(job(QStringLiteral("第一批"), 3)));
    QVERIFY(report::print(job(QStringLiteral("第二批"), 60)));
    const QByteArray first = contents(dir.filePath(QStringLiteral("print-0001.pdf")));
    const QByteArray second = contents(dir.filePath(QStringLiteral("print-0002.pdf")));
    QVERIFY(first.startsWith("%PDF"));
    QVERIFY(second.startsWith("%PDF"));
    QVERIFY(first != second);
    // The next run starts by naming the same folder.
    report::setPrintToPdfDir(dir.path());
    QVERIFY(report::print(job(QStringLiteral("第三批"), 5)));
    QVERIFY(report::print(job(QStringLiteral("第四批"), 5)));
    QCOMPARE(filesIn(dir.path()),
             (QStringList{"print-0001.pdf", "print-0002.pdf", "print-0003.pdf", "print-0004.pdf"}));
    QCOMPARE(contents(dir.filePath(QStringLiteral("print-0001.pdf"))), first);
    QCOMPARE(contents(dir.filePath(QStringLiteral("print-0002.pdf"))), second);
    QVERIFY(contents(dir.filePath(QStringLiteral("print-0003.pdf"))).startsWith("%PDF"));
}

void TestPrintToPdf::numberTakenMeanwhileIsSkipped()
{
    QTemporaryDir dir;
    report::setPrintToPdfDir(dir.path());
    QVERIFY(report::print(job(QStringLiteral("本机"), 3)));
    // Another program printing into the same folder takes the next numbers first.
    const QByteArray theirs("another program's job");
    // These files appear after the first print, so the number must be chosen from what the folder
    // holds at each print: the next jobs land at 4 and 5.
    put(dir.filePath(QStringLiteral("print-0002.pdf")), theirs);
    put(dir.filePath(QStringLiteral("print-0003.pdf")), theirs);
    QVERIFY(report::print(job(QStringLiteral("本机"), 4)));
    QVERIFY(report::print(job(QStringLiteral("本机"), 5)));
    QCOMPARE(filesIn(dir.path()), (QStringList{"print-0001.pdf", "print-0002.pdf", "print-0003.pdf",
                                               "print-0004.pdf", "print-0005.pdf"}));
    QCOMPARE(contents(dir.filePath(QStringLiteral("print-0002.pdf"))), theirs);
    QCOMPARE(contents(dir.filePath(QStringLiteral("print-0003.pdf"))), theirs);
    QVERIFY(contents(dir.filePath(QStringLiteral("print-0004.pdf"))).startsWith("%PDF"));
    QVERIFY(contents(dir.filePath(QStringLiteral("print-0005.pdf"))).startsWith("%PDF"));
}

QTEST_MAIN(TestPrintToPdf)
#include "tst_printtopdf.moc"
