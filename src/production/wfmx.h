#pragma once
// 外发明细: the colour × size breakdown of one logistics document (outsourcing, return, shipment
// or warehouse receipt). The style's name in the corner, its colours down column 0, its sizes
// along row 0, a "total" row and column; the totals follow every edit. Cells take whole pieces
// only: a pasted text that is not one is drawn red, left out of the totals, and stops the save.
// Cells of a colour or size the style's set no longer has keep their own, marked row or column,
// so a save never drops them. 保存 replaces the document's breakdown in one transaction and hands
// the grand total to the document screen; 打印 prints the slip that travels with the pieces. It
// opens modal, read-only for a document that is not being edited.

#include "common/listreport.h"
#include "production/breakdowngrid.h"
#include "server/documentprocs.h"

#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class QPushButton;
class QTableWidget;

namespace production {

class Twfmxfrm : public QWidget {
    Q_OBJECT
public:
    struct Document {
        procs::DocKind kind = procs::DocKind::Outsource;
        QString sysdan;  // 单号
        QString makeid;  // 制单编号
        QVariant kid;    // the style's colour and size set
        QString styleName;
        // The slip's lines under its title (制单编号, 款式, 客户 or 经手人, the date), a tab
        // splitting each into left and right.
        QStringList slipLines;
        bool printable = true;  // false until the document is saved
    };

    Twfmxfrm(const Document& document, bool readOnly, QWidget* parent = nullptr);

    // False when neither the set nor the order gives colours and sizes: nothing to fill in.
    bool hasGrid() const { return !colours_.isEmpty() && !sizes_.isEmpty(); }
    QTableWidget* grid() const { return grid_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* printButton() const { return print_; }
    const QStringList& colours() const { return colours_; }
    const QStringList& sizes() const { return sizes_; }
    // Colours and sizes shown only because the stored breakdown has them.
    bool isExtraColour(const QString& colour) const { return extraColours_.contains(colour); }
    bool isExtraSize(const QString& size) const { return extraSizes_.contains(size); }

    // The cell of a colour (from 0) and a size (from 0).
    void setCell(int colour, int size, const QString& text);
    QString cell(int colour, int size) const;
    BreakdownTotals currentTotals() const;

    // 保存: false, with the message shown, when a cell is not whole pieces or the database
    // refuses (the matrix stays open, the stored breakdown as it was).
    bool save();
    report::ListReport slip() const;
    static QString slipTitle(procs::DocKind kind);
    static QString noGridMessage() { return QStringLiteral("该款式没有颜色或尺码资料"); }

signals:
    void saved(qint64 total);

private:
    void load();
    void build();
    void recomputeTotals();
    QList<QStringList> cellTexts() const;

    Document doc_;
    QStringList colours_;
    QStringList sizes_;
    QSet<QString> extraColours_;
    QSet<QString> extraSizes_;
    QTableWidget* grid_;
    QPushButton* save_;
    QPushButton* print_;
    bool filling_ = false;
};

}  // namespace production
