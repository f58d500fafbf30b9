/*
 * Looks up a user text by its key in the system messages and fills in its values. Without a
 * controller, or without a message for the key, it returns the key and the values joined by
 * spaces.
 */
#include "bankimport/statementtext.h"

#include "core/systemcontroller.h"
#include "core/textformat.h"

QString StatementText::Message(const char* key, const QVariantList& values)
{
    const TSystemController* controller = TSystemController::instance();
    const QString name = QString::fromLatin1(key);
    const QString pattern = controller ? controller->SystemMessage(name) : QString();
    if (!pattern.isEmpty()) {
        return TextFormat::format(pattern, values);
    }
    QStringList parts{name};
    for (const QVariant& value : values) {
        parts << value.toString();
    }
    return parts.join(QLatin1Char(' '));
}

QString StatementText::OnLine(int line, const QString& text)
{
    return Message("StatementRead_OnLine", {line, text});
}
