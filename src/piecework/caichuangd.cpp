/*
 * Builds the 裁床单录入 screen over the gongjiachuang table: order number, order name, pieces, price,
 * total, time and department, with shuliang × price filling total to 4 places. Leaving 裁单编号 runs
 * danhaoExit, which copies the order's name and pieces from zhdan while a new row is being
 * entered. The query dialog is a Tcdcxfrm that is freed on close.
 */
#include "piecework/caichuangd.h"

#include "common/db.h"
#include "common/editcontroller.h"
#include "common/guard.h"
#include "common/screenkit.h"
#include "piecework/cdcxfrm.h"

#include <QLineEdit>
#include <QPushButton>

Tcaichuangd::Tcaichuangd(QWidget* parent)
    : RoomScreen(QStringLiteral("caichuangd"), QStringLiteral("裁床单录入"),
                 QStringLiteral("裁单录入报表."), parent)
{
    setTable(QStringLiteral("gongjiachuang"), QStringLiteral("id"), Key::Assigned);
    addField(required({.column = QStringLiteral("danhao"),
                       .caption = QStringLiteral("裁单编号："),
                       .maxLength = 50}));
    addField(required({.column = QStringLiteral("mingcheng"),
                       .caption = QStringLiteral("制单名称："),
                       .maxLength = 50}));
    addNumber(required({.column = QStringLiteral("shuliang"),
                        .caption = QStringLiteral("裁单件数："),
                        .grid = {.kind = ColumnKind::Count}}),
              0);
    addNumber(required({.column = QStringLiteral("price"), .caption = QStringLiteral("工价：")}),
              4);
    addNumber(required({.column = QStringLiteral("total"), .caption = QStringLiteral("总额：")}),
              4);
    addTime(QStringLiteral("时间："));
    addDeptChoice(QStringLiteral("所属部门："));
    setProduct(QStringLiteral("shuliang"), QStringLiteral("price"), QStringLiteral("total"), 4);
    onLeave(box(QStringLiteral("danhao")), [this] { danhaoExit(); });
    setList(QStringLiteral("SELECT * FROM gongjiachuang ORDER BY sintime, id"));
    FormShow();
}

void Tcaichuangd::danhaoExit()
{
    // Only in Entry mode; in any other mode leaving the box leaves name and pieces as they are.
    if (editor()->mode() != EditController::Mode::Entry) return;
    const QString number = box(QStringLiteral("danhao"))->text().trimmed();
    if (number.isEmpty()) return;
    guarded(
        [&] {
            db::Query q(QStringLiteral("SELECT * FROM zhdan WHERE makeid = :a"));
            // An unknown order number changes nothing and shows no message, so a name and pieces
            // typed by hand stay.
            if (!q.bind(QStringLiteral(":a"), number).exec().next()) return;
            box(QStringLiteral("mingcheng"))->setText(q.text(QStringLiteral("makeidname")));
            box(QStringLiteral("shuliang"))->setText(q.text(QStringLiteral("makeidtotal")));
        },
        this);
}

Tcdcxfrm* Tcaichuangd::queryDialog()
{
    auto* dialog = new Tcdcxfrm(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog;
}
