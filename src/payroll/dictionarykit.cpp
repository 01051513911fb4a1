/*
 * Helpers shared by the payroll dictionary screens. They fill code combos from ObjectType, format
 * amounts and looked-up codes for display, limit amount boxes to what the column can hold,
 * normalise decimals in a RecordSet, and build the common signed report frame.
 */
#include "payroll/dictionarykit.h"

#include "common/db.h"
#include "common/money.h"
#include "common/recordset.h"
#include "common/screenkit.h"

#include <QComboBox>
#include <QDate>
#include <QDoubleValidator>
#include <QLineEdit>
#include <QLocale>

namespace payroll {

void fillCodes(QComboBox* combo, const QString& label, bool numbersOnly)
{
    combo->setProperty("lookup", true);
    combo->clear();
    db::Query q(
        QStringLiteral("SELECT typeid, type FROM ObjectType WHERE label = :l "
                       "ORDER BY typeid"));
    q.bind(QStringLiteral(":l"), label).exec();
    while (q.next()) {
        const QString code = q.value(0).toString().trimmed();
        bool number = false;
        code.toInt(&number);
        // With numbersOnly set, codes that are not integers (such as "A1") are skipped. The combo
        // always starts with nothing selected.
        if (numbersOnly && !number) continue;
        combo->addItem(q.value(1).toString().trimmed(), code);
    }
    combo->setCurrentIndex(-1);
}

QString amountText(const QVariant& value)
{
    if (value.isNull() || value.toString().isEmpty()) return {};
    const Money m = Money::fromVariant(value);
    // Two places are used when nothing is lost by them, otherwise four; for example 12.5 gives
    // "12.50" and 12.3456 keeps four places.
    return m.rounded(2) == m ? m.toString(2) : m.toString(4);
}

QString lookupText(const QComboBox* combo, const QVariant& key)
{
    if (key.isNull()) return {};
    const QString k = key.toString().trimmed();
    const int at = combo->findData(k);
    // A key that is not in the combo is shown as its own trimmed text.
    return at >= 0 ? combo->itemText(at) : k;
}

void amountBox(QLineEdit* box, int places)
{
    constexpr double kLargest = 99999999999999.0;  // 14 whole digits: NUMERIC(18,4)
    QLocale plain = QLocale::c();
    // The C locale fixes "." as the decimal point and rejects group separators.
    plain.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
    auto* v = new QDoubleValidator(-kLargest, kLargest, places, box);
    v->setNotation(QDoubleValidator::StandardNotation);
    v->setLocale(plain);
    box->setValidator(v);
}

bool keepScale(RecordSet& records, int row, const QString& column, int places)
{
    const QVariant value = records.value(row, column);
    // A null value is accepted as it is. Unparseable text returns false and is left unchanged;
    // otherwise it is rounded, for example 3.456 with 2 places becomes "3.46".
    if (value.isNull()) return true;
    bool ok = false;
    const Money typed = Money::fromString(value.toString().trimmed(), &ok);
    if (!ok) return false;
    records.setValue(row, column, typed.rounded(places).toString(places));
    return true;
}

report::ListReport signedList(const QString& title, const QList<report::ListColumn>& columns)
{
    report::ListReport r;
    r.title = title;
    // The header carries the company name and today's date separated by a tab. Rows and summary
    // are left for the caller to fill in.
    r.headerLines = {report::ListReport::companyLine(companyName()) + QLatin1Char('\t') +
                     report::ListReport::dateLine(QDate::currentDate())};
    r.columns = columns;
    r.footerLines = {QStringLiteral("制单人：\t审核：")};
    return r;
}

}  // namespace payroll
