/*
 * Sets up the cutting-room and sample-room query over caichuang. The period runs from :a inclusive
 * to :b exclusive on sintime. Each filter gives its caption, the clause appended to the SQL and
 * that clause's placeholder. Department and name are matched through personnel, because caichuang
 * rows are matched by personnelid.
 */
#include "piecework/ccbffrm.h"

Tccbffrm::Tccbffrm(RoomScreen* screen)
    : RoomFilterDialog(
          QStringLiteral("ccbffrm"), QStringLiteral("裁床、班房查询"),
          QStringLiteral("SELECT * FROM caichuang WHERE sintime >= :a AND sintime < :b"),
          {{QStringLiteral("部门"),
            QStringLiteral(" AND personnelid IN (SELECT personnelid FROM personnel WHERE "
                           "deptname = :dept)"),
            QStringLiteral(":dept")},
           {QStringLiteral("员工编号"), QStringLiteral(" AND personnelid = :id"),
            QStringLiteral(":id")},
           {QStringLiteral("员工姓名"),
            QStringLiteral(" AND personnelid IN (SELECT personnelid FROM personnel WHERE "
                           "personnelname = :name)"),
            QStringLiteral(":name")}},
          screen)
{
}
