/*
 * Two helpers shared by the small user windows: layOut stacks a form over a right-aligned 确定/取消
 * row and wires both buttons, and fillUserNames reloads a combo box from the users' names.
 */
#include "shell/userforms.h"

#include "common/db.h"
#include "common/entermovesfocus.h"
#include "common/guard.h"
#include "server/userprocs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace userforms {

void layOut(QWidget* window, QFormLayout* fields, std::function<void()> onOk)
{
    auto* ok = new QPushButton(QStringLiteral("确定"), window);
    auto* cancel = new QPushButton(QStringLiteral("取消"), window);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(window);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // The connection uses window as its context, so onOk is not called once the window is gone.
    QObject::connect(ok, &QPushButton::clicked, window, std::move(onOk));
    QObject::connect(cancel, &QPushButton::clicked, window, &QWidget::close);
    installEnterMovesFocus(window);
}

void fillUserNames(QComboBox* box)
{
    // Errors inside are reported against the box's top-level window.
    guarded(
        [box] {
            box->clear();
            box->addItems(procs::userNames(db::Connection::main()));
            box->setCurrentIndex(-1);
        },
        box->window());
}

}  // namespace userforms
