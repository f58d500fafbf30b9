/*
 * Fills the ListBooks ledger with the fixture the custom-query tests run on. It keeps the ids that
 * addCategory returns so that tests can attach further records to these categories.
 */
#include "querybooks.h"

#include "core/systemcontroller.h"

QueryBooks::QueryBooks()
{
    addMoneyType("{BANK}", "Bank");
    addCategory("001", "1", "Living");
    food = addCategory("001002", "1", "Food");
    lunch = addCategory("001002001", "1", "Lunch");
    rent = addCategory("001003", "1", "Rent");
    // Codes 001 and 001002 repeat in the income tree and in eve's books, so a category match must
    // also weigh kind and owner.
    work = addCategory("001", "0", "Work");
    salary = addCategory("001002", "0", "Salary");
    addRecord(work, "99.99", "2008-02-28", "{BANK}", "Bonus");
    addRecord(salary, "1000", "2008-03-01", "{CASH}", "March pay");
    addRecord(rent, "200", "2008-03-02", "{BANK}", "rent_march");
    addRecord(lunch, "100", "2008-03-03", "{BANK}", "50% off at O'Brien's");
    addRecord(food, "250.5", "2008-03-04", "{CASH}", "cake");
    addRecord(food, "150", "2008-03-05", "{CASH}", "groceries");

    // eve must exist before her money type, category and record can name her as owner.
    addUser("eve", "Eve");
    addMoneyType("{PURSE}", "Purse", "eve");
    books = addCategory("001002", "1", "Books", "eve");
    addRecord(books, "120", "2008-03-06", "{PURSE}", "eve's book");
    ledger.exec("insert into CANSEEOTHERINFO(Id,cUserName,cUser) values(?,'admin','eve')",
                {TSystemController::NewId()});
}
