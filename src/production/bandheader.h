#pragma once
// A grid heading in two rows: band captions over groups of neighbouring columns, the columns'
// own captions under them. A column outside every band shows its caption over both rows.

#include <QHeaderView>
#include <QList>
#include <QString>

namespace production {

struct Band {
    QString caption;
    int first = 0;  // the band's first column (logical index)
    int count = 1;  // how many columns it spans
};

class BandHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit BandHeader(QWidget* parent = nullptr);

    void setBands(const QList<Band>& bands);
    // The caption of the band over a column, empty when it has none.
    QString bandOf(int column) const;

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    const Band* bandAt(int column) const;
    // The band's area in viewport coordinates, over its visible columns.
    QRect bandRect(const Band& band, const QRect& section) const;

    QList<Band> bands_;
};

}  // namespace production
