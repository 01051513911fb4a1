/*
 * Edits a database connection string through a form. A combo box picks SQLite or PostgreSQL and
 * switches a stacked page; load fills the fields from the initial string, and connectionString
 * builds a new string from them. edit runs the dialog modally and gives back the initial string on
 * cancel. Testing and 新建数据库 work on the string built from the current fields, so they see edits
 * not yet accepted, and they resolve relative SQLite names against relativeBase.
 */
#include "shell/connectiondialog.h"

#include "common/db.h"
#include "common/guard.h"
#include "common/messages.h"
#include "server/dbadmin.h"
#include "shell/connectionfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The folder a relative SQLite file name typed here is taken from: that of the file the new
// string is written to.
QString relativeBase()
{
    // Worked out on each call from the standard places, so the base follows the file the string
    // will be written to.
    const connectionfile::Places places = connectionfile::standardPlaces();
    return connectionfile::relativeBase(places, connectionfile::writePlace(places));
}

}  // namespace

ConnectionDialog::ConnectionDialog(const QString& initial, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("connectiondialog"));
    setWindowTitle(QStringLiteral("数据库连接配置"));

    engine_ = new QComboBox(this);
    engine_->addItem(QStringLiteral("SQLite 数据库文件（单机）"));
    engine_->addItem(QStringLiteral("PostgreSQL 服务器（多台工作站共用）"));
    // No engine is chosen at first, and the stacked widget stays on its first page, the hint
    // label, until one is.
    engine_->setCurrentIndex(-1);

    // SQLite page
    auto* sqlitePage = new QWidget(this);
    file_ = new QLineEdit(sqlitePage);
    file_->setPlaceholderText(QStringLiteral("例如 ventrel.db（相对路径以 %1 为准）")
                                  .arg(QDir::toNativeSeparators(relativeBase())));
    auto* browse = new QPushButton(QStringLiteral("浏览..."), sqlitePage);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(file_, 1);
    fileRow->addWidget(browse);
    auto* sqliteForm = new QFormLayout(sqlitePage);
    sqliteForm->addRow(QStringLiteral("数据库文件："), fileRow);

    // PostgreSQL page
    auto* pgPage = new QWidget(this);
    host_ = new QLineEdit(QStringLiteral("127.0.0.1"), pgPage);
    port_ = new QSpinBox(pgPage);
    // Allows only valid TCP port numbers; 5432 is PostgreSQL's usual port.
    port_->setRange(1, 65535);
    port_->setValue(5432);
    database_ = new QLineEdit(QStringLiteral("ventrel"), pgPage);
    user_ = new QLineEdit(pgPage);
    password_ = new QLineEdit(pgPage);
    password_->setEchoMode(QLineEdit::Password);
    auto* pgForm = new QFormLayout(pgPage);
    pgForm->addRow(QStringLiteral("服务器："), host_);
    pgForm->addRow(QStringLiteral("端口："), port_);
    pgForm->addRow(QStringLiteral("数据库："), database_);
    pgForm->addRow(QStringLiteral("用户名："), user_);
    pgForm->addRow(QStringLiteral("密码："), password_);

    pages_ = new QStackedWidget(this);
    pages_->addWidget(new QLabel(QStringLiteral("请先选择数据库类型。"), this));
    pages_->addWidget(sqlitePage);
    pages_->addWidget(pgPage);

    demo_ = new QCheckBox(QStringLiteral("新建时填入演示数据"), this);
    auto* test = new QPushButton(QStringLiteral("测试连接"), this);
    auto* create = new QPushButton(QStringLiteral("新建数据库..."), this);
    auto* tools = new QHBoxLayout;
    tools->addWidget(test);
    tools->addWidget(create);
    tools->addWidget(demo_);
    tools->addStretch();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));

    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("数据库类型："), engine_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pages_);
    layout->addLayout(tools);
    layout->addWidget(buttons);
    resize(520, 300);

    // The page index is the combo index plus one: -1 shows the hint label, 0 the SQLite page and 1
    // the PostgreSQL page.
    connect(engine_, &QComboBox::currentIndexChanged, this,
            [this](int index) { pages_->setCurrentIndex(index + 1); });
    connect(browse, &QPushButton::clicked, this, &ConnectionDialog::browse);
    connect(test, &QPushButton::clicked, this, &ConnectionDialog::testConnection);
    connect(create, &QPushButton::clicked, this, &ConnectionDialog::createDatabase);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    load(initial);
}

