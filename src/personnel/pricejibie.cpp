/*
 * Edits the piece-work wage grades in table jibie: the grade itself is the key, and each grade
 * carries a required piece price.
 */
#include "personnel/pricejibie.h"

#include "common/editcontroller.h"
#include "common/screenkit.h"

#include <QLineEdit>

Tpricejiibiefrm::Tpricejiibiefrm(QWidget* parent)
    : RecordScreen(QStringLiteral("pricejiibiefrm"), QStringLiteral("计件工资标准级别"), parent)
{
    // The key is typed, not assigned, so the grade both identifies the row and is checked for
    // duplicates with the message below.
    setTable(QStringLiteral("jibie"), QStringLiteral("jibie"), Key::Typed);
    addField({.column = QStringLiteral("jibie"),
              .caption = QStringLiteral("工资级别："),
              .required = true,
              .unique = QStringLiteral("该级别已经重复，请重新输入"),
              .maxLength = 20});
    // Rates are piece prices, kept to four places like the process prices.
    addField({.column = QStringLiteral("price"),
              .caption = QStringLiteral("工  价："),
              .grid = {.kind = ColumnKind::Money, .places = 4},
              .required = true,
              .maxLength = 15});
    // The price box takes numbers to four decimals, matching the grid's four places.
    numericBox(box(QStringLiteral("price")), 4);
    editor()->setDelete(QStringLiteral("删除该部门，将会令到后面的数据的统计出现问题?"));
    setList(QStringLiteral("SELECT * FROM jibie ORDER BY jibie"));
    FormShow();
}
