/*
 * Each maintenance object gets the controller and its own query, created without statement text.
 */
#include "ledger/tbasemaintainclass.h"

#include "core/systemcontroller.h"

TBaseMaintainClass::TBaseMaintainClass(TSystemController& controller)
    : m_controller(controller), Query(controller.GetQuery(QString()))
{
}

TBaseMaintainClass::~TBaseMaintainClass() = default;
