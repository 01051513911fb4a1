/*
 * Screen for entering the lay records of one order's lot and then generating its tickets. The
 * header fields are checked as focus leaves them: makeid must be short enough, not already in
 * work, and present in worktotal. The bed must not exist in printout or printmakeid, and the total
 * is compared with the order quantity. After the size count and size names are typed, 生成表 locks
 * them together with the bed and sets built_. From then on, each colour line is stored in work as
 * it is entered, under owner_. lines_ mirrors those stored rows in the grid, plus a footer row of
 * sums. 生成工票 needs the total to equal the pieces entered. Closing without generating deletes this
 * screen's rows for the lot, and closing_ stops the leave checks.
 */
#include "cutting/workid.h"

#include "common/db.h"
#include "common/entermovesfocus.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/screenkit.h"
#include "common/screenregistry.h"
#include "cutting/changelabujilu.h"
#include "server/cuttingprocs.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QValidator>

namespace {

const QString kNotANumber = QStringLiteral("你输入的不是一个有效的数字");
const QString kAnalysis = QStringLiteral("Tcaichuangfxfrm");
const QString kStatistics = QStringLiteral("Tsematj");
constexpr int kColourColumn = 0;
// The grid holds the colour in column 0, the sizes in columns 1 to kMaxSizes, and the subtotal in
// the column after them.
constexpr int kAmountColumn = Tchafrm::kMaxSizes + 1;

bool isEnter(QEvent* event)
{
    // Only key presses count here; both the main Return key and the keypad Enter are accepted.
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Read-only in the given colour: a locked order is grey, locked sizes take the menu colour.
void lockBox(QLineEdit* box, const QColor& colour)
{
    box->setReadOnly(true);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, colour);
    box->setPalette(p);
}

// Size names are typed in upper case, whatever the keyboard's state.
class UpperCase : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        // The text is upper-cased in place and always accepted, so the box never refuses a
        // keystroke; only the case changes.
        input = input.toUpper();
        return Acceptable;
    }
};

QTableWidgetItem* cell(const QString& text, bool number)
{
    auto* item = new QTableWidgetItem(text);
    // Cells can be selected but never edited; changes go through the edit dialog opened by a
    // double click.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Whole non-negative number from a box; false for anything else, empty included.
bool wholeNumber(const QLineEdit* box, int* value)
{
    bool ok = false;
    *value = box->text().trimmed().toInt(&ok);
    return ok && *value >= 0;
}

}  // namespace

