#pragma once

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
