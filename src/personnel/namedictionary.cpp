#include "personnel/namedictionary.h"

#include "common/db.h"
#include "common/editcontroller.h"
#include "common/messages.h"
#include "common/recordset.h"

#include <QLineEdit>

namespace {

const QString kCaption = QStringLiteral("信息提示");
const QString kFailed = QStringLiteral("数据库操作失败!");

}  // namespace

NameDictionaryScreen::NameDictionaryScreen(const Description& description, QWidget* parent)
    : EditScreen(description.formName, description.caption, parent), description_(description)
{
    setButtons({{Role::Add, QStringLiteral("新 增")},
                {Role::Remove, QStringLiteral("删 除")},
                {Role::Save, QStringLiteral("保 存")},
                {Role::Close, QStringLiteral("关 闭")}},
               ButtonRow::Bottom);
    setTable(description_.table, description_.keyColumn, Key::Assigned);
    setFieldsPerRow(1);
    addField({.column = description_.nameColumn,
              .grid = {.caption = description_.caption.left(2)},
              .maxLength = 50});
    editor()->setDelete(QStringLiteral("是否要删除该条记录?将会影响员工的数据"), {}, QString(),
                        kFailed);
    // 保 存 answers also outside entry mode (with a word on what is wrong), and a refused name
    // other than a duplicate ends the entry.
    handle(Role::Save, [this] { saveClick(); });
    setList(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
                .arg(description_.keyColumn, description_.nameColumn, description_.table));
    resize(260, 360);
    FormShow();
}

QStringList NameDictionaryScreen::names() const
{
    QStringList list;
    for (int i = 0; i < records()->size(); ++i) list << records()->text(i, description_.nameColumn);
    return list;
}

// Names are compared and stored without leading and trailing blanks, so " 中国" and "中国" are
// one name whichever was typed first. The check asks the database, not the list read when the
// screen opened, so a name another workstation added since is found too.
bool NameDictionaryScreen::nameTaken(const QString& name) const
{
    db::Query q(QStringLiteral("SELECT %1 FROM %2 WHERE TRIM(%3)=:a")
                    .arg(description_.keyColumn, description_.table, description_.nameColumn));
    return q.bind(QStringLiteral(":a"), name).exec().next();
}

void NameDictionaryScreen::saveClick()
{
    const QString name = nameBox()->text().trimmed();
    if (editor()->mode() != EditController::Mode::Entry || name.isEmpty()) {
        msg::info(QStringLiteral("输入信息有误,请重新输入!"), kCaption, this);
    } else {
        try {
            if (nameTaken(name)) {
                msg::info(description_.duplicateMessage, kCaption, this);
                return;  // the typed name stays for correcting
            }
            // The typed name is bound, so a name with a quote in it is stored as typed.
            db::Query(QStringLiteral("INSERT INTO %1(%2) VALUES(:a)")
                          .arg(description_.table, description_.nameColumn))
                .bind(QStringLiteral(":a"), name)
                .exec();
        } catch (const db::DbError& e) {
            // Another workstation stored the same name between the check and the insert.
            if (e.isUniqueViolation()) {
                msg::info(description_.duplicateMessage, kCaption, this);
                return;
            }
            msg::info(kFailed, kCaption, this);
        }
    }
    editor()->cancel();
    FormShow();
}
