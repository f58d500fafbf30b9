#pragma once

#include <QSqlQuery>
#include <memory>

class TSystemController;

// Base of the small model classes created for one command: the controller and a
// query of their own on the shared connection.
class TBaseMaintainClass {
public:
    explicit TBaseMaintainClass(TSystemController& controller);
    virtual ~TBaseMaintainClass();

protected:
    TSystemController& m_controller;
    std::unique_ptr<QSqlQuery> Query;
};
