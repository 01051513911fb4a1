/*
 * Gives the organisation record screens one six-button tool bar and a starting size; each subclass
 * then states its table, fields and list.
 */
#include "personnel/recordscreen.h"

RecordScreen::RecordScreen(const QString& formName, const QString& caption, QWidget* parent)
    : EditScreen(formName, caption, parent)
{
    setButtons({{Role::Add, QStringLiteral("新  增")},
                {Role::Edit, QStringLiteral("修  改")},
                {Role::Remove, QStringLiteral("删  除")},
                {Role::Save, QStringLiteral("保  存")},
                {Role::Cancel, QStringLiteral("取  消")},
                {Role::Close, QStringLiteral("关  闭")}});
    resize(460, 420);
}
