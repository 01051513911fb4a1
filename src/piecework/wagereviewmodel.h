#pragma once
// The piece-rate records of a period, as the review list shows them, read a page at a time. The
// rows come in the order employee, day, record number; each page starts after the last key read
// (keyset paging over the index of that order), so the first rows show at once even when the
// period holds a million records, and a view asks for the next page as it scrolls
// (canFetchMore/fetchMore). Records without an employee number come first, on both engines.
//
//   WageReviewModel model;
//   model.setFilter({from, to, QString(), QString()});  // every employee of the period
//   view->setModel(&model);

#include "common/money.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QString>
#include <QVariant>

#include <vector>

namespace db {
class Connection;
}

class WageReviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        PersonnelidCol,
        NameCol,
        DeptCol,
        MakeidCol,
        WorkidCol,
        WorknameCol,
        PriceCol,
        AmountCol,
        TotalCol,
        DateCol,
        ColumnCount
    };

    struct Filter {
        QDate from;  // both days included
        QDate to;
        QString personnelid;  // empty: every employee
        QString dept;         // matched with LIKE; empty: every department
    };

    struct Record {
        QVariant personnelid;  // may be NULL
        QString personnelname;
        QString deptname;
        QString makeid;
        int workid = 0;
        QString workname;
        Money price;
        int amount = 0;
        QDate makedate;
        int bill = 0;
        Money total() const { return price * amount; }
    };

    explicit WageReviewModel(QObject* parent = nullptr);
    ~WageReviewModel() override;

    static constexpr int kDefaultPageSize = 200;
    void setPageSize(int rows) { pageSize_ = qMax(1, rows); }
    int pageSize() const { return pageSize_; }

    // Forgets the rows and reads the first page of the filter. Throws db::DbError.
    void setFilter(const Filter& filter);
    // Reads the first page again with the same filter.
    void reload();
    void clear();

    int size() const { return int(rows_.size()); }
    const Record& record(int row) const { return rows_[size_t(row)]; }
    // Reads every page not read yet.
    void fetchAll();
    // The first row whose process number, as text, begins with prefix, reading further pages
    // until one is found; -1 when none is.
    int findWorkid(const QString& prefix);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    // Records without an employee number are read first, then the others.
    enum class Phase { WithoutEmployee, WithEmployee, Done };
    std::vector<Record> readPage(int limit);

    db::Connection* connection_;
    Filter filter_;
    int pageSize_ = kDefaultPageSize;
    Phase phase_ = Phase::Done;
    std::vector<Record> rows_;
};
