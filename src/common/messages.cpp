/*
 * Routes every message call through one Presenter: presenter() returns the one installed by
 * setPresenter(), or else a static BoxPresenter. owner() supplies the active window when no parent
 * is given. BoxPresenter shows plain messages and Yes/No questions as a QMessageBox. Detailed
 * errors and retry prompts use detailedBox(), a hand-built dialog that can fold the technical text
 * away. Each call blocks in exec() until answered.
 */
#include "common/messages.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace msg {

namespace {

// Icon::None, and any value not listed, becomes NoIcon.
QMessageBox::Icon boxIcon(Icon icon)
{
    switch (icon) {
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::Warning:
            return QMessageBox::Warning;
        case Icon::Critical:
            return QMessageBox::Critical;
        case Icon::Question:
            return QMessageBox::Question;
        case Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// The error box with the technical text folded away: 详细信息 shows it, the other buttons close.
bool detailedBox(QWidget* parent, const QString& caption, const QString& text,
                 const QString& details, QMessageBox::Icon icon, bool offerRetry)
{
    // Stack dialog; every widget and layout below is parented to it, directly or through the
    // layout, so all are deleted with it.
    QDialog box(parent);
    box.setWindowTitle(caption);
    auto* iconLabel = new QLabel(&box);
    const int side = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    // The stop pixmap is the default; only Warning and Information replace it.
    QStyle::StandardPixmap pixmap = QStyle::SP_MessageBoxCritical;
    if (icon == QMessageBox::Warning) pixmap = QStyle::SP_MessageBoxWarning;
    if (icon == QMessageBox::Information) pixmap = QStyle::SP_MessageBoxInformation;
    iconLabel->setPixmap(box.style()->standardIcon(pixmap, nullptr, &box).pixmap(side, side));
    iconLabel->setAlignment(Qt::AlignTop);
    auto* textLabel = new QLabel(text, &box);
    textLabel->setWordWrap(true);
    textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    textLabel->setMinimumWidth(360);
    auto* detailText = new QPlainTextEdit(details, &box);
    detailText->setReadOnly(true);
    detailText->setMinimumHeight(140);
    // Starts folded. With empty details the 详细信息 button is never added, so the text stays hidden.
    detailText->hide();

    auto* buttons = new QDialogButtonBox(&box);
    QPushButton* more = nullptr;
    if (!details.isEmpty()) {
        more = buttons->addButton(QStringLiteral("详细信息"), QDialogButtonBox::ActionRole);
        // Not auto-default, so Enter presses 重试 or 确定 instead of toggling the details.
        more->setAutoDefault(false);
        // Capturing box by reference holds because clicks only arrive during exec(). adjustSize()
        // refits the dialog to the shown or hidden text.
        QObject::connect(more, &QPushButton::clicked, &box, [&box, detailText] {
            detailText->setVisible(!detailText->isVisible());
            box.adjustSize();
        });
    }
    QPushButton* retry = nullptr;
    if (offerRetry) {
        retry = buttons->addButton(QStringLiteral("重试"), QDialogButtonBox::AcceptRole);
        buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
        retry->setDefault(true);
    } else {
        buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setDefault(true);
    }
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(iconLabel);
    top->addWidget(textLabel, 1);
    auto* layout = new QVBoxLayout(&box);
    layout->addLayout(top);
    layout->addWidget(detailText, 1);
    layout->addWidget(buttons);
    // True only for an accepted retry box. 确定 on a plain box gives false, and 取消, Esc or closing
    // reject, also false.
    return box.exec() == QDialog::Accepted && offerRetry;
}

class BoxPresenter : public Presenter {
public:
    void show(QWidget* parent, const QString& caption, const QString& text, Icon icon) override
    {
        QMessageBox box(boxIcon(icon), caption, text, QMessageBox::Ok, parent);
        box.exec();
    }
    bool askYesNo(QWidget* parent, const QString& caption, const QString& text, Icon icon,
                  bool defaultYes) override
    {
        QMessageBox box(boxIcon(icon), caption, text, QMessageBox::NoButton, parent);
        QPushButton* yes = box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
        box.setDefaultButton(defaultYes ? yes : no);
        // Esc and closing the window count as 否, so every way out except 是 returns false.
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes;
    }
    void showDetailed(QWidget* parent, const QString& caption, const QString& text,
                      const QString& details, Icon icon) override
    {
        detailedBox(parent, caption, text, details, boxIcon(icon), false);
    }
    bool askRetry(QWidget* parent, const QString& caption, const QString& text,
                  const QString& details) override
    {
        return detailedBox(parent, caption, text, details, QMessageBox::Critical, true);
    }
};

// Null means the real boxes; the pointer is never owned or deleted here.
Presenter* current = nullptr;

Presenter& presenter()
{
    // Built on first use and kept for the program's life.
    static BoxPresenter boxes;
    return current ? *current : boxes;
}

QWidget* owner(QWidget* parent)
{
    // When no window is active this is nullptr, and the box has no owner.
    return parent ? parent : QApplication::activeWindow();
}

}  // namespace

Presenter* setPresenter(Presenter* p)
{
    // Returns the previous presenter so a test can restore it after installing its recorder.
    Presenter* previous = current;
    current = p;
    return previous;
}

void info(const QString& text, const QString& caption, QWidget* parent)
{
    presenter().show(owner(parent), caption, text, Icon::Information);
}

void warning(const QString& text, const QString& caption, QWidget* parent)
{
    presenter().show(owner(parent), caption, text, Icon::Warning);
}

void error(const QString& text, const QString& caption, QWidget* parent)
{
    presenter().show(owner(parent), caption, text, Icon::Critical);
}

void errorDetails(const QString& text, const QString& details, const QString& caption,
                  QWidget* parent)
{
    presenter().showDetailed(owner(parent), caption, text, details, Icon::Critical);
}

bool askRetry(const QString& text, const QString& details, const QString& caption, QWidget* parent)
{
    return presenter().askRetry(owner(parent), caption, text, details);
}

bool ask(const QString& text, const QString& caption, QWidget* parent, bool defaultYes)
{
    return presenter().askYesNo(owner(parent), caption, text, Icon::Question, defaultYes);
}

}  // namespace msg
