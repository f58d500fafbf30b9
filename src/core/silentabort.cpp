/*
 * Defines only what(), as a fixed English text independent of any language file.
 */
#include "core/silentabort.h"

const char* SilentAbort::what() const noexcept
{
    return "command abandoned";
}
