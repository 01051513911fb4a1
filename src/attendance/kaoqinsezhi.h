#pragma once
// 考勤机设置: the clocks of the factory. Page 基本操作 tests the clocks, sets and reads their
// time, reads their punches and imports punch files; page 卡钟设置 keeps the clock list and which
// device each port is on this workstation.

#include <QWidget>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QTableWidget;
class EditScreen;
class TkanameEdit;

class TkaoqinsezhiFrm : public QWidget {
    Q_OBJECT
public:
    explicit TkaoqinsezhiFrm(QWidget* parent = nullptr);
    ~TkaoqinsezhiFrm() override;

    QTabWidget* pages() const { return pages_; }
    QTableView* clockGrid() const { return clockGrid_; }
    QTableWidget* portGrid() const { return portGrid_; }
    EditScreen* clockList() const;
    QPushButton* button(const QString& caption) const;
    QString message() const;

    // The rows of the basic page: read the clock list anew and test every clock, from the first.
    void showClocks();
    void testClocks();
    void readPunches();
    void setClockTime();
    void readClockTime();
    // Checks a punch file, shows its first lines and, when asked to, stores it (all or nothing).
    void importFile(const QString& path);
    void savePorts();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillPorts();
    int currentClock() const;  // the current row of the basic page, or -1
    bool online(int row) const;
    int port(int row) const;
    QString number(int row) const;
    void say(const QString& text);

    QTabWidget* pages_;
    QStandardItemModel* clocks_;
    QTableView* clockGrid_;
    QLabel* message_;
    QList<QPushButton*> buttons_;
    TkanameEdit* settings_;
    QTableWidget* portGrid_;
};