// owner_ is passed to addLayRecord for every line this screen stores. closeEvent deletes only the
// rows whose sysid equals it.
Tchafrm::Tchafrm(QWidget* parent) : QWidget(parent), owner_(procs::newLayRecordOwner())
{
    setObjectName(QStringLiteral("chafrm"));
    setWindowTitle(QStringLiteral("录入拉布记录"));

    auto* tools = new QHBoxLayout;
    for (const char* caption :
         {"床次查询", "删除", "修改", "保存", "生成工票", "色码统计", "删除床次", "关闭"})
        buttons_ << addButton(tools, QString::fromUtf8(caption), this);
    tools->addStretch();
    button(QStringLiteral("保存"))
        ->setEnabled(false);  // every colour line is saved as it is entered
    // These buttons work only when the screens they open are registered.
    button(QStringLiteral("床次查询"))->setEnabled(screens::isRegistered(kAnalysis));
    button(QStringLiteral("色码统计"))->setEnabled(screens::isRegistered(kStatistics));

    makeid_ = new QLineEdit(this);
    makeid_->setMaxLength(50);
    bed_ = new QLineEdit(this);
    // numericBox limits each header field to its range: bed 0–999, total 0–9999999.
    numericBox(bed_, 0, 999);
    total_ = new QLineEdit(this);
    numericBox(total_, 0, 9999999);
    sizes_ = new QLineEdit(this);
    sizes_->setMaxLength(2);
    inputMethod_ = new QComboBox(this);
    // The platform's input method is the one the colour field can use; Qt reports its language.
    if (QInputMethod* im = QGuiApplication::inputMethod())
        inputMethod_->addItem(im->locale().nativeLanguageName());
    auto* header = new QGridLayout;
    addField(header, 0, QStringLiteral("制单号："), makeid_, 5);
    addField(header, 1, QStringLiteral("床 次："), bed_, 5);
    addField(header, 2, QStringLiteral("总件数："), total_, 5);
    addField(header, 3, QStringLiteral("总码数："), sizes_, 5);
    addField(header, 4, QStringLiteral("输入法："), inputMethod_, 5);

    auto* sizeArea = new QGridLayout;
    sizeArea->addWidget(new QLabel(QStringLiteral("码数输入区："), this), 0, 0);
    for (int k = 0; k < kMaxSizes; ++k) {
        sizeName_[k] = new QLineEdit(this);
        sizeName_[k]->setMaxLength(10);
        sizeName_[k]->setValidator(new UpperCase(sizeName_[k]));
        sizeName_[k]->setMaximumWidth(70);
        sizeArea->addWidget(sizeName_[k], 0, k + 1);
    }
    QPushButton* build = new QPushButton(QStringLiteral("生成表"), this);
    sizeArea->addWidget(build, 0, kMaxSizes + 1);

    color_ = new QLineEdit(this);
    color_->setMaxLength(15);
    auto* lineArea = new QGridLayout;
    lineArea->addWidget(new QLabel(QStringLiteral("色号"), this), 0, 0);
    lineArea->addWidget(color_, 1, 0);
    lineArea->addWidget(new QLabel(QStringLiteral("搭配"), this), 2, 0, Qt::AlignRight);
    for (int k = 0; k < kMaxSizes; ++k) {
        countHeading_[k] = new QLabel(this);
        count_[k] = new QLineEdit(this);
        numericBox(count_[k], 0, 99999);
        count_[k]->setMaximumWidth(70);
        // Factors start at 1, so a count is stored as typed unless its factor is changed; the
        // stored value is count × factor.
        factor_[k] = new QLineEdit(QStringLiteral("1"), this);
        numericBox(factor_[k], 0, 99);
        factor_[k]->setMaximumWidth(70);
        lineArea->addWidget(countHeading_[k], 0, k + 1);
        lineArea->addWidget(count_[k], 1, k + 1);
        lineArea->addWidget(factor_[k], 2, k + 1);
    }
    lineArea->setColumnStretch(kMaxSizes + 1, 1);

    // The grid has one column for the colour, one per size and one for the subtotal.
    grid_ = new QTableWidget(0, kMaxSizes + 2, this);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(22);
    QStringList captions{QStringLiteral("颜色")};
    for (int k = 0; k < kMaxSizes; ++k) captions << QString();
    captions << QStringLiteral("小计");
    grid_->setHorizontalHeaderLabels(captions);

    start_ = new QLabel(this);
    entered_ = new QLabel(this);
    bundleRule_ = new QLabel(this);
    auto* bundleSetting = new QPushButton(QStringLiteral("分扎设置"), this);
    auto* footer = new QHBoxLayout;
    footer->addWidget(start_);
    footer->addSpacing(24);
    footer->addWidget(entered_);
    footer->addStretch();
    footer->addWidget(bundleRule_);
    footer->addWidget(bundleSetting);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(header);
    layout->addLayout(sizeArea);
    layout->addLayout(lineArea);
    layout->addWidget(grid_, 1);
    layout->addLayout(footer);
    resize(860, 520);

    // Entry order: header, size names, 生成表, colour, counts, then the factors.
    QWidget* order[] = {makeid_, bed_, total_, sizes_, inputMethod_};
    // Each widget in the header array tabs to the next one; the lines below continue the chain
    // through sizes, 生成表, colour, counts and factors.
    for (int i = 0; i + 1 < int(std::size(order)); ++i) setTabOrder(order[i], order[i + 1]);
    setTabOrder(inputMethod_, sizeName_[0]);
    for (int k = 0; k + 1 < kMaxSizes; ++k) setTabOrder(sizeName_[k], sizeName_[k + 1]);
    setTabOrder(sizeName_[kMaxSizes - 1], build);
    setTabOrder(build, color_);
    setTabOrder(color_, count_[0]);
    for (int k = 0; k + 1 < kMaxSizes; ++k) setTabOrder(count_[k], count_[k + 1]);
    setTabOrder(count_[kMaxSizes - 1], factor_[0]);
    for (int k = 0; k + 1 < kMaxSizes; ++k) setTabOrder(factor_[k], factor_[k + 1]);

    // Enter handled by the screen itself: sizes → input method, input method → size names,
    // colour → first count, counts copy on and the last appends the line.
    for (QWidget* w : std::initializer_list<QWidget*>{sizes_, inputMethod_, color_}) {
        // eventFilter consumes Enter on these boxes and the count boxes and moves focus itself.
        w->setProperty("enterMovesFocus", false);
        w->installEventFilter(this);
    }
    for (int k = 0; k < kMaxSizes; ++k) {
        count_[k]->setProperty("enterMovesFocus", false);
        count_[k]->installEventFilter(this);
    }
    installEnterMovesFocus(this);

    QPushButton* closeButton = button(QStringLiteral("关闭"));
    onLeave(
        makeid_, [this] { acceptOrder(); }, closeButton);
    onLeave(
        bed_, [this] { acceptLot(); }, closeButton);
    onLeave(
        total_, [this] { acceptTotal(); }, closeButton);
    for (int k = 0; k < kMaxSizes; ++k) {
        onLeave(
            sizeName_[k], [this, k] { sizeNameLeft(k); }, closeButton);
        // The heading is the size name followed by 码, or empty for an empty name. editRow passes
        // these headings to the edit dialog.
        connect(sizeName_[k], &QLineEdit::textChanged, this, [this, k](const QString& text) {
            countHeading_[k]->setText(text.isEmpty() ? QString() : text + QStringLiteral("码"));
        });
    }
    connect(sizes_, &QLineEdit::textChanged, this, &Tchafrm::sizesChanged);
    // Choosing the input method turns input-method input on for the colour box.
    connect(inputMethod_, &QComboBox::activated, this,
            [this] { color_->setAttribute(Qt::WA_InputMethodEnabled, true); });
    connect(build, &QPushButton::clicked, this, &Tchafrm::btnbuildClick);
    // Double-clicking the footer row or an empty grid gets no dialog, because editRow returns
    // nullptr there.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (Tchangelabujilufrm* dialog = editRow(row)) dialog->open();
    });
    connect(button(QStringLiteral("床次查询")), &QPushButton::clicked, this,
            [this] { openAnalysis(true); });
    connect(button(QStringLiteral("删除")), &QPushButton::clicked, this, &Tchafrm::btndeleteClick);
    connect(button(QStringLiteral("生成工票")), &QPushButton::clicked, this,
            &Tchafrm::btngenerateClick);
    connect(button(QStringLiteral("色码统计")), &QPushButton::clicked, this,
            [] { screens::open(kStatistics, OpenMode::Modal); });
    connect(button(QStringLiteral("删除床次")), &QPushButton::clicked, this,
            [] { screens::open(QStringLiteral("Tshanchuchuang"), OpenMode::Child); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(bundleSetting, &QPushButton::clicked, this, [this] {
        bool ok = false;
        // The value is offered from 0 to 99999 and starts at the current setting read from the
        // database. Cancelling changes nothing.
        const int pieces = QInputDialog::getInt(
            this, QStringLiteral("分扎设置"),
            QStringLiteral(
                "每扎最多件数（0：每个颜色行的每个码一扎）。\n对所有工作站以后生成的床次有效。"),
            procs::maxBundleSize(db::Connection::main()), 0, 99999, 1, &ok);
        if (ok) setBundleSize(pieces);
    });

    // At start, sizes_ is empty, so every size box is hidden. lines_ is empty, so refreshGrid
    // draws only the footer row.
    sizesChanged();
    refreshGrid();
    refreshBundleRule();
    start_->setText(startText());
    entered_->setText(enteredText());
}

Tchafrm::~Tchafrm() = default;

QPushButton* Tchafrm::button(const QString& caption) const
{
    return findButton(buttons_, caption);
}

QString Tchafrm::startText() const
{
    return QStringLiteral("当前录入开始扎号是：%1扎").arg(startBundle_);
}

QString Tchafrm::enteredText() const
{
    return QStringLiteral("当前录入的总件数是：%1件").arg(enteredPieces_);
}

QString Tchafrm::bundleRuleText() const
{
    return bundleRule_->text();
}

int Tchafrm::sizeCount() const
{
    bool ok = false;
    const int n = sizes_->text().trimmed().toInt(&ok);
    // A value outside 1 to kMaxSizes counts as no sizes. For example, "3" gives 3, while "0" or
    // "abc" give 0.
    return ok && n >= 1 && n <= kMaxSizes ? n : 0;
}

void Tchafrm::showStart()
{
    db::Query q(QStringLiteral("SELECT max(zhahao) AS zhahao FROM printmakeid WHERE makeid=:a"));
    q.bind(QStringLiteral(":a"), makeid_->text().trimmed());
    const QVariant highest = q.scalar();
    // The next bundle number follows the highest zhahao already printed for the order. For
    // example, a highest of 40 gives 41, and an order with none starts at 1.
    startBundle_ = highest.isNull() ? 1 : highest.toInt() + 1;
    start_->setText(startText());
}

void Tchafrm::acceptOrder()
{
    const QString makeid = makeid_->text().trimmed();
    // An order is accepted once; after that, leaving the box does nothing.
    if (makeid.isEmpty() || orderAccepted_ || closing_) return;
    try {
        if (makeid.size() > procs::kMaxOrderNumberForCutting) {
            // Bundles and coupons carry at most 7 characters of the order number; a longer one
            // would be cut and name another order.
            msg::warning(
                QStringLiteral("制单号“%1”超过 %2 个字符，不能录入拉布记录。请选择另一制单号。")
                    .arg(makeid)
                    .arg(procs::kMaxOrderNumberForCutting),
                QStringLiteral("提示"), this);
            makeid_->clear();
            // Focus is restored on the next event-loop pass, after the leave handling and the
            // message box have finished.
            QTimer::singleShot(0, makeid_, [box = makeid_] { box->setFocus(); });
            return;
        }
        showStart();
        // Rows already in work for this order mean it is being entered elsewhere, so the screen
        // closes. closing_ stops any further leave checks meanwhile.
        db::Query busy(QStringLiteral("SELECT makeid FROM work WHERE makeid=:m1"));
        busy.bind(QStringLiteral(":m1"), makeid).exec();
        if (busy.next()) {
            msg::warning(procs::kOrderBeingEntered, QStringLiteral("提示"), this);
            closing_ = true;
            QTimer::singleShot(0, this, &QWidget::close);
            return;
        }
        db::Query total(QStringLiteral("SELECT sysid FROM worktotal WHERE makeid=:m1"));
        total.bind(QStringLiteral(":m1"), makeid).exec();
        if (!total.next()) {
            msg::warning(QStringLiteral("无此制单号"), QStringLiteral("提示"), this);
            makeid_->clear();
            QTimer::singleShot(0, makeid_, [box = makeid_] { box->setFocus(); });
            return;
        }
        // sysid_ keeps the order's worktotal sysid, and the locked box keeps the trimmed number.
        sysid_ = total.value(0).toInt();
        makeid_->setText(makeid);
        lockBox(makeid_, QColor(200, 200, 200));
        orderAccepted_ = true;
    } catch (const db::DbError& e) {
        showError(e, this);
    }
}

void Tchafrm::acceptLot()
{
    const QString text = bed_->text().trimmed();
    // Once 生成表 has locked bed_, it is no longer checked.
    if (text.isEmpty() || bed_->isReadOnly() || closing_) return;
    try {
        bool taken = false;
        for (const char* table : {"printout", "printmakeid"}) {
            db::Query q(QStringLiteral("SELECT makeid FROM %1 WHERE (makeid=:m1)AND(bed=:a)")
                            .arg(QLatin1String(table)));
            q.bind(QStringLiteral(":m1"), makeid_->text().trimmed())
                .bind(QStringLiteral(":a"), text.toInt())
                .exec();
            // The bed counts as taken if either printout or printmakeid already has it for this
            // order.
            taken = taken || q.next();
        }
        if (taken) {
            msg::info(QStringLiteral("此制单号的床次已经录入，不能重复操作"),
                      QStringLiteral("信息提示"), this);
            bed_->clear();
            QTimer::singleShot(0, bed_, [box = bed_] { box->setFocus(); });
        }
    } catch (const db::DbError& e) {
        showError(e, this);
    }
}

void Tchafrm::acceptTotal()
{
    int lot = 0;
    // Nothing is checked until the total is a whole non-negative number.
    if (closing_ || !wholeNumber(total_, &lot)) return;
    const QString makeid = makeid_->text().trimmed();
    try {
        db::Query cut(
            QStringLiteral("SELECT makeid, sum(amount) AS zmount FROM printmakeid WHERE makeid=:a "
                           "GROUP BY makeid"));
        cut.bind(QStringLiteral(":a"), makeid).exec();
        const qint64 already = cut.next() ? cut.value(1).toLongLong() : 0;
        // The lot is added to what printmakeid already holds for the order. For example, 900
        // already cut plus this lot's 150 is 1050; against an ordered 1000, the question is asked.
        const qint64 total = already + lot;
        db::Query order(QStringLiteral("SELECT makeidtotal FROM zhdan WHERE makeid=:a"));
        order.bind(QStringLiteral(":a"), makeid).exec();
        // When the order has no zhdan row or its quantity is null, there is nothing to compare
        // against.
        if (!order.next() || order.value(0).isNull()) return;
        const qint64 ordered = order.value(0).toLongLong();
        if (ordered >= total) return;
        const QString question =
            QStringLiteral("你已录入的数量") + QString::number(total) +
            QStringLiteral("已经超过了你要裁的制单数量") + QString::number(ordered) +
            QStringLiteral("请查看裁床分析表,是否继续，选择\"no\"进入裁床分析表");
        // Answering no opens the analysis screen and keeps this one open; answering yes just
        // continues.
        if (!msg::ask(question, QStringLiteral("询问"), this)) openAnalysis(false);
    } catch (const db::DbError& e) {
        showError(e, this);
    }
}

void Tchafrm::openAnalysis(bool closeThis)
{
    QWidget* analysis = screens::open(kAnalysis, OpenMode::Child);
    // The analysis screen shows one order's lots when it offers showOrder(QString).
    if (analysis && orderAccepted_)
        QMetaObject::invokeMethod(analysis, "showOrder", Q_ARG(QString, makeid_->text().trimmed()));
    if (closeThis) close();
}

void Tchafrm::sizesChanged()
{
    // After 生成表, the size count is fixed and sizes_ is locked.
    if (built_) return;
    const QString text = sizes_->text().trimmed();
    int n = 0;
    if (!text.isEmpty()) {
        n = sizeCount();
        if (n == 0) {
            msg::warning(kNotANumber, QStringLiteral("提示"), this);
            sizes_->clear();  // re-enters here with the field empty
            return;
        }
    }
    // Only the first n size columns stay visible; n is 0 when the field is empty.
    for (int k = 0; k < kMaxSizes; ++k) {
        const bool shown = k < n;
        sizeName_[k]->setVisible(shown);
        countHeading_[k]->setVisible(shown);
        count_[k]->setVisible(shown);
        factor_[k]->setVisible(shown);
    }
}

void Tchafrm::inputMethodEnter()
{
    // Both the total and the size count must be filled before focus moves on to the size names.
    if (total_->text().trimmed().isEmpty() || sizes_->text().trimmed().isEmpty()) {
        msg::info(QStringLiteral("请输入总件数和总码数"), QStringLiteral("提示信息"), this);
        return;
    }
    sizeName_[0]->setFocus(Qt::TabFocusReason);
}

void Tchafrm::sizeNameLeft(int k)
{
    // The check applies only to visible size boxes, only before 生成表, and only while the box is
    // still empty.
    if (closing_ || built_ || k >= sizeCount() || !sizeName_[k]->text().trimmed().isEmpty()) return;
    msg::info(QStringLiteral("请输入尺码"), QStringLiteral("提示信息"), this);
    QTimer::singleShot(0, sizeName_[k], [box = sizeName_[k]] { box->setFocus(); });
}

void Tchafrm::btnbuildClick()
{
    const int n = sizeCount();
    // The checks run in this order: bed, total and size count first, then the order, then each
    // visible size name.
    if (bed_->text().trimmed().isEmpty() || total_->text().trimmed().isEmpty() || n == 0) {
        msg::info(QStringLiteral("请输入床次、码数、件数"), QStringLiteral("提示信息"), this);
        return;
    }
    if (!orderAccepted_) {
        msg::info(QStringLiteral("请先输入制单号"), QStringLiteral("提示信息"), this);
        makeid_->setFocus();
        return;
    }
    for (int k = 0; k < n; ++k)
        if (sizeName_[k]->text().trimmed().isEmpty()) {
            msg::info(QStringLiteral("没有输入任何码数"), QStringLiteral("提示信息"), this);
            sizeName_[k]->setFocus();
            return;
        }
    const QColor menu = palette().color(QPalette::Button);
    for (int k = 0; k < kMaxSizes; ++k) {
        // Header captions take the size names, unused size columns are hidden, and every size-name
        // box is locked, the hidden ones included.
        grid_->setHorizontalHeaderItem(
            k + 1, new QTableWidgetItem(k < n ? sizeName_[k]->text().trimmed() : QString()));
        grid_->setColumnHidden(k + 1, k >= n);
        lockBox(sizeName_[k], menu);
    }
    lockBox(sizes_, menu);
    // The lot's lines are stored under this lot number: it cannot change under them.
    lockBox(bed_, menu);
    built_ = true;
    color_->setFocus();
}

void Tchafrm::colorEnter()
{
    if (sizeCount() > 0) count_[0]->setFocus(Qt::TabFocusReason);
}

void Tchafrm::countEnter(int k)
{
    const int n = sizeCount();
    // Enter copies the count on to the next size and selects it. For example, with 3 sizes, typing
    // 20 and pressing Enter puts 20 in the second box; Enter in the third box appends the line.
    if (k + 1 < n) {
        count_[k + 1]->setText(count_[k]->text());
        count_[k + 1]->setFocus(Qt::TabFocusReason);
        count_[k + 1]->selectAll();
        return;
    }
    appendLine();
}

void Tchafrm::appendLine()
{
    if (!built_) {
        msg::info(QStringLiteral("请先输入码数，再按“生成表”"), QStringLiteral("提示信息"), this);
        return;
    }
    const int n = sizeCount();
    Line line;
    line.color = color_->text().trimmed();
    if (line.color.isEmpty()) {
        msg::info(QStringLiteral("请输入色号"), QStringLiteral("提示信息"), this);
        color_->setFocus();
        return;
    }
    bool any = false;
    for (int k = 0; k < kMaxSizes; ++k) {
        // line.sizes always gets kMaxSizes entries, with -1 for hidden sizes or empty counts.
        // refreshGrid and updateLine rely on that length.
        if (k >= n || count_[k]->text().trimmed().isEmpty()) {
            line.sizes << -1;
            continue;
        }
        int count = 0;
        int factor = 0;
        if (!wholeNumber(count_[k], &count) || !wholeNumber(factor_[k], &factor)) {
            msg::warning(kNotANumber, QStringLiteral("提示"), this);
            return;  // nothing stored; the typed values stay for correction
        }
        // Each stored value is count × factor. For example, 12 with a factor of 2 stores 24 and
        // adds 24 to the line's amount.
        line.sizes << count * factor;
        line.amount += count * factor;
        any = true;
    }
    // Every visible factor must be valid, even one whose count was left empty.
    for (int k = 0; k < n; ++k) {
        int factor = 0;
        if (!wholeNumber(factor_[k], &factor)) {
            msg::warning(kNotANumber, QStringLiteral("提示"), this);
            factor_[k]->setFocus();
            return;
        }
    }
    if (!any) {
        msg::info(QStringLiteral("请输入件数"), QStringLiteral("提示信息"), this);
        count_[0]->setFocus();
        return;
    }
    try {
        // The returned id identifies the line's row in work; deleting and editing use it.
        line.id =
            procs::addLayRecord(db::Connection::main(), makeid_->text().trimmed(),
                                bed_->text().trimmed().toInt(), {line.color, line.sizes}, owner_);
    } catch (const db::DbError& e) {
        if (e.code() == db::ErrorCode::InUse) {
            // Another workstation took the order between our check and this line.
            msg::warning(e.message(), QStringLiteral("提示"), this);
            closing_ = true;
            QTimer::singleShot(0, this, &QWidget::close);
        } else {
            showError(e, this, QStringLiteral("拉布记录没有保存。"));
        }
        return;
    }
    // The line is shown only after it has been stored.
    lines_ << line;
    refreshGrid();
    grid_->setCurrentCell(int(lines_.size()) - 1, kColourColumn);
    refreshEntered();
    int lot = 0;
    // Going over the lot total only warns; the line stays stored.
    if (wholeNumber(total_, &lot) && lot < enteredPieces_)
        msg::warning(QStringLiteral("你输入记录的超出件数"), QStringLiteral("提示"), this);
    // Counts are cleared for the next colour, but the factors are kept.
    for (QLineEdit* box : count_) box->clear();
    color_->setFocus();
    color_->selectAll();
}

void Tchafrm::refreshEntered()
{
    try {
        db::Query q(QStringLiteral("SELECT sum(amount) AS amount FROM work WHERE makeid=:m1"));
        q.bind(QStringLiteral(":m1"), makeid_->text().trimmed());
        // The sum covers every row of the order in work, from any lot or owner. A null sum reads
        // as 0.
        enteredPieces_ = q.scalar().toInt();
    } catch (const db::DbError& e) {
        showError(e, this);
    }
    entered_->setText(enteredText());
}

void Tchafrm::refreshGrid()
{
    // One extra row is kept for the 合计 footer.
    grid_->setRowCount(int(lines_.size()) + 1);
    QList<qint64> sums(kMaxSizes + 1, 0);
    for (int r = 0; r < lines_.size(); ++r) {
        const Line& line = lines_[r];
        grid_->setItem(r, kColourColumn, cell(line.color, false));
        for (int k = 0; k < kMaxSizes; ++k) {
            // Missing or negative entries are shown empty, and only positive values add to the
            // column sums.
            const int v = line.sizes.value(k, -1);
            grid_->setItem(r, k + 1, cell(v >= 0 ? QString::number(v) : QString(), true));
            if (v > 0) sums[k] += v;
        }
        grid_->setItem(r, kAmountColumn, cell(QString::number(line.amount), true));
        sums[kMaxSizes] += line.amount;
    }
    const int footer = int(lines_.size());
    QFont bold = font();
    bold.setBold(true);
    auto* caption = new QTableWidgetItem(QStringLiteral("合计："));
    caption->setFlags(Qt::ItemIsEnabled);
    caption->setFont(bold);
    grid_->setItem(footer, kColourColumn, caption);
    for (int k = 0; k < kMaxSizes; ++k) {
        auto* item = cell(QString::number(sums[k]), true);
        item->setFlags(Qt::ItemIsEnabled);
        grid_->setItem(footer, k + 1, item);
    }
    auto* amount = cell(QString::number(sums[kMaxSizes]), true);  // pieces: a whole number
    amount->setFlags(Qt::ItemIsEnabled);
    grid_->setItem(footer, kAmountColumn, amount);
    // Before 生成表, no size column is shown.
    if (!built_)
        for (int k = 0; k < kMaxSizes; ++k) grid_->setColumnHidden(k + 1, true);
}

void Tchafrm::btndeleteClick()
{
    const int row = grid_->currentRow();
    // A selection on the footer row, or no selection at all, deletes nothing.
    if (lines_.isEmpty() || row < 0 || row >= lines_.size()) return;
    try {
        db::Query q(QStringLiteral("DELETE FROM work WHERE id=:id"));
        q.bind(QStringLiteral(":id"), lines_[row].id).exec();
    } catch (const db::DbError& e) {
        showError(e, this, QStringLiteral("删除失败"));
        return;
    }
    lines_.removeAt(row);
    refreshGrid();
    // The selection stays at the same index, or moves to the new last line when the deleted line
    // was the last.
    if (!lines_.isEmpty()) grid_->setCurrentCell(qMin(row, int(lines_.size()) - 1), kColourColumn);
    refreshEntered();
}

Tchangelabujilufrm* Tchafrm::editRow(int row)
{
    if (row < 0 || row >= lines_.size()) return nullptr;  // the footer or an empty grid
    const int n = sizeCount();
    QStringList headings;
    QList<int> values;
    for (int k = 0; k < n; ++k) {
        headings << countHeading_[k]->text();
        // Sizes with no value reach the dialog as -1.
        values << lines_[row].sizes.value(k, -1);
    }
    auto* dialog = new Tchangelabujilufrm(headings, values, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const int id = lines_[row].id;
    // On acceptance the line is found again by its id, not by row, so a line removed in the
    // meantime is simply skipped.
    connect(dialog, &QDialog::accepted, this, [this, dialog, id] {
        for (int r = 0; r < lines_.size(); ++r)
            if (lines_[r].id == id) updateLine(r, dialog->values());
    });
    return dialog;
}

void Tchafrm::updateLine(int row, const QList<int>& sizes)
{
    Line changed = lines_[row];
    changed.amount = 0;
    for (int k = 0; k < kMaxSizes; ++k) {
        const int v = sizes.value(k, -1);
        // Writing by index relies on lines_ entries holding kMaxSizes sizes, as appendLine builds
        // them.
        changed.sizes[k] = v;
        if (v > 0) changed.amount += v;
    }
    try {
        db::Query q(QStringLiteral(
            "UPDATE work SET s1=:s1, s2=:s2, s3=:s3, s4=:s4, s5=:s5, s6=:s6, s7=:s7, s8=:s8, "
            "amount=:a WHERE id=:id"));
        // A -1 size is written as a null int.
        for (int k = 0; k < kMaxSizes; ++k)
            q.bind(QStringLiteral(":s%1").arg(k + 1), changed.sizes[k] >= 0
                                                          ? QVariant(changed.sizes[k])
                                                          : QVariant(QMetaType::fromType<int>()));
        q.bind(QStringLiteral(":a"), changed.amount).bind(QStringLiteral(":id"), changed.id).exec();
        // When no row is updated, the line no longer exists in work, so it is dropped from the
        // screen as well.
        if (q.rowsAffected() == 0) {
            msg::warning(QStringLiteral("这条拉布记录已经不存在（可能已被删除床次删除）。"),
                         QStringLiteral("提示"), this);
            lines_.removeAt(row);
            refreshGrid();
            refreshEntered();
            return;
        }
    } catch (const db::DbError& e) {
        showError(e, this, QStringLiteral("修改失败"));
        return;
    }
    lines_[row] = changed;
    refreshGrid();
    grid_->setCurrentCell(row, kColourColumn);
    refreshEntered();
}

void Tchafrm::btngenerateClick()
{
    int lot = 0;
    // The lot total must equal the pieces counted in work for the order. For example, a total of
    // 500 against 480 entered is refused.
    if (!wholeNumber(total_, &lot) || lot != enteredPieces_) {
        msg::info(QStringLiteral("你录入的总件数不对,请检查"), QStringLiteral("提示信息"), this);
        return;
    }
    const int n = sizeCount();
    if (!built_ || n == 0 || !orderAccepted_) {
        msg::info(QStringLiteral("没有数据不能生成工票"), QStringLiteral("提示信息"), this);
        return;
    }
    QStringList names;
    for (int k = 0; k < n; ++k) names << sizeName_[k]->text().trimmed();
    try {
        // generateLot receives the n size names in column order and the lot number.
        procs::generateLot(db::Connection::main(), makeid_->text().trimmed(), names,
                           bed_->text().trimmed().toInt());
    } catch (const db::DbError& e) {
        showError(e, this, QStringLiteral("没有数据不能生成工票"));
        return;
    }
    // Setting generated_ and clearing makeid and bed both keep closeEvent from deleting the lot
    // just generated.
    generated_ = true;
    clearAll();
    msg::info(QStringLiteral("生成工票成功"), QStringLiteral("提示信息"), this);
    close();
}

void Tchafrm::clearAll()
{
    closing_ = true;  // no leave checks while the fields empty
    for (QLineEdit* box : {makeid_, bed_, total_, sizes_, color_}) box->clear();
    for (int k = 0; k < kMaxSizes; ++k) {
        sizeName_[k]->clear();
        count_[k]->clear();
    }
    lines_.clear();
    refreshGrid();
}

void Tchafrm::setBundleSize(int pieces)
{
    try {
        // The rule is re-read from the database even when saving fails.
        procs::setMaxBundleSize(db::Connection::main(), pieces);
    } catch (const db::DbError& e) {
        showError(e, this);
    }
    refreshBundleRule();
}

void Tchafrm::refreshBundleRule()
{
    int largest = 0;
    try {
        largest = procs::maxBundleSize(db::Connection::main());
    } catch (const db::DbError& e) {
        showError(e, this);  // then shown as the default rule
    }
    // For example, 20 reads as at most 20 pieces per bundle; 0 or a failed read shows the
    // one-bundle-per-size rule.
    bundleRule_->setText(
        largest > 0
            ? QStringLiteral("分扎：每扎最多 %1 件，超过的颜色行按 %1 件一扎分开").arg(largest)
            : QStringLiteral("分扎：每个颜色行的每个码一扎"));
}

void Tchafrm::closeEvent(QCloseEvent* event)
{
    closing_ = true;
    // An unfinished lot is discarded, so the order is free again for everyone.
    const QString makeid = makeid_->text().trimmed();
    const QString bed = bed_->text().trimmed();
    // Only rows with this screen's owner_ as sysid are deleted, so rows stored by other screens
    // for the same order and bed remain.
    if (!generated_ && !makeid.isEmpty() && !bed.isEmpty()) {
        try {
            db::Query q(
                QStringLiteral("DELETE FROM work WHERE makeid=:m1 AND bed=:b AND sysid=:o"));
            q.bind(QStringLiteral(":m1"), makeid)
                .bind(QStringLiteral(":b"), bed.toInt())
                .bind(QStringLiteral(":o"), owner_)
                .exec();
        } catch (const db::DbError& e) {
            showError(e, this, QStringLiteral("未完成的拉布记录没有删除，请用“删除床次”删除："));
        }
    }
    event->accept();
}

bool Tchafrm::eventFilter(QObject* watched, QEvent* event)
{
    // Anything other than Enter goes to the base class unchanged.
    if (!isEnter(event)) return QWidget::eventFilter(watched, event);
    if (watched == sizes_)
        inputMethod_->setFocus(Qt::TabFocusReason);
    else if (watched == inputMethod_)
        inputMethodEnter();
    else if (watched == color_)
        colorEnter();
    else
        for (int k = 0; k < kMaxSizes; ++k)
            if (watched == count_[k]) countEnter(k);
    // Enter on every watched widget is consumed here, so it never reaches the box itself.
    return true;
}
