/*
 * Reads a punch file as text, decoding it as UTF-8 or else GB18030, and splits it into lines. Each
 * line passes through the clock protocol parser and then punchProblem, and ends up either as a
 * good punch with its line number or as a bad line with a reason. previewLines decodes only the
 * first lines, for display. storePunchFile writes the good punches in batches of kStepPunches
 * inside one transaction and reports progress before each batch.
 */
#include "attendance/punchimport.h"

#include "clock/clock.h"
#include "clock/clockprotocol.h"
#include "common/db.h"

#include <QFile>
#include <QStringDecoder>

namespace attendance {

namespace {

constexpr int kStepPunches = 2000;  // punches stored between two progress reports

// UTF-8 is tried strictly first. GB18030 is tried only after a UTF-8 error and only when the codec
// is available. When both fail, fromUtf8 is used as a last resort.
QString decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    QStringDecoder gb("GB18030");
    if (gb.isValid()) {
        text = gb.decode(bytes);
        if (!gb.hasError()) return text;
    }
    return QString::fromUtf8(bytes);
}

QString clockText(const QString& clock)
{
    bool ok = false;
    const int n = clock.toInt(&ok);
    // Only a non-negative integer is reformatted; text such as "A1" or "-3" passes through
    // unchanged.
    return ok && n >= 0 ? clocks::clockNumberText(n) : clock;
}

}  // namespace

PunchFile parsePunchText(const QString& text)
{
    PunchFile file;
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool first = true;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        // The byte-order mark is removed only from the first line, after its trailing \r has been
        // chopped.
        if (i == 0 && line.startsWith(QChar(0xFEFF))) line.remove(0, 1);
        clocks::protocol::FileLine fields;
        const auto kind = clocks::protocol::parseFileLine(line, first, &fields);
        // first stays true through leading blank lines and turns false at the first line that is
        // not a blank skip, so the parser's flag marks the first non-blank line.
        first = first && kind == clocks::protocol::FileLineKind::Skip && line.trimmed().isEmpty();
        if (kind == clocks::protocol::FileLineKind::Skip) continue;
        if (kind == clocks::protocol::FileLineKind::Bad) {
            // Line numbers count from 1 over every split line, blank and skipped ones included, so
            // they match the file as an editor shows it.
            file.bad << BadPunchLine{i + 1, line, QStringLiteral("应为卡号、刷卡时间、机号三项")};
            continue;
        }
        const procs::Punch punch{fields.card, fields.when, clockText(fields.clock)};
        const QString problem = procs::punchProblem(punch);
        if (!problem.isEmpty()) {
            file.bad << BadPunchLine{i + 1, line, problem};
            continue;
        }
        file.punches << punch;
        // lineNumbers stays parallel to punches: entry k is the file line of punch k.
        file.lineNumbers << i + 1;
    }
    return file;
}

bool readPunchFile(const QString& path, PunchFile* file, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return false;
    }
    *file = parsePunchText(decode(f.readAll()));
    return true;
}

QStringList previewLines(const QString& path, int count)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArray head;
    int lines = 0;
    while (!f.atEnd() && lines < count) {
        head += f.readLine();
        ++lines;
    }
    // The lines read so far are decoded together, so one charset choice covers the whole preview;
    // an unopenable file gives an empty list.
    QStringList out = decode(head).split(QLatin1Char('\n'));
    for (QString& line : out)
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    // A trailing newline leaves an empty last piece, which is dropped.
    if (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
    if (!out.isEmpty() && out.first().startsWith(QChar(0xFEFF))) out.first().remove(0, 1);
    return out;
}

procs::PunchCounts storePunchFile(db::Connection& c, const PunchFile& file,
                                  const longjob::Progress& progress)
{
    procs::PunchCounts counts;
    const int total = int(file.punches.size());
    // Rounds up: 4500 punches give (4500 + 1999) / 2000 = 3 batches of 2000, 2000 and 500; zero
    // punches give no steps and an empty commit.
    const int steps = (total + kStepPunches - 1) / kStepPunches;
    db::Transaction tx(c);
    for (int step = 0; step < steps; ++step) {
        longjob::checkpoint(progress, step, steps, QStringLiteral("导入刷卡记录"));
        counts += procs::insertPunches(c, file.punches.mid(step * kStepPunches, kStepPunches));
    }
    // The commit comes only after every batch is inserted, so the counts returned cover the whole
    // file.
    tx.commit();
    return counts;
}

}  // namespace attendance
