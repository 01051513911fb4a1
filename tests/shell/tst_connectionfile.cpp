/*
 * Checks how connectionfile finds, places and writes the connection-string file. Most tests build
 * a Places set under one root with placesIn, so each place is a distinct subfolder and nothing
 * outside the root is touched. The find test writes files into a temporary root and makes some of
 * them unreadable. It expects find to return the first readable file, in an order that depends on
 * buildTree, to list the skipped files and to warn about each one. The path tests use a root that
 * is never created and compare only strings; the last test changes environment variables and
 * restores them before checking.
 */
#include "common/connectionstring.h"
#include "shell/connectionfile.h"
#include "support/unreadablefile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using connectionfile::Place;

// Registering Place as a metatype lets it be a QTest data column, be read with QFETCH and be
// printed by QCOMPARE on a mismatch.
Q_DECLARE_METATYPE(connectionfile::Place)

namespace {

// The three files by their initial: B beside the program, U the user's, S the system-wide.
const QList<std::pair<QChar, Place>> kLetters = {{QLatin1Char('B'), Place::BesideProgram},
                                                 {QLatin1Char('U'), Place::User},
                                                 {QLatin1Char('S'), Place::System}};

// Puts every folder under root, so test files never mix with real ones; with root /r the program
// folder is /r/bin, which the build-tree rows of commandLinePaths resolve against.
connectionfile::Places placesIn(const QString& root, bool buildTree)
{
    connectionfile::Places p;
    p.programDir = root + QStringLiteral("/bin");
    p.buildTree = buildTree;
    p.userDir = root + QStringLiteral("/config/ventrel");
    p.systemDir = root + QStringLiteral("/etc/ventrel");
    p.dataDir = root + QStringLiteral("/data/ventrel");
    return p;
}

// Gives each place its own text through the enum's integer value, so comparing found.text with
// textOf(expected) proves which file was read, not just that some file was.
QString textOf(Place place)
{
    return QStringLiteral("Provider=SQLite;Data Source=%1.db").arg(static_cast<int>(place));
}

// Creates the parent folders first because the temporary root starts empty. Returns false when
// opening fails or write reports -1; QFile's destructor closes the file on return.
bool writeFile(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) >= 0;
}

}  // namespace

class TestConnectionFile : public QObject {
    Q_OBJECT
private slots:
    // Any warning fails the current test unless an earlier ignoreMessage matched it, so each
    // expected skipped-file warning must be announced before find runs. The pattern holds for one
    // test function only, hence init.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void firstReadableFileWins_data();
    void firstReadableFileWins();
    void writePlaceAndRelativeBase_data();
    void writePlaceAndRelativeBase();
    void commandLinePaths_data();
    void commandLinePaths();
    void writeCreatesTheFolder();
    void standardPlacesFollowTheEnvironment();
};

void TestConnectionFile::firstReadableFileWins_data()
{
    QTest::addColumn<bool>("buildTree");
    QTest::addColumn<QString>("present");     // files that exist
    QTest::addColumn<QString>("unreadable");  // of those, the ones that cannot be read
    QTest::addColumn<Place>("expected");
    QTest::addColumn<bool>("offersLocalDatabase");

    // Letters in present and unreadable pick files through kLetters. When installed the order is
    // user, system, beside; in the build tree the file beside the program comes first. Only the
    // installed row with no file at all offers the local database; a file that exists but cannot
    // be read, or the build tree, means it is not offered.
    QTest::newRow("installed: user over system over beside") << false << "BUS"
                                                             << "" << Place::User << false;
    QTest::newRow("installed: system over beside") << false << "BS"
                                                   << "" << Place::System << false;
    QTest::newRow("installed: beside last") << false << "B"
                                            << "" << Place::BesideProgram << false;
    QTest::newRow("installed: none") << false << ""
                                     << "" << Place::None << true;
    QTest::newRow("installed: unreadable user skipped") << false << "BUS"
                                                        << "U" << Place::System << false;
    QTest::newRow("installed: unreadable system skipped, no local database")
        << false << "S"
        << "S" << Place::None << false;
    QTest::newRow("build tree: beside first") << true << "BUS"
                                              << "" << Place::BesideProgram << false;
    QTest::newRow("build tree: user over system") << true << "US"
                                                  << "" << Place::User << false;
    QTest::newRow("build tree: unreadable beside skipped") << true << "BS"
                                                           << "B" << Place::System << false;
    QTest::newRow("build tree: none, no local database") << true << ""
                                                         << "" << Place::None << false;
}

