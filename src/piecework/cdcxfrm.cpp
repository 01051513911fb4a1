/*
 * The cutting-sheet query over gongjiachuang: a half-open period on sintime, optionally narrowed
 * to one order number (:c) or one order name (:d).
 */
#include "piecework/cdcxfrm.h"

Tcdcxfrm::Tcdcxfrm(RoomScreen* screen)
    : RoomFilterDialog(
          QStringLiteral("cdcxfrm"), QStringLiteral("裁单查询"),
          QStringLiteral("SELECT * FROM gongjiachuang WHERE sintime >= :a AND sintime < :b"),
          {{QStringLiteral("裁单编号"), QStringLiteral(" AND danhao = :c"), QStringLiteral(":c")},
           {QStringLiteral("制单名称"), QStringLiteral(" AND mingcheng = :d"),
            QStringLiteral(":d")}},
          screen)
{
}
