/*
 * Base for header-plus-breakdown documents: a subclass calls the add… helpers and
 * setDocumentButtons to lay out its screen, and DocumentScreen wires them to the numbering, order
 * lookup and colour and size matrix procedures for its DocKind. A document moves through docMode_:
 * addDocument takes a number and sets New, and editDocument records the existing breakdown and
 * sets Existing. A saved matrix turns New into NewWithBreakdown or marks an Existing breakdown as
 * changed. cancelDocument and closeEvent undo the side effects of that state, restoring the old
 * breakdown or releasing the pending number, before the editor leaves entry; returning to browse
 * mode clears all of it.
 */
#include "production/documentscreen.h"

#include "common/db.h"
#include "common/editcontroller.h"
#include "common/guard.h"
#include "common/messages.h"
#include "common/money.h"
#include "common/output.h"
#include "common/recordset.h"
#include "common/screenkit.h"
#include "common/screenregistry.h"
#include "production/wfmx.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace production {

namespace {

const QString kNumber = QStringLiteral("sysdan");
const QString kOrder = QStringLiteral("makeid");
const QString kKid = QStringLiteral("kid");

}  // namespace

DocumentScreen::DocumentScreen(const QString& formName, const QString& title, procs::DocKind kind,
                               QWidget* parent)
    : EditScreen(formName, title, parent), kind_(kind)
{
    // Before the subclass check runs, each date field's value is rewritten as the date-time text
    // of that day's start.
    setCheck([this](int row, bool) {
        for (const QString& column : std::as_const(dateColumns_)) {
            const QDate day = db::toDate(records()->value(row, column));
            if (day.isValid()) records()->setValue(row, column, db::dateTimeText(day.startOfDay()));
        }
        return checkDocument(row);
    });
    // Add, edit, print and export are allowed only while browsing; returning to browse also ends
    // the document's state, whether entry ended by saving or by cancelling.
    connect(editor(), &EditController::modeChanged, this, [this](EditController::Mode mode) {
        const bool browse = mode == EditController::Mode::Browse;
        if (QPushButton* b = button(Role::Add)) b->setEnabled(browse);
        if (QPushButton* b = button(Role::Edit)) b->setEnabled(browse);
        if (print_) print_->setEnabled(browse);
        if (export_) export_->setEnabled(browse);
        // The matrix opens in both modes: read-only while browsing.
        if (matrixButton_) matrixButton_->setEnabled(true);
        if (browse) {
            docMode_ = DocMode::None;
            pending_.clear();
            breakdownChanged_ = false;
            // The order box unlocks once no document is being entered.
            lockOrder(false);
        }
    });
}

void DocumentScreen::setDocumentButtons(const Captions& c, bool prints, std::function<void()> find)
{
    setButtons({{Role::Add, c.add},
                {Role::Edit, c.edit},
                {Role::Remove, c.remove},
                {Role::Save, c.save},
                {Role::Cancel, c.cancel},
                {Role::Close, c.close}});
    handle(Role::Add, [this] { addDocument(); });
    handle(Role::Edit, [this] { editDocument(); });
    handle(Role::Cancel, [this] { cancelDocument(); });
    // Without a find action the button still appears but does nothing.
    QPushButton* findButton = addExtraButton(
        c.find, find ? std::move(find) : std::function<void()>([] {}), button(Role::Close));
    connect(editor(), &EditController::modeChanged, findButton, [findButton](auto mode) {
        findButton->setEnabled(mode == EditController::Mode::Browse);
    });
    if (prints) {
        print_ = addExtraButton(
            c.print, [this] { printList(); }, button(Role::Close));
        export_ = addExtraButton(
            QStringLiteral("导出"), [this] { exportList(); }, button(Role::Close));
    }
}

void DocumentScreen::setDeleteMessages(const QString& question, const QString& done,
                                       const QString& failed)
{
    // On deletion, the document's colour and size breakdown is removed by its trimmed number for
    // this DocKind.
    editor()->setDelete(
        question,
        [this](int row) {
            procs::deleteBreakdown(db::Connection::main(), kind_,
                                   records()->text(row, kNumber).trimmed());
        },
        done, failed);
}

void DocumentScreen::addNumberField(const QString& caption)
{
    number_ = qobject_cast<QLineEdit*>(
        addField({.column = kNumber, .caption = caption, .grid = {.shown = false}}));
    number_->setReadOnly(true);
}

void DocumentScreen::addNumberColumn()
{
    addGridColumn(kNumber, {.caption = QStringLiteral("单号")});
}

