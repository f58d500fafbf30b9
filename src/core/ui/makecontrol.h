#pragma once

#include <QLabel>
#include <QLatin1String>
#include <QString>

class QWidget;

// A control of the given type, with its object name: the name the language file
// gives its caption by, and the name tests find it by.
template <typename Control, typename... Arguments>
Control* makeControl(QWidget* parent, const QString& name, Arguments... arguments)
{
    auto* control = new Control(arguments..., parent);
    control->setObjectName(name);
    return control;
}

template <typename Control, typename... Arguments>
Control* makeControl(QWidget* parent, const char* name, Arguments... arguments)
{
    return makeControl<Control>(parent, QString(QLatin1String(name)), arguments...);
}

// A control made with arguments of its own, given its object name.
template <typename Control>
Control* named(Control* control, const char* name)
{
    control->setObjectName(QLatin1String(name));
    return control;
}

// A label whose mnemonic moves the focus to `buddy`.
inline QLabel* makeLabel(QWidget* parent, const QString& name, QWidget* buddy)
{
    auto* label = makeControl<QLabel>(parent, name);
    label->setBuddy(buddy);
    return label;
}

inline QLabel* makeLabel(QWidget* parent, const char* name, QWidget* buddy)
{
    return makeLabel(parent, QString(QLatin1String(name)), buddy);
}
