#pragma once
// A small factory for the logistics procedures and screens, its figures worked out by hand: two
// orders with processes, bundles, piece records, outsourced and returned documents, a warehouse
// receipt and shipments, on the connection the tests opened.

namespace testfixture {

void analysisFixture();

}  // namespace testfixture
