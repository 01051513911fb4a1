/*
 * Filters banfang to sintime from :a up to but not including :b. RoomFilterDialog can narrow this
 * further by exact style number (:c) or style name (:d).
 */
#include "piecework/banfcx.h"

Tbanfcx::Tbanfcx(RoomScreen* screen)
    : RoomFilterDialog(
          QStringLiteral("banfcx"), QStringLiteral("板房查询"),
          QStringLiteral("SELECT * FROM banfang WHERE sintime >= :a AND sintime < :b"),
          {{QStringLiteral("制单编号"), QStringLiteral(" AND kuanhao = :c"), QStringLiteral(":c")},
           {QStringLiteral("制单名称"), QStringLiteral(" AND kuanming = :d"),
            QStringLiteral(":d")}},
          screen)
{
}
