#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/money.h"

class TSystemController;

// A user's categories of both kinds as an import sees them: found by code or by a
// path of names ("Food:Groceries": "Groceries" under the top-level "Food"), and
// created level by level where a path leads to nothing yet. New categories follow
// the category rules: a code one above the parent's highest child, the short key
// of the name, names compared without regard to case under one parent.
class CategoryMapping {
public:
    struct Category {
        QString id;
        QString code;
        QString parentCode;
        QString type;
        QString name;
        QString moneyType;
        QString fundType;  // "0" quota, "1" warning line, empty for no limit
        Money amount;
    };

    CategoryMapping(TSystemController& controller, const QString& userName);

    // Reads the user's categories; everything created since is kept too.
    void Load();
    const Category* ByCode(const QString& type, const QString& code) const;
    // The user's categories of a kind, parents before their children.
    QList<Category> OfType(const QString& type) const;
    // The names from the top down to the category, joined by ':'.
    QString PathOf(const QString& type, const QString& code) const;
    // The code of the category a path names, empty when some level is missing.
    QString FindPath(const QString& type, const QString& path) const;
    // The code of the one category of the kind named as the path's last level,
    // wherever it sits; empty when there is none or more than one.
    QString FindUniqueName(const QString& type, const QString& path) const;
    // The code of the category a path names, creating the missing levels; `created`
    // counts the new categories. A path of no names gives an empty code.
    QString CreatePath(const QString& type, const QString& path, int& created);
    // The names of a path: split at ':', trimmed, empty levels dropped.
    static QStringList Levels(const QString& path);

private:
    QString ChildNamed(const QString& type, const QString& parentCode, const QString& name) const;
    static QString Key(const QString& type, const QString& code);

    TSystemController& m_controller;
    QString m_userName;
    QList<Category> m_categories;
    QHash<QString, int> m_byCode;
};