QLineEdit* DocumentScreen::addOrderField(const QString& caption, const QString& gridCaption)
{
    order_ = qobject_cast<QLineEdit*>(addField({.column = kOrder,
                                                .caption = caption,
                                                .grid = {.caption = gridCaption},
                                                .required = true,
                                                .requiredMessage = QStringLiteral("请输入完整资料"),
                                                .maxLength = 50}));
    onLeave(order_, [this] {
        // Leaving the box does nothing while browsing or once the order is locked, as it is after
        // a breakdown exists, so an order with saved pieces cannot be swapped.
        if (editor()->mode() != EditController::Mode::Entry || order_->isReadOnly()) return;
        guarded([this] { orderLeft(order_->text().trimmed()); }, this);
    });
    return order_;
}

QLineEdit* DocumentScreen::addQuantityField(const QString& column, const QString& caption,
                                            const QString& gridCaption, bool typed)
{
    quantityColumn_ = column;
    quantity_ = qobject_cast<QLineEdit*>(
        addField({.column = column,
                  .caption = caption,
                  .grid = {.caption = gridCaption, .kind = ColumnKind::Count},
                  .required = true,
                  .requiredMessage = QStringLiteral("请输入完整资料")}));
    numericBox(quantity_, 0, double(kMaxPieces) * 100);
    // In either case the matrix button is added and enabled; the matrix sends its total back
    // through breakdownSaved.
    quantity_->setReadOnly(!typed);
    matrixButton_ = new QPushButton(QStringLiteral("颜色尺码明细…"), this);
    matrixButton_->setAutoDefault(false);
    matrixButton_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    addUnbound(QString(), matrixButton_);
    matrixButton_->setEnabled(true);
    onClicked(matrixButton_, [this] { openMatrix(); });
    return quantity_;
}

QWidget* DocumentScreen::addDateField(const QString& column, const QString& caption,
                                      const QString& gridCaption)
{
    // Remembered so the save check can rewrite these columns as date-time text.
    dateColumns_ << column;
    return addField({.column = column,
                     .caption = caption,
                     .editor = dateBox(this),
                     .grid = {.caption = gridCaption, .kind = ColumnKind::Date},
                     .required = true,
                     .requiredMessage = QStringLiteral("请输入完整资料")});
}

QString DocumentScreen::number() const
{
    return number_ ? number_->text().trimmed() : QString();
}

int DocumentScreen::documentRow() const
{
    return editor()->currentRow();
}

QString DocumentScreen::fieldText(const QString& column) const
{
    // During entry the box text is used, since the record may not hold the typed value yet;
    // columns without a line edit fall through to the record.
    if (editor()->mode() == EditController::Mode::Entry)
        if (auto* line = box(column)) return line->text().trimmed();
    const int row = documentRow();
    return row >= 0 ? records()->text(row, column).trimmed() : QString();
}

