// Writes the program's icon as PNG files for the desktop: DIR/<size>x<size>/ventrel.png for
// every size given. Run at build time; needs no display.
#include "app/programicon.h"

#include <QDir>
#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: ventrel-icon-files DIR SIZE...\n", stderr);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const QString folder = QStringLiteral("%1x%1").arg(size);
        if (size <= 0 || !out.mkpath(folder) ||
            !programIconImage(size).save(out.filePath(folder + QStringLiteral("/ventrel.png")))) {
            std::fprintf(stderr, "cannot write the %s icon\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