void TestConnectionFile::firstReadableFileWins()
{
    QFETCH(bool, buildTree);
    QFETCH(QString, present);
    QFETCH(QString, unreadable);
    QFETCH(Place, expected);
    QFETCH(bool, offersLocalDatabase);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    // The loop runs in kLetters order B, U, S, so unreadablePaths lists paths in that order; each
    // row has at most one unreadable file.
    const connectionfile::Places places = placesIn(root.path(), buildTree);
    QStringList unreadablePaths;
    for (const auto& [letter, place] : kLetters) {
        const QString path = connectionfile::filePath(places, place);
        if (!present.contains(letter)) continue;
        // Trailing blank lines are no part of the string.
        QVERIFY(writeFile(path, textOf(place) + QStringLiteral("\n\n")));
        if (unreadable.contains(letter)) {
            QVERIFY(testfiles::makeUnreadable(path));
            unreadablePaths << path;
            // ignoreMessage must be registered before find emits the warning, or the pattern set
            // in init would fail the test. The path is regex-escaped because temporary paths can
            // hold characters, such as dots, that are special in a pattern.
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("^connection file %1 skipped")
                                                        .arg(QRegularExpression::escape(path))));
        }
    }

    const connectionfile::Found found = connectionfile::find(places);
    // Permissions are restored right after find and before any comparison can end the test early,
    // so no file stays unreadable inside the temporary folder when it is removed.
    for (const QString& path : unreadablePaths)
        QFile::setPermissions(path, QFileDevice::ReadUser | QFileDevice::WriteUser);

    QCOMPARE(found.place, expected);
    // Skipped files are reported by path even when a later file is used, as in the row where the
    // user's file is unreadable and the system file wins.
    QCOMPARE(found.unreadable, unreadablePaths);
    if (expected == Place::None) {
        QVERIFY(found.path.isEmpty());
        QVERIFY(found.text.isEmpty());
    } else {
        QCOMPARE(found.path, connectionfile::filePath(places, expected));
        QCOMPARE(found.text, textOf(expected));
    }
    QCOMPARE(connectionfile::offersLocalDatabase(places, found), offersLocalDatabase);
}

void TestConnectionFile::writePlaceAndRelativeBase_data()
{
    QTest::addColumn<bool>("buildTree");
    QTest::addColumn<bool>("withUserDir");
    QTest::addColumn<Place>("writePlace");
    QTest::addColumn<QString>("baseOfUserFile");  // folder under the root

    // All rows expect the same data folder, so relative names in the user and system files resolve
    // there whether or not this is a build tree; only the place that gets written changes.
    QTest::newRow("build tree writes beside")
        << true << true << Place::BesideProgram << "/data/ventrel";
    QTest::newRow("installed writes the user's file")
        << false << true << Place::User << "/data/ventrel";
    QTest::newRow("installed without a home writes beside")
        << false << false << Place::BesideProgram << "/data/ventrel";
}

void TestConnectionFile::writePlaceAndRelativeBase()
{
    QFETCH(bool, buildTree);
    QFETCH(bool, withUserDir);
    QFETCH(Place, writePlace);
    QFETCH(QString, baseOfUserFile);

    // The test creates nothing under /r; every expected value is a path string built from
    // placesIn.
    const QString root = QStringLiteral("/r");
    connectionfile::Places places = placesIn(root, buildTree);
    // With userDir cleared, the installed case writes beside the program, as the third row
    // expects.
    if (!withUserDir) places.userDir.clear();
    QCOMPARE(connectionfile::writePlace(places), writePlace);
    // Relative names beside the program stay beside it; the others live in the data folder.
    QCOMPARE(connectionfile::relativeBase(places, Place::BesideProgram), places.programDir);
    QCOMPARE(connectionfile::relativeBase(places, Place::User), root + baseOfUserFile);
    QCOMPARE(connectionfile::relativeBase(places, Place::System), root + baseOfUserFile);
    // The local database is a file in the data folder whatever buildTree is.
    QCOMPARE(connectionfile::localDatabasePath(places),
             root + QStringLiteral("/data/ventrel/ventrel.db"));
}

