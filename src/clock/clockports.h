#pragma once
// Which device a port number of the clock list (kaname.com, a code of the ACOM list) stands for
// on this workstation. Kept per workstation in the settings "ventrel"/"clocks", group
// "clockports", key = the port number. Without an entry, port n is /dev/ttyS<n-1> (COM1 is the
// first on-board serial port); a USB adapter is entered by hand (/dev/ttyUSB0 …).

#include <QMap>
#include <QString>

namespace clocks {

QString defaultDevicePath(int port);
QString devicePath(int port);
// Keeps the device of a port; an empty path (or the default one) removes the entry.
void setDevicePath(int port, const QString& path);
// The ports that have an entry of their own, with their devices.
QMap<int, QString> configuredPorts();

}  // namespace clocks
