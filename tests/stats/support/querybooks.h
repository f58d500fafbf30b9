#pragma once

#include <QString>

#include "ledger/list/listbooks.h"

// The books the custom query is tried on. Admin (logged in) keeps Cash and Bank,
// the payout tree Living 001 > Food 001002 > Lunch 001002001 and Rent 001003, and
// the income tree Work 001 > Salary 001002; eve keeps a purse and a payout
// category Books 001002 and lets admin see her records. Every record has a
// remark of its own, by which the tests name it:
//
//   income  Work    99.99   2008-02-28  Bank  "Bonus"
//   income  Salary  1000    2008-03-01  Cash  "March pay"
//   payout  Rent    200     2008-03-02  Bank  "rent_march"
//   payout  Lunch   100     2008-03-03  Bank  "50% off at O'Brien's"
//   payout  Food    250.5   2008-03-04  Cash  "cake"
//   payout  Food    150     2008-03-05  Cash  "groceries"
//   eve's payout Books 120  2008-03-06  Purse "eve's book"
struct QueryBooks : ListBooks {
    QueryBooks();

    QString food, lunch, rent, salary, work, books;
};
