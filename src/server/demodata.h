#pragma once
// A small demo factory on top of the base data: company particulars and a clerk whose rights
// leave out administration. Later subsystems add their demo rows here.

namespace db {
class Connection;
}

namespace demo {

void fill(db::Connection& connection);

// The attendance part of the demo: shifts, combinations, schedules, clocks and punches.
void attendance(db::Connection& connection);

// The pay inputs: wage items, commissions, rewards and penalties, utilities, the basic-wage
// sheet of the previous month, meal prices and the meals bought at the canteen clock.
void payroll(db::Connection& connection);

// Production under way: the orders within the current accounting period, one lot collected by
// coupon with one process behind, another order's first processes keyed by hand.
void production(db::Connection& connection);

// Order logistics: outsourced and returned documents, warehouse receipts and shipments.
void logistics(db::Connection& connection);

}  // namespace demo
