#pragma once
// The logistics document screens (outsourcing, returns, warehouse receipts, shipments) on the
// editing-screen pattern. Each document gets its number from the server at 新增 (the number is
// taken at once, so two workstations never share one), has a header row in its own table and a
// colour × size breakdown entered in the matrix (外发明细) that fills its quantity.
//
// A document on screen is new (number taken, nothing saved), new with its breakdown saved, or
// existing (修改). 取消 of a new document, 新增 over one and closing the screen with one give its
// number back, with any breakdown saved under it; a saved document keeps its number for good.
// 删除 removes the header and its breakdown in one transaction. Once a breakdown is saved, the
// order number is read-only, so the breakdown always belongs to the header's order. The list
// prints and exports as the screen declares.

#include "common/columnkind.h"
#include "common/editscreen.h"
#include "common/listreport.h"
#include "common/xlsxexport.h"
#include "server/documentprocs.h"

#include <QHash>

class QComboBox;
class QLineEdit;

namespace production {

class Twfmxfrm;

class DocumentScreen : public EditScreen {
    Q_OBJECT
public:
    enum class DocMode { None, New, NewWithBreakdown, Existing };

    procs::DocKind kind() const { return kind_; }
    DocMode docMode() const { return docMode_; }
    QPushButton* matrixButton() const { return matrixButton_; }
    QPushButton* printButton() const { return print_; }
    // The number of the document on screen.
    QString number() const;

    // 新增, 修改, 取消 (保存 and 删除 run as the pattern has them).
    void addDocument();
    void editDocument();
    void cancelDocument();

    // The matrix of the document on screen, not yet shown: editable while the document is
    // edited, read-only otherwise. nullptr (the message shown) without colours and sizes.
    Twfmxfrm* makeMatrix();
    // makeMatrix, shown modal.
    void openMatrix();
    // A matrix saved: its total becomes the quantity, and the order can no longer change.
    void breakdownSaved(qint64 total);

    // The printed list and its spreadsheet, with the rows shown.
    report::ListReport listReport() const;
    xlsx::Sheet sheet() const;
    void printList();
    void exportList();

protected:
    DocumentScreen(const QString& formName, const QString& title, procs::DocKind kind,
                   QWidget* parent);

    // The buttons in the screen's captions, in order 新增 修改 删除 保存 取消 查找 打印 关闭
    // (print and export only where the screen prints its list); {} gives these captions.
    struct Captions {
        QString add = QStringLiteral("新增"), edit = QStringLiteral("修改"),
                remove = QStringLiteral("删除"), save = QStringLiteral("保存"),
                cancel = QStringLiteral("取消"), find = QStringLiteral("查找"),
                print = QStringLiteral("打印"), close = QStringLiteral("关闭");
    };
    // find: what 查找 does (nothing when empty).
    void setDocumentButtons(const Captions& captions, bool prints, std::function<void()> find = {});
    // 删除: the question, then the header and its breakdown in one transaction; done and
    // failed are the boxes after it (empty: none / the database's text).
    void setDeleteMessages(const QString& question, const QString& done = {},
                           const QString& failed = {});
    // The 单号 box, first in the panel; the number is shown in the grid's last column.
    void addNumberField(const QString& caption);
    // The order number: leaving it runs orderLeft while a document is edited.
    QLineEdit* addOrderField(const QString& caption, const QString& gridCaption);
    // The quantity the matrix fills, with the matrix button beside it.
    QLineEdit* addQuantityField(const QString& column, const QString& caption,
                                const QString& gridCaption, bool typed);
    // Date fields of the header: stored as the day at midnight.
    QWidget* addDateField(const QString& column, const QString& caption,
                          const QString& gridCaption);
    void addNumberColumn();

    struct PrintColumn {
        QString caption;
        std::function<QVariant(int row)> value;
        ColumnKind kind = ColumnKind::Text;
        double width = 1.0;
        int places = 2;  // of money: prices keep their 4
    };
    void setListPrint(const QString& title, const QList<PrintColumn>& columns);

    struct Order {
        bool found = false;
        QString name;    // makeidname
        QVariant total;  // makeidtotal
        QVariant kid;    // the style's colour and size set
        QString style;   // its name (kuangname)
    };
    static Order readOrder(const QString& makeid);

    // The orders the list refers to (names, quantities and styles shown beside it), read before
    // the list when the screen asks for them; listedOrder reads one they lack and keeps it.
    void showListedOrders() { listsOrders_ = true; }
    void listRead() override;
    Order listedOrder(const QString& makeid);
    QHash<QString, Order> listedOrders_;

    // The text a lookup box shows for a stored key; empty for none or an unknown one.
    static QString lookupText(const QComboBox* combo, const QVariant& key);

    // What a screen does when the order number is left while editing.
    virtual void orderLeft(const QString& makeid) { (void)makeid; }
    // Runs before a save, after the required fields: the message that stops it, or nothing.
    virtual QString checkDocument(int row)
    {
        (void)row;
        return {};
    }
    // The slip's particulars under its title (the matrix's 打印).
    virtual QStringList slipLines() const = 0;

    // The row on screen: the one edited, or the current one; the text of one of its fields as
    // the panel shows it while editing.
    int documentRow() const;
    QString fieldText(const QString& column) const;
    QString dateText(const QString& column) const;

    void closeEvent(QCloseEvent* event) override;

private:
    bool releasePending();
    void restoreBreakdown();
    void lockOrder(bool locked);

    procs::DocKind kind_;
    DocMode docMode_ = DocMode::None;
    bool listsOrders_ = false;
    QString pending_;  // the number of the new document on screen
    // The breakdown of the document being changed, as it was at 修改: a matrix save commits at
    // once, so 取消 (or closing) puts this back to keep header and breakdown in step.
    QList<procs::BreakdownCell> breakdownBefore_;
    QString orderBefore_;
    bool breakdownChanged_ = false;
    QLineEdit* number_ = nullptr;
    QLineEdit* order_ = nullptr;
    QLineEdit* quantity_ = nullptr;
    QString quantityColumn_;
    QStringList dateColumns_;
    QPushButton* matrixButton_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* export_ = nullptr;
    QString printTitle_;
    QList<PrintColumn> printColumns_;
};

}  // namespace production
