/*
 * Builds fonts of the 宋体 family and makes a 9-point one the application's default font. When
 * neither 宋体 nor SimSun is installed, that family is mapped once per run to whichever of the
 * listed fallback families are present.
 */
#include "common/appfont.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace {

const QString kSongti = QStringLiteral("宋体");

void installSubstitutions()
{
    static bool done = false;
    // The font list is checked only on the first call; fonts installed later in the run are not
    // considered.
    if (done) return;
    done = true;
    const QStringList families = QFontDatabase::families();
    if (families.contains(kSongti) || families.contains(QStringLiteral("SimSun"))) return;
    const QStringList fallbacks = {
        QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC"),
        QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN"),
        QStringLiteral("Droid Sans Fallback")};
    QStringList present;
    for (const QString& f : fallbacks)
        if (families.contains(f)) present << f;
    // The present fallbacks are registered in list order, which is the order Qt tries them in.
    if (!present.isEmpty()) QFont::insertSubstitutions(kSongti, present);
}

}  // namespace

QFont songti(double pointSize)
{
    installSubstitutions();
    QFont font(kSongti);
    font.setPointSizeF(pointSize);
    return font;
}

void installAppFont()
{
    QApplication::setFont(songti(9));
}
