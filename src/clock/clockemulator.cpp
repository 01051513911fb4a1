// ventrel-clock-emulator [--punches FILE] [--clock NN]... [--answer-reads K]
//
// Plays one or more time clocks on a pseudo-terminal, speaking the line protocol of
// clockprotocol.h. The first line on standard output is the device path to open (put it in the
// clock screen's port settings, or open it directly). The clocks are those named by --clock and
// those of the punch file, whose lines hold card number, date-time text and clock number (the
// punch file format of the import). A clock hands out its punches in file order and forgets
// those it has sent, as the real clocks do. With --answer-reads K every clock falls silent after
// answering K batch reads (a clock unplugged in the middle of a reading). Runs until killed.

#include "clock/clockprotocol.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QTextStream>

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <deque>

namespace {

using clocks::protocol::parseLine;

struct Clock {
    std::deque<std::pair<QString, QString>> records;  // card, date-time text
    qint64 offsetMs = 0;                              // the clock's time minus ours
};

QString normalClock(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) : text.trimmed();
}

bool loadPunches(const QString& path, QHash<QString, Clock>& clocks)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    QTextStream in(&file);
    bool first = true;
    while (!in.atEnd()) {
        clocks::protocol::FileLine line;
        const auto kind = clocks::protocol::parseFileLine(in.readLine(), first, &line);
        first = false;
        if (kind == clocks::protocol::FileLineKind::Punch)
            clocks[normalClock(line.clock)].records.emplace_back(line.card, line.when);
    }
    return true;
}

void writeAll(int fd, const QByteArray& data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += n;
    }
}

class Emulator {
public:
    Emulator(QHash<QString, Clock> clocks, int answerReads)
        : clocks_(std::move(clocks)), answerReads_(answerReads)
    {
    }

    // The answer to one request line; empty when the clock stays silent.
    QByteArray answer(const QByteArray& raw)
    {
        const auto line = parseLine(raw);
        if (!line || silent_ || !clocks_.contains(line->clockNumber)) return {};
        Clock& clock = clocks_[line->clockNumber];
        const QString nn = line->clockNumber;
        const auto reply = [&](const QString& text) {
            return (text + QStringLiteral("\r\n")).toUtf8();
        };
        const QString format = QLatin1String(clocks::protocol::kTimeFormat);
        if (line->verb == QLatin1String("TEST")) return reply(QStringLiteral("OK ") + nn);
        if (line->verb == QLatin1String("SETTIME")) {
            const QDateTime when = QDateTime::fromString(line->words.value(0), format);
            if (!when.isValid()) return {};
            clock.offsetMs = QDateTime::currentDateTime().msecsTo(when);
            return reply(QStringLiteral("OK ") + nn);
        }
        if (line->verb == QLatin1String("GETTIME"))
            return reply(
                QStringLiteral("TIME %1 %2")
                    .arg(nn,
                         QDateTime::currentDateTime().addMSecs(clock.offsetMs).toString(format)));
        if (line->verb == QLatin1String("READ")) {
            if (answerReads_ >= 0 && readsAnswered_ >= answerReads_) {
                silent_ = true;
                return {};
            }
            ++readsAnswered_;
            const int capacity = line->words.value(0).toInt();
            QByteArray out;
            int sent = 0;
            while (sent < capacity && !clock.records.empty()) {
                const auto& [card, when] = clock.records.front();
                out += reply(QStringLiteral("REC %1 %2 %3").arg(nn, card, when));
                clock.records.pop_front();
                ++sent;
            }
            return out + reply(QStringLiteral("END %1 %2").arg(nn).arg(sent));
        }
        return {};
    }

private:
    QHash<QString, Clock> clocks_;
    int answerReads_;
    int readsAnswered_ = 0;
    bool silent_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QHash<QString, Clock> clocks;
    int answerReads = -1;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--punches") && i + 1 < args.size()) {
            if (!loadPunches(args[++i], clocks)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(args[i]));
                return 1;
            }
        } else if (a == QLatin1String("--clock") && i + 1 < args.size()) {
            clocks[normalClock(args[++i])];
        } else if (a == QLatin1String("--answer-reads") && i + 1 < args.size()) {
            answerReads = args[++i].toInt();
        } else {
            std::fprintf(stderr,
                         "usage: ventrel-clock-emulator [--punches FILE] [--clock NN]... "
                         "[--answer-reads K]\n");
            return 2;
        }
    }

    int master = -1;
    int slave = -1;
    char name[256] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        std::perror("openpty");
        return 1;
    }
    // Raw line, no echo. The emulator keeps its own end of the slave open, so the master does not
    // report an error between two clients.
    termios tio{};
    ::tcgetattr(slave, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(slave, TCSANOW, &tio);
    std::printf("%s\n", name);
    std::fflush(stdout);

    Emulator emulator(std::move(clocks), answerReads);
    QByteArray pending;
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, -1) < 0) {
            if (errno == EINTR) continue;
            return 1;
        }
        char buffer[512];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            ::usleep(10000);  // the line is being reopened
            continue;
        }
        pending.append(buffer, n);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            writeAll(master, emulator.answer(line));
        }
    }
}
