#pragma once
// 备份数据库: a full backup of the connected database to a file on this workstation, made on a
// worker thread with a progress dialog whose 取消 stops it; each backup is logged in backuptable.

#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;

class Tbeifendate : public QWidget {
    Q_OBJECT
public:
    explicit Tbeifendate(QWidget* parent = nullptr);

    // Asks where to save, suggesting a path; empty when cancelled. Tests replace it (nullptr
    // restores the save dialog).
    using PathChooser = std::function<QString(QWidget* parent, const QString& suggested)>;
    static void setPathChooser(PathChooser chooser);

    QLineEdit* pathBox() const { return path_; }
    QLineEdit* databaseBox() const { return database_; }
    QLineEdit* pgBinBox() const { return pgBin_; }  // nullptr on SQLite
    QPushButton* backupButton() const { return backup_; }

    // The browse button: the chosen path goes into the box and is confirmed.
    void choosePath();
    // 备份数据. True when the file was written and logged.
    bool backupDatabase();

private:
    QLineEdit* path_;
    QLineEdit* database_;
    QLineEdit* pgBin_ = nullptr;
    QPushButton* backup_;
};
