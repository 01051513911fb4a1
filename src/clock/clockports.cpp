/*
 * Reads and writes the device path of each port in QSettings, opening the store afresh for each
 * call.
 */
#include "clock/clockports.h"

#include <QSettings>

namespace clocks {

namespace {

constexpr char kGroup[] = "clockports";

std::unique_ptr<QSettings> store()
{
    auto s = std::make_unique<QSettings>(QStringLiteral("ventrel"), QStringLiteral("clocks"));
    s->beginGroup(QLatin1String(kGroup));
    return s;
}

}  // namespace

QString defaultDevicePath(int port)
{
    // Port 1 gives /dev/ttyS0 and port 3 /dev/ttyS2; port 0 and negative ports also give
    // /dev/ttyS0.
    return QStringLiteral("/dev/ttyS%1").arg(qMax(0, port - 1));
}

QString devicePath(int port)
{
    const QString path = store()->value(QString::number(port)).toString().trimmed();
    return path.isEmpty() ? defaultDevicePath(port) : path;
}

void setDevicePath(int port, const QString& path)
{
    auto s = store();
    const QString p = path.trimmed();
    // A path equal to the default is removed rather than kept, so configuredPorts shows only real
    // overrides; sync writes the change at once.
    if (p.isEmpty() || p == defaultDevicePath(port))
        s->remove(QString::number(port));
    else
        s->setValue(QString::number(port), p);
    s->sync();
}

QMap<int, QString> configuredPorts()
{
    auto s = store();
    QMap<int, QString> ports;
    const QStringList keys = s->childKeys();
    for (const QString& key : keys) {
        bool ok = false;
        const int port = key.toInt(&ok);
        // Keys that are not whole numbers are skipped.
        if (ok) ports.insert(port, s->value(key).toString());
    }
    return ports;
}

}  // namespace clocks