QString DocumentScreen::dateText(const QString& column) const
{
    if (editor()->mode() == EditController::Mode::Entry)
        if (auto* date = qobject_cast<QDateEdit*>(field(column)))
            return date->date().toString(QStringLiteral("yyyy-MM-dd"));
    const int row = documentRow();
    // A missing or unreadable value gives empty text.
    const QDate day = row >= 0 ? db::toDate(records()->value(row, column)) : QDate();
    return day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

DocumentScreen::Order DocumentScreen::readOrder(const QString& makeid)
{
    Order o;
    // An empty number or an unknown order gives an Order with found false and empty fields; the
    // LEFT JOIN keeps an order that has no colortitle row, giving it an empty style.
    if (makeid.isEmpty()) return o;
    db::Query q(
        QStringLiteral("SELECT z.makeidname, z.makeidtotal, z.kid, t.kuangname FROM "
                       "zhdan z LEFT JOIN colortitle t ON t.kid = z.kid WHERE "
                       "z.makeid=:a"));
    if (!q.bind(QStringLiteral(":a"), makeid).exec().next()) return o;
    o.found = true;
    o.name = q.value(0).toString();
    o.total = q.value(1);
    o.kid = q.value(2);
    o.style = q.value(3).toString();
    return o;
}

void DocumentScreen::listRead()
{
    // Only screens that set listsOrders_ load this cache.
    if (!listsOrders_) return;
    QHash<QString, Order> orders;
    // The table comes from the document kind, never from user text.
    db::Query q(QStringLiteral("SELECT z.makeid, z.makeidname, z.makeidtotal, z.kid, t.kuangname "
                               "FROM zhdan z LEFT JOIN colortitle t ON t.kid = z.kid WHERE "
                               "z.makeid IN (SELECT makeid FROM %1)")
                    .arg(procs::headerTable(kind_)));
    q.exec();
    while (q.next())
        orders.insert(q.value(0).toString().trimmed(),
                      {true, q.value(1).toString(), q.value(2), q.value(3), q.value(4).toString()});
    // The cache is replaced as a whole, which drops orders that are no longer listed.
    listedOrders_ = orders;
}

DocumentScreen::Order DocumentScreen::listedOrder(const QString& makeid)
{
    Order o = listedOrders_.value(makeid);
    // A miss is read on its own and cached only if found, so an unknown order is looked up again
    // on each call.
    if (!o.found && !makeid.isEmpty()) {
        guarded([&] { o = readOrder(makeid); }, this);
        if (o.found) listedOrders_.insert(makeid, o);
    }
    return o;
}

QString DocumentScreen::lookupText(const QComboBox* combo, const QVariant& key)
{
    if (key.isNull()) return {};
    // Keys are compared as text against the combo's item data; a key with no matching item gives
    // empty text.
    const int at = combo->findData(key.toString());
    return at >= 0 ? combo->itemText(at) : QString();
}

// A number given back that a header holds meanwhile stays taken: releaseNumber says so and
// removes nothing.
bool DocumentScreen::releasePending()
{
    if (docMode_ != DocMode::New && docMode_ != DocMode::NewWithBreakdown) return true;
    // The state is cleared before releasing, so a second call, such as close after cancel, does
    // nothing.
    const QString number = pending_;
    docMode_ = DocMode::None;
    pending_.clear();
    if (number.isEmpty()) return true;
    // The result is what guarded reports for the release call.
    return guarded([&] { procs::releaseNumber(db::Connection::main(), kind_, number); }, this);
}

void DocumentScreen::addDocument()
{
    if (editor()->mode() == EditController::Mode::Entry) {
        cancelDocument();  // a pending change is cancelled, as 新增 always did
        return;
    }
    QString number;
    // The number is taken before the editor enters add mode, so a failed numbering call leaves the
    // screen browsing.
    if (!guarded(
            [&] {
                number = procs::getNumbercode(db::Connection::main(), procs::prefixOf(kind_),
                                              QDate::currentDate());
            },
            this))
        return;
    editor()->add();
    number_->setText(number);
    docMode_ = DocMode::New;
    // The number is kept as pending until saved, so a cancel or close can give it back.
    pending_ = number;
    if (order_) order_->setFocus();
}

void DocumentScreen::editDocument()
{
    // A pending change is cancelled first (a new document gives its number back).
    if (editor()->mode() == EditController::Mode::Entry) cancelDocument();
    const int row = documentRow();
    if (row < 0) return;
    const QString sysdan = records()->text(row, kNumber).trimmed();
    QList<procs::BreakdownCell> before;
    // The breakdown as saved is read before entering edit mode; if that read fails, the edit does
    // not start.
    if (!guarded([&] { before = procs::breakdown(db::Connection::main(), kind_, sysdan); }, this))
        return;
    editor()->edit();
    docMode_ = DocMode::Existing;
    breakdownBefore_ = before;
    orderBefore_ = records()->text(row, kOrder).trimmed();
    breakdownChanged_ = false;
    // An order with any saved breakdown is locked, because its pieces belong to that order's
    // colours and sizes.
    lockOrder(!before.isEmpty());
}

// A change abandoned after its matrix was saved: the breakdown goes back to what the saved
// header describes.
void DocumentScreen::restoreBreakdown()
{
    if (docMode_ != DocMode::Existing || !breakdownChanged_) return;
    // The flag is dropped first, so a repeat call from close after cancel does not save again.
    breakdownChanged_ = false;
    const QString sysdan = number();
    guarded(
        [&] {
            // The old order number and cells go back together, undoing a matrix save made under
            // this document number.
            procs::saveBreakdown(db::Connection::main(), kind_, orderBefore_, sysdan,
                                 breakdownBefore_);
        },
        this);
}

void DocumentScreen::cancelDocument()
{
    // Both undo steps run before editor()->cancel(), whose switch to browse resets docMode_ and
    // would leave them nothing to act on.
    restoreBreakdown();
    releasePending();
    editor()->cancel();
    docMode_ = DocMode::None;
}

void DocumentScreen::lockOrder(bool locked)
{
    if (order_) order_->setReadOnly(locked);
}

Twfmxfrm* DocumentScreen::makeMatrix()
{
    const int row = documentRow();
    // Without a current row or a number there is no document to break down.
    if (row < 0 || number().isEmpty()) return nullptr;
    const bool editing = editor()->mode() == EditController::Mode::Entry;
    Twfmxfrm::Document doc;
    doc.kind = kind_;
    doc.sysdan = number();
    doc.makeid = fieldText(kOrder);
    Twfmxfrm* matrix = nullptr;
    guarded(
        [&] {
            const Order order = readOrder(doc.makeid);
            const QVariant stored = records()->value(row, kKid);
            // A kid stored on the row wins; an empty or null one falls back to the order's.
            doc.kid = stored.isNull() || stored.toString().isEmpty() ? order.kid : stored;
            // The style set's name is used, or the order's name when the style has none.
            doc.styleName = order.style.isEmpty() ? order.name : order.style;
            doc.slipLines = slipLines();
            // A new document's number is given back if it is never saved: no slip may carry it.
            doc.printable = docMode_ != DocMode::New && docMode_ != DocMode::NewWithBreakdown;
            // The matrix is read-only unless the screen is in entry.
            matrix = new Twfmxfrm(doc, !editing, this);
            matrix->setWindowFlag(Qt::Dialog);
        },
        this);
    if (!matrix) return nullptr;
    // A style with no colour and size grid gets a message instead of a dialog, and the unused
    // matrix is deleted.
    if (!matrix->hasGrid()) {
        delete matrix;
        msg::info(Twfmxfrm::noGridMessage(), QStringLiteral("提示信息"), this);
        return nullptr;
    }
    connect(matrix, &Twfmxfrm::saved, this, &DocumentScreen::breakdownSaved);
    return matrix;
}

void DocumentScreen::openMatrix()
{
    if (Twfmxfrm* matrix = makeMatrix()) screens::showScreen(matrix, OpenMode::Modal);
}

void DocumentScreen::breakdownSaved(qint64 total)
{
    // A save reported while browsing changes nothing here.
    if (editor()->mode() != EditController::Mode::Entry) return;
    quantity_->setText(QString::number(total));
    // Only the step from New to NewWithBreakdown happens here; a NewWithBreakdown document stays
    // as it is on a second save.
    if (docMode_ == DocMode::New) docMode_ = DocMode::NewWithBreakdown;
    if (docMode_ == DocMode::Existing) breakdownChanged_ = true;
    lockOrder(true);
}

void DocumentScreen::setListPrint(const QString& title, const QList<PrintColumn>& columns)
{
    printTitle_ = title;
    printColumns_ = columns;
}

namespace {

QString printText(const QVariant& v, ColumnKind kind, int places)
{
    if (v.isNull()) return {};
    switch (kind) {
        case ColumnKind::Money:
            // Money uses the column's places, for example 4 for a price.
            return Money::fromVariant(v).toString(places);
        case ColumnKind::Date: {
            const QDate day = db::toDate(v);
            return day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : QString();
        }
        case ColumnKind::Count:
            return QString::number(v.toLongLong());
        default:
            return v.toString();
    }
}

}  // namespace

report::ListReport DocumentScreen::listReport() const
{
    report::ListReport r;
    r.title = printTitle_;
    r.headerLines = {report::ListReport::companyLine(companyName()) + QLatin1Char('\t') +
                     report::ListReport::dateLine(QDate::currentDate())};
    for (const PrintColumn& c : printColumns_) {
        // Count and money columns are right-aligned, and all others left-aligned.
        const bool number = c.kind == ColumnKind::Count || c.kind == ColumnKind::Money;
        r.columns.append(
            {c.caption, c.width,
             number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter});
    }
    // One printed row per record, in record order, with each cell read through its column's value
    // function.
    for (int i = 0; i < records()->size(); ++i) {
        QStringList row;
        for (const PrintColumn& c : printColumns_) row << printText(c.value(i), c.kind, c.places);
        r.rows.append(row);
    }
    r.footerLines = {QStringLiteral("制单人：\t审核：")};
    return r;
}

xlsx::Sheet DocumentScreen::sheet() const
{
    xlsx::Sheet s;
    s.name = printTitle_;
    for (const PrintColumn& c : printColumns_) s.columns.append({c.caption, c.kind, 2});
    for (int i = 0; i < records()->size(); ++i) {
        QVariantList row;
        for (const PrintColumn& c : printColumns_) {
            const QVariant v = c.value(i);
            // Dates become QDate and money its storage text, so the sheet gets values rather than
            // printed strings; nulls pass through unchanged.
            if (c.kind == ColumnKind::Date && !v.isNull())
                row << QVariant(db::toDate(v));
            else if (c.kind == ColumnKind::Money && !v.isNull())
                row << QVariant(Money::fromVariant(v).storageText());
            else
                row << v;
        }
        s.rows.append(row);
    }
    return s;
}

void DocumentScreen::printList()
{
    report::preview(report::layout(listReport()), this);
}

void DocumentScreen::exportList()
{
    xlsx::exportAndOpen(sheet(), printTitle_, this);
}

void DocumentScreen::closeEvent(QCloseEvent* event)
{
    // Same order as cancelDocument: restore and release before the base close handler runs.
    restoreBreakdown();
    releasePending();
    EditScreen::closeEvent(event);
}

}  // namespace production
