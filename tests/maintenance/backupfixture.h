#pragma once
// Period data over several months for the month backup and clearing tests, on the connection the
// tests opened.

namespace testfixture {

void backupFixture();

}  // namespace testfixture
