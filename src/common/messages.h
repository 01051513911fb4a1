#pragma once
// Every message box of the program goes through here, so tests can replace the boxes
// with a recorder that answers questions from a script.

#include <QString>

class QWidget;

namespace msg {

enum class Icon { None, Information, Warning, Critical, Question };

class Presenter {
public:
    virtual ~Presenter() = default;
    virtual void show(QWidget* parent, const QString& caption, const QString& text, Icon icon) = 0;
    // Yes/No question; returns true for Yes.
    virtual bool askYesNo(QWidget* parent, const QString& caption, const QString& text, Icon icon,
                          bool defaultYes) = 0;
    // A failure whose technical text stays behind a 详细信息 button.
    virtual void showDetailed(QWidget* parent, const QString& caption, const QString& text,
                              const QString& details, Icon icon)
    {
        (void)details;
        show(parent, caption, text, icon);
    }
    // A failure that may go away when tried again: 重试 and 取消, details behind 详细信息.
    // Returns true for 重试.
    virtual bool askRetry(QWidget* parent, const QString& caption, const QString& text,
                          const QString& details)
    {
        showDetailed(parent, caption, text, details, Icon::Critical);
        return false;
    }
};

// nullptr restores the real message boxes. The presenter is not owned. Returns the one it
// replaces (nullptr: the real boxes).
Presenter* setPresenter(Presenter* presenter);

void info(const QString& text, const QString& caption = QStringLiteral("提示信息"),
          QWidget* parent = nullptr);
void warning(const QString& text, const QString& caption = QStringLiteral("提示"),
             QWidget* parent = nullptr);
// Stop icon.
void error(const QString& text, const QString& caption = QStringLiteral("错误"),
           QWidget* parent = nullptr);
// Stop icon, with the technical text behind a 详细信息 button.
void errorDetails(const QString& text, const QString& details,
                  const QString& caption = QStringLiteral("错误"), QWidget* parent = nullptr);
// Stop icon, 重试 and 取消; true for 重试.
bool askRetry(const QString& text, const QString& details,
              const QString& caption = QStringLiteral("错误"), QWidget* parent = nullptr);
// Question icon, Yes and No, No the default unless defaultYes.
bool ask(const QString& text, const QString& caption = QStringLiteral("询问"),
         QWidget* parent = nullptr, bool defaultYes = false);

}  // namespace msg
