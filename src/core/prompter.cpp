/*
 * Default for the save dialog that reports its filter: it asks the plain save dialog and gives no
 * filter position.
 */
#include "core/prompter.h"

Prompter::~Prompter() = default;

QString Prompter::getSaveFileNameAndFilter(const QString& caption, const QString& directory,
                                           const QString& filter, int& chosenFilter)
{
    chosenFilter = -1;
    return getSaveFileName(caption, directory, filter);
}
