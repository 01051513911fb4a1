#pragma once
// 工资项目设置: the wage items (gzlabel) the pay sheet is computed from, each with its category
// of the 'gongzi' code list. The items the pay sheet fills by itself are built in (biao): they
// can be neither modified nor deleted. The database refuses that too, so a screen that read an
// item before it became built in is refused on saving or deleting, and shows the item as it is.
// Changes are written on 保存, a deletion at once and without a question. 打印 prints the list
// as 工资项目报表.

#include "common/editscreen.h"
#include "common/listreport.h"

class QComboBox;

class Tgongzilabelfrm : public EditScreen {
    Q_OBJECT
public:
    explicit Tgongzilabelfrm(QWidget* parent = nullptr);

    report::ListReport listReport() const;

    static QString builtInMessage() { return QStringLiteral("该记录不能修改或删除"); }

private:
    bool builtInAsRead(int row) const;
    // Whether the database holds the item as built in now (another workstation may have
    // marked it since this screen read it).
    static bool builtInNow(const QVariant& sysid);
    void editClick();
    void removeClick();
    void saveClick();
    void refused();
    void manageHandledButtons();

    QComboBox* type_;
    bool refusedBuiltIn_ = false;
};
