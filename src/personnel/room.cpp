/*
 * Edits the housing rooms in table room, keyed by the typed room number, each with a limit on
 * occupants. A label under the grid shows the sum of those limits and is recomputed whenever the
 * record set is reset, has data changed or loses rows.
 */
#include "personnel/room.h"

#include "common/editcontroller.h"
#include "common/recordset.h"
#include "common/screenkit.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

Troomfrm::Troomfrm(QWidget* parent)
    : RecordScreen(QStringLiteral("roomfrm"), QStringLiteral("住房设定"), parent)
{
    setTable(QStringLiteral("room"), QStringLiteral("roomid"), Key::Typed);
    addField({.column = QStringLiteral("roomid"),
              .caption = QStringLiteral("住房:"),
              .required = true,
              .unique = QStringLiteral("该房号已重复，请重新输入"),
              .maxLength = 20});
    addField({.column = QStringLiteral("amount"),
              .caption = QStringLiteral("限制人数:"),
              .grid = {.caption = QStringLiteral("人数"), .kind = ColumnKind::Count},
              .maxLength = 9});
    // Whole numbers only: zero decimal places.
    numericBox(box(QStringLiteral("amount")), 0);
    editor()->setDelete(QStringLiteral("是否要删除该记录，将会影响员工的数据"));
    setList(QStringLiteral("SELECT * FROM room ORDER BY roomid"));

    footer_ = new QLabel(this);
    footer_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The static cast relies on the screen's layout being a QVBoxLayout; the label lands under
    // everything already added.
    static_cast<QVBoxLayout*>(layout())->addWidget(footer_);
    // All three signals are connected before FormShow, so they are in place before the list is
    // read.
    connect(records(), &QAbstractItemModel::modelReset, this, &Troomfrm::showFooter);
    connect(records(), &QAbstractItemModel::dataChanged, this, &Troomfrm::showFooter);
    connect(records(), &QAbstractItemModel::rowsRemoved, this, &Troomfrm::showFooter);
    FormShow();
}

void Troomfrm::showFooter()
{
    int beds = 0;
    // A blank or non-numeric amount counts as 0 through toInt; amounts 4, blank and 6 give "合计:
    // 10".
    for (int i = 0; i < records()->size(); ++i)
        beds += records()->value(i, QStringLiteral("amount")).toInt();
    footer_->setText(QStringLiteral("合计: %1").arg(beds));
}

QString Troomfrm::footerText() const
{
    return footer_->text();
}
