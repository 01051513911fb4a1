/*
 * Sets up the 尺码资料 dictionary screen over table ma: one required 码数 field that must not repeat,
 * listed in id order.
 */
#include "orders/ma.h"

Tmafrm::Tmafrm(QWidget* parent)
    : DictionaryScreen(QStringLiteral("mafrm"), QStringLiteral("尺码资料"), parent)
{
    setTable(QStringLiteral("ma"), QStringLiteral("id"), Key::Assigned);
    addField({.column = QStringLiteral("ma"),
              .caption = QStringLiteral("码  数"),
              .required = true,
              .unique = QStringLiteral("该码数已经重复，请重新输入")});
    setList(QStringLiteral("SELECT * FROM ma ORDER BY id"));
    FormShow();
}
