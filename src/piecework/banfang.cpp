/*
 * Sets up the sample-room piece-work screen on RoomScreen over table banfang, with an assigned id.
 * The fields are a unique, required style number, a style name, pieces, price and total, plus a
 * time and a department choice. Rows are listed by sintime and then id. setProduct ties total to
 * pieces times price. Leaving the style number box runs kuanhaoExit, which warns about a number
 * already stored while a new row is being entered. queryDialog supplies the filter dialog that
 * works on this screen.
 */
#include "piecework/banfang.h"

#include "common/editcontroller.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/screenkit.h"
#include "piecework/banfcx.h"

#include <QLineEdit>
#include <QPushButton>

Tbanfang::Tbanfang(QWidget* parent)
    : RoomScreen(QStringLiteral("banfang"), QStringLiteral("板房计件"),
                 QStringLiteral("板房计件工资录入 "), parent)
{
    setTable(QStringLiteral("banfang"), QStringLiteral("id"), Key::Assigned);
    // Two workstations saving one number at once: the unique index refuses the second, which
    // gets the same message.
    addField(required({.column = QStringLiteral("kuanhao"),
                       .caption = QStringLiteral("制单编号："),
                       .unique = duplicateMessage(),
                       .maxLength = 50}));
    addField(required({.column = QStringLiteral("kuanming"),
                       .caption = QStringLiteral("制单名称："),
                       .maxLength = 50}));
    addNumber(required({.column = QStringLiteral("jiashu"),
                        .caption = QStringLiteral("完成件数："),
                        .grid = {.caption = QStringLiteral("件数"), .kind = ColumnKind::Count}}),
              0);
    addNumber(required({.column = QStringLiteral("price"), .caption = QStringLiteral("工价：")}),
              4);
    addNumber(required({.column = QStringLiteral("total"), .caption = QStringLiteral("总额：")}),
              4);
    addTime(QStringLiteral("时间："));
    addDeptChoice(QStringLiteral("所属部门："));
    setProduct(QStringLiteral("jiashu"), QStringLiteral("price"), QStringLiteral("total"), 4);
    // kuanhaoExit runs when focus leaves the style number box.
    onLeave(
        box(QStringLiteral("kuanhao")), [this] { kuanhaoExit(); }, button(Role::Save));
    setList(QStringLiteral("SELECT * FROM banfang ORDER BY sintime, id"));
    FormShow();
}

void Tbanfang::kuanhaoExit()
{
    // The check runs only in Entry mode. Browsing, or any other mode, skips it.
    if (editor()->mode() != EditController::Mode::Entry) return;
    const QString number = box(QStringLiteral("kuanhao"))->text().trimmed();
    // A blank number runs no query.
    if (number.isEmpty()) return;
    guarded(
        [&] {
            // The check only warns. The number stays in the box, and refusing the save is left to
            // the field's unique rule.
            if (taken(QStringLiteral("kuanhao"), number))
                msg::warning(duplicateMessage(), QStringLiteral("提示"), this);
        },
        this);
}

Tbanfcx* Tbanfang::queryDialog()
{
    auto* dialog = new Tbanfcx(this);
    // The caller shows the dialog. It is parented to this screen and deletes itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog;
}
