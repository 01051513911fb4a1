/*
 * Builds the colour dictionary screen on a shared dictionary-screen base. The base constructor
 * sets the six tool-bar captions, the delete prompt and the size. Tcolorfrm then names the color
 * table and its key, declares two required fields, sets the list query and calls FormShow.
 */
#include "orders/color.h"

#include "common/editcontroller.h"

DictionaryScreen::DictionaryScreen(const QString& formName, const QString& caption, QWidget* parent)
    : EditScreen(formName, caption, parent)
{
    setButtons({{Role::Add, QStringLiteral("新 增")},
                {Role::Edit, QStringLiteral("修  改")},
                {Role::Remove, QStringLiteral(" 删  除  ")},
                {Role::Save, QStringLiteral("保 存")},
                {Role::Cancel, QStringLiteral(" 取 消 ")},
                {Role::Close, QStringLiteral(" 关 闭 ")}});
    // The prompt is set once here, so every dictionary screen built on this base asks the same
    // question before a delete.
    editor()->setDelete(QStringLiteral("是否要删除该记录?"));
    resize(420, 420);
}

// Every box must be filled (an empty one stops the save without a word); the name is unique.
Tcolorfrm::Tcolorfrm(QWidget* parent)
    : DictionaryScreen(QStringLiteral("colorfrm"), QStringLiteral("颜色对照"), parent)
{
    setTable(QStringLiteral("color"), QStringLiteral("sysid"), Key::Assigned);
    addField({.column = QStringLiteral("color"),
              .caption = QStringLiteral("颜色编号"),
              .required = true});
    addField({.column = QStringLiteral("colorname"),
              .caption = QStringLiteral("颜色"),
              .required = true,
              .unique = QStringLiteral("该颜色已经重复，请重新输入"),
              .savesOnEnter = true});
    // The list query comes before FormShow, which runs only once the table and both fields are
    // declared.
    setList(QStringLiteral("SELECT * FROM color ORDER BY sysid"));
    FormShow();
}
