#pragma once
// A small factory for the logistics procedures and screens, its figures worked out by hand: two
// orders with processes, bundles, piece records, outsourced and returned documents, a warehouse
// receipt and shipments, on the connection the tests opened.
//
// Order A1 衬衫: 100 pieces at 20.00 for 华联, colour set 衬衫两色 (红, 白 × S, M, L), ordered
// 2026-03-02, to ship 2026-03-20. Processes 1 裁片 0.50, 2 上领 0.80, 3 上袖 0.60, 4 包装 0.20,
// 100 pieces each. Bundles 红 M 50 and 白 L 50. Records keyed by hand:
//   E1 裁床 process 1 100 @0.50 on 03-03
//   E2 车缝 process 2  50 @0.80 on 03-05
//   E3 车缝 process 2  10 @0.85 on 03-06
//   E2 车缝 process 3  60 @0.60 on 03-06
//   E4 后整 process 4  30 @0.20 on 03-06
//   E4 后整 process 4  70 @0.20 on 03-10
// Documents, each with a breakdown over 红 M and 白 L and its number reserved:
//   WF 40 @1.50 (60.00) to 虎门车缝加工厂 on 03-04; FH 30 on 03-08; ST 100 on 03-10;
//   XS 60 on 03-10; XS 40 on 03-25.
// Order A2 西裤: 50 pieces, no price, for 远东, ordered 03-15, to ship 03-24; one process
// 1 上腰 of 50; nothing collected, cut, sent or shipped.
// The accounting period of the fixture (closing day 25) is kPeriodStart … kPeriodEnd.

#include <QDate>
#include <QString>

namespace testfixture {

inline const QDate kPeriodStart{2026, 2, 25};
inline const QDate kPeriodEnd{2026, 3, 25};

inline const QString kShirt = QStringLiteral("A1");
inline const QString kShirtName = QStringLiteral("衬衫");
inline const QString kShirtSet = QStringLiteral("衬衫两色");
inline const QDate kShirtOrdered{2026, 3, 2};
inline const QDate kShirtDue{2026, 3, 20};

inline const QString kTrousers = QStringLiteral("A2");
inline const QString kTrousersName = QStringLiteral("西裤");
inline const QDate kTrousersOrdered{2026, 3, 15};
inline const QDate kTrousersDue{2026, 3, 24};

inline const QString kShirtCustomer = QStringLiteral("华联");
inline const QString kTrousersCustomer = QStringLiteral("远东");
inline const QString kWorkshop = QStringLiteral("虎门车缝加工厂");

// Departments (dept.deptid, deptname); the outsourced work's kind is ObjectType 'dept' "2" 车缝.
inline const QString kCuttingDeptId = QStringLiteral("01");
inline const QString kSewingDeptId = QStringLiteral("02");
inline const QString kFinishingDeptId = QStringLiteral("03");
inline const QString kSewingWorkType = QStringLiteral("2");

// The documents' numbers (their Numbercode rows exist) and days.
inline const QString kOutsourceNumber = QStringLiteral("WF202603040001");
inline const QString kReturnNumber = QStringLiteral("FH202603080001");
inline const QString kStoreNumber = QStringLiteral("ST202603100001");
inline const QString kShipmentNumber = QStringLiteral("XS202603100001");
inline const QString kLastShipmentNumber = QStringLiteral("XS202603250001");
inline const QDate kOutsourced{2026, 3, 4};
inline const QDate kReturned{2026, 3, 8};
inline const QDate kStored{2026, 3, 10};
inline const QDate kShipped{2026, 3, 10};
inline const QDate kLastShipped{2026, 3, 25};

// Writes the factory above, in one transaction, on the process connection.
void analysisFixture();

}  // namespace testfixture