void TestConnectionFile::commandLinePaths_data()
{
    QTest::addColumn<bool>("buildTree");
    QTest::addColumn<QString>("dataSource");
    QTest::addColumn<QString>("file");  // the SQLite file the string names

    // In the build tree, relative names resolve against the program folder /r/bin; when installed,
    // against the current directory passed in, /home/u/factory. So ../x.db when installed becomes
    // /home/u/factory/../x.db, which cleans to /home/u/x.db. Absolute names are kept as given.
    QTest::newRow("build tree: relative beside the program") << true << "ventrel.db"
                                                             << "/r/bin/ventrel.db";
    QTest::newRow("build tree: relative with a folder") << true << "db/ventrel.db"
                                                        << "/r/bin/db/ventrel.db";
    QTest::newRow("build tree: absolute") << true << "/srv/x.db"
                                          << "/srv/x.db";
    QTest::newRow("installed: relative in the current directory") << false << "ventrel.db"
                                                                  << "/home/u/factory/ventrel.db";
    QTest::newRow("installed: relative with a folder") << false << "../x.db"
                                                       << "/home/u/x.db";
    QTest::newRow("installed: absolute") << false << "/srv/x.db"
                                         << "/srv/x.db";
}

void TestConnectionFile::commandLinePaths()
{
    QFETCH(bool, buildTree);
    QFETCH(QString, dataSource);
    QFETCH(QString, file);

    const connectionfile::Places places = placesIn(QStringLiteral("/r"), buildTree);
    // commandLineBase picks the base, and parseConnectionString resolves Data Source against it.
    const QString base = connectionfile::commandLineBase(places, QStringLiteral("/home/u/factory"));
    const db::ParsedConnection parsed = db::parseConnectionString(
        QStringLiteral("Provider=SQLite;Data Source=%1").arg(dataSource), base);
    // settings is empty when parsing fails; the error text is then printed with the failure.
    QVERIFY2(parsed.settings, qPrintable(parsed.error));
    // The parsed file may keep .. segments, so only the cleaned form is compared.
    QCOMPARE(QDir::cleanPath(parsed.settings->file), file);
}

void TestConnectionFile::writeCreatesTheFolder()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // Neither a nor b exists yet, so write has to create both folders.
    const QString path = root.filePath(QStringLiteral("a/b/configdata.txt"));
    QString error;
    QVERIFY2(
        connectionfile::write(path, QStringLiteral("Provider=SQLite;Data Source=x.db"), &error),
        qPrintable(error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file holds the text followed by exactly one newline.
    QCOMPARE(f.readAll(), QByteArray("Provider=SQLite;Data Source=x.db\n"));
}

void TestConnectionFile::standardPlacesFollowTheEnvironment()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QByteArray names[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "VENTREL_SYSTEM_CONFIG_DIR"};
    // std::optional tells a variable that was unset apart from one set to an empty value, so each
    // is restored exactly as it was.
    QList<std::pair<QByteArray, std::optional<QByteArray>>> saved;
    for (const QByteArray& name : names)
        saved.append({name, qEnvironmentVariableIsSet(name.constData())
                                ? std::optional(qgetenv(name.constData()))
                                : std::nullopt});
    // Both XDG variables point into the temporary root, so the user and data folders land there
    // under a program subfolder, as the comparisons below show.
    qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("data")).toUtf8());
    qputenv("VENTREL_SYSTEM_CONFIG_DIR", root.filePath(QStringLiteral("etc")).toUtf8());
    // standardPlaces is read twice: once with the system override set and once without it, to see
    // the default system folder.
    const connectionfile::Places overridden = connectionfile::standardPlaces();
    qunsetenv("VENTREL_SYSTEM_CONFIG_DIR");
    const connectionfile::Places plain = connectionfile::standardPlaces();
    // Restored before any QCOMPARE, because a failing comparison returns at once and would leave
    // the variables changed for the rest of the run.
    for (const auto& [name, value] : saved) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }

    QCOMPARE(overridden.userDir, root.filePath(QStringLiteral("config/ventrel")));
    QCOMPARE(overridden.dataDir, root.filePath(QStringLiteral("data/ventrel")));
    QCOMPARE(overridden.systemDir, root.filePath(QStringLiteral("etc")));
    QCOMPARE(plain.systemDir, QStringLiteral("/etc/ventrel"));
    // The program folder is the folder of the running test executable.
    QCOMPARE(overridden.programDir, QCoreApplication::applicationDirPath());
}

QTEST_GUILESS_MAIN(TestConnectionFile)
#include "tst_connectionfile.moc"
