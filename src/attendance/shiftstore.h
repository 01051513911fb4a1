#pragma once
// The statements of the shift settings: shift items with their time window, and shift
// combinations with their items. Every write of more than one statement is one transaction.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace shifts {

// The first work period of a shift item (a datime row). Limits are minutes.
struct Window {
    QString shangban;  // "H:MM:SS"
    QString xiaban;
    int shangqlimit = 0;
    int shanghlimit = 0;
    int xiaqlimit = 0;
    int xiahlimit = 0;
    int limit = 0;
    bool jiaban = false;
    bool shangka = false;
    bool xiaka = false;
    bool kuatian = false;
};

// The empty time window a new shift item gets (in the caller's transaction).
void addEmptyWindow(int bcID);
// The item's first time window, if it has one.
std::optional<Window> readWindow(int bcID);
// Stores the window as the item's first one (creating it when the item has none). A period
// whose end lies before its start is stored as running into the next day.
void saveWindow(int bcID, const Window& window);

// The names of the combinations that hold the item, by name.
QStringList combinationsUsing(int bcID);
// What a user is told when an item that combinations use is to be deleted.
QString usedMessage(const QStringList& combinations);
// Refuses (db::ErrorCode::Refused with usedMessage) while a combination holds the item, else
// deletes its time windows; the caller deletes the item in the same transaction.
void prepareItemDelete(int bcID);

bool combinationExists(const QString& name);
// Stores a combination with its items (each once, in the order given) in one transaction and
// returns its zhID. A name already taken throws db::DbError with isUniqueViolation().
int storeCombination(const QString& name, const QList<int>& bcIDs);
// Deletes the combination and its items in one transaction.
void deleteCombination(int zhID);

}  // namespace shifts