QString ConnectionDialog::edit(const QString& initial, QWidget* parent)
{
    ConnectionDialog dialog(initial, parent);
    // Cancel gives back the initial string unchanged.
    if (dialog.exec() != QDialog::Accepted) return initial;
    return dialog.connectionString();
}

void ConnectionDialog::load(const QString& text)
{
    const db::ParsedConnection parsed = db::parseConnectionString(text, relativeBase());
    if (!parsed.settings) return;  // nothing chosen, as for the initial "sf"
    const db::ConnectionSettings& s = *parsed.settings;
    if (s.engine == db::Engine::SQLite) {
        // Setting the index fires currentIndexChanged, which shows the matching page.
        engine_->setCurrentIndex(0);
        file_->setText(s.file);
    } else {
        engine_->setCurrentIndex(1);
        host_->setText(s.host);
        port_->setValue(s.port);
        database_->setText(s.database);
        user_->setText(s.user);
        password_->setText(s.password);
    }
}

QString ConnectionDialog::connectionString() const
{
    db::ConnectionSettings s;
    switch (engine_->currentIndex()) {
        case 0:
            s.engine = db::Engine::SQLite;
            s.file = file_->text().trimmed();
            // An empty file name gives an empty string rather than a string without a file,
            // whereas the PostgreSQL case builds a string even when its fields are empty.
            return s.file.isEmpty() ? QString() : db::buildConnectionString(s);
        case 1:
            s.engine = db::Engine::PostgreSQL;
            s.host = host_->text().trimmed();
            s.port = port_->value();
            s.database = database_->text().trimmed();
            s.user = user_->text().trimmed();
            // The password is taken as typed, spaces included, while the other fields are trimmed.
            s.password = password_->text();
            return db::buildConnectionString(s);
        default:
            // Index -1, meaning no engine has been chosen, also gives an empty string.
            return {};
    }
}

void ConnectionDialog::browse()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("选择数据库文件"), QFileInfo(file_->text()).absolutePath(),
        QStringLiteral("SQLite 数据库 (*.db *.sqlite);;所有文件 (*)"));
    if (!path.isEmpty()) file_->setText(path);
}

void ConnectionDialog::testConnection()
{
    const db::ParsedConnection parsed =
        db::parseConnectionString(connectionString(), relativeBase());
    if (!parsed.settings) {
        msg::error(parsed.error, QStringLiteral("错误"), this);
        return;
    }
    // Opened under its own connection name, separate from db::Connection::main().
    db::Connection probe(QStringLiteral("ventrel-connection-test"));
    QString error;
    if (!probe.open(*parsed.settings, &error)) {
        msg::error(error, QStringLiteral("错误"), this);
        return;
    }
    int stored = 0;
    dbadmin::VersionCheck check = dbadmin::VersionCheck::Current;
    // When checkVersion throws, guarded returns false and the method stops here; check is read
    // only after the call has succeeded.
    if (!guarded([&] { check = dbadmin::checkVersion(probe, &stored); }, this)) return;
    // The connection has worked in every case that reaches this line; any result other than
    // Current is added to the success text as a warning.
    if (check == dbadmin::VersionCheck::Current)
        msg::info(QStringLiteral("测试连接成功。"), QStringLiteral("提示信息"), this);
    else
        msg::warning(
            QStringLiteral("测试连接成功，但是：\n%1").arg(dbadmin::versionMessage(check, stored)),
            QStringLiteral("提示"), this);
}

void ConnectionDialog::createDatabase()
{
    // For SQLite the new file's name is asked for first and put into the field, so
    // connectionString carries it; for PostgreSQL the fields are used as they are.
    if (engine_->currentIndex() == 0) {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("新建数据库文件"),
                                                          QStringLiteral("ventrel.db"),
                                                          QStringLiteral("SQLite 数据库 (*.db)"));
        if (path.isEmpty()) return;
        file_->setText(path);
    } else if (engine_->currentIndex() != 1) {
        msg::warning(QStringLiteral("请先选择数据库类型。"), QStringLiteral("提示"), this);
        return;
    }
    QString error;
    // The demo box decides whether demo data goes into the new database.
    if (!dbadmin::createDatabase(connectionString(), demo_->isChecked(), &error, relativeBase())) {
        msg::error(QStringLiteral("新建数据库失败：\n%1").arg(error), QStringLiteral("错误"), this);
        return;
    }
    // The dialog stays open afterwards, and edit hands back the new string only when the user
    // presses 确定.
    msg::info(QStringLiteral("数据库已建立。初始用户 admin，密码 admin，请登录后及时修改。"),
              QStringLiteral("提示信息"), this);
}
