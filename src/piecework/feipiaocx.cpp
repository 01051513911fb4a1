/*
 * Looks up a bundle ticket (菲票) by its barcode and lists the piecework records booked against it.
 * 查 询 or Enter in the barcode box runs btnqueryClick, which turns away an empty code and passes
 * the trimmed code to find, wrapped in guarded. find clears the screen, joins vm_countmakeid with
 * printout on the barcode, loads the rows into the grid and fills the three read-only boxes from
 * the first row.
 */
#include "piecework/feipiaocx.h"

#include "common/db.h"
#include "common/entermovesfocus.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/recordset.h"
#include "common/screenkit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

Tfeipiaocxfrm::Tfeipiaocxfrm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("feipiaocxfrm"));
    setWindowTitle(QStringLiteral("菲票查询"));

    barcode_ = new QLineEdit(this);
    barcode_->setMaxLength(13);
    makeid_ = new QLineEdit(this);
    makeidname_ = new QLineEdit(this);
    workid_ = new QLineEdit(this);
    // These three boxes are filled only by find, so the barcode is the one field the user types.
    for (QLineEdit* shown : {makeid_, makeidname_, workid_}) shown->setReadOnly(true);

    auto* fields = new QGridLayout;
    addField(fields, 0, QStringLiteral("条型码"), barcode_, 4);
    addField(fields, 4, QStringLiteral("所属制单"), makeid_, 4);
    addField(fields, 5, QStringLiteral("制单名称"), makeidname_, 4);
    addField(fields, 6, QStringLiteral("工序"), workid_, 4);

    auto* tools = new QHBoxLayout;
    tools->addStretch();
    buttons_ << addButton(tools, QStringLiteral("查 询"), this)
             << addButton(tools, QStringLiteral(" 关 闭 "), this);
    // With auto-default off, Enter pressed while a button has focus does not click it.
    for (QPushButton* b : buttons_) b->setAutoDefault(false);

    records_ = new RecordSet(this);
    using Col = RecordSet::Column;
    // Each key must name a column of the query in find, which returns v.* plus color, bed, zhahao
    // and sizename; price shows as money with 3 decimals.
    records_->setColumns({{QStringLiteral("personnelname"), QStringLiteral("姓名")},
                          {QStringLiteral("personnelid"), QStringLiteral("员工编号")},
                          {QStringLiteral("price"), QStringLiteral("价钱"), Col::Money, 3},
                          {QStringLiteral("amount"), QStringLiteral("数量"), Col::Integer},
                          {QStringLiteral("color"), QStringLiteral("颜色")},
                          {QStringLiteral("workname"), QStringLiteral("工序名称")},
                          {QStringLiteral("ma"), QStringLiteral("码数")},
                          {QStringLiteral("bed"), QStringLiteral("裁次"), Col::Integer},
                          {QStringLiteral("makedate"), QStringLiteral("收取日期"), Col::Date}});
    grid_ = listGrid(this, records_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(tools);
    layout->addWidget(grid_, 1);
    resize(760, 360);

    onClicked(button(QStringLiteral("查 询")), [this] { btnqueryClick(); });
    connect(button(QStringLiteral(" 关 闭 ")), &QPushButton::clicked, this, &QWidget::close);
    onEnter(barcode_, [this] { btnqueryClick(); });
}

QPushButton* Tfeipiaocxfrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

void Tfeipiaocxfrm::btnqueryClick()
{
    const QString barcode = barcode_->text().trimmed();
    if (barcode.isEmpty()) {
        msg::warning(QStringLiteral("请输入条型码"), QStringLiteral("提示"), this);
        barcode_->setFocus();
        return;
    }
    guarded([&] { find(barcode); }, this);
    // The next scan replaces the code rather than adding to it.
    barcode_->setFocus();
    barcode_->selectAll();
}

void Tfeipiaocxfrm::find(const QString& barcode)
{
    // Clearing first means a code with no match leaves the boxes and grid empty rather than
    // showing the previous ticket.
    makeid_->clear();
    makeidname_->clear();
    workid_->clear();
    records_->clear();
    db::Query q(QStringLiteral(
        "SELECT v.*, p.color, p.bed, p.zhahao, p.sizename FROM vm_countmakeid v, printout p "
        "WHERE p.barcode = v.barcode AND v.barcode = :a"));
    // The barcode is bound to :a rather than spliced into the SQL text.
    q.bind(QStringLiteral(":a"), barcode).exec();
    records_->load(q);
    // No rows ends here with everything cleared and no message.
    if (records_->size() == 0) return;
    // Only row 0 fills the boxes; the order number and name are trimmed, the process number is
    // not.
    makeid_->setText(records_->text(0, QStringLiteral("makeid")).trimmed());
    makeidname_->setText(records_->text(0, QStringLiteral("makeidname")).trimmed());
    workid_->setText(records_->text(0, QStringLiteral("workid")));
}
