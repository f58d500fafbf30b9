/*
 * Formats the shared counters as one line of space-separated key=value pairs; each atomic is
 * loaded on its own, so the line is not one consistent snapshot.
 */
#include "healthcounters.h"

std::string HealthCounters::Line(int openConnections) const
{
    return "health: requests=" + std::to_string(requests.load()) +
           " errors=" + std::to_string(errors.load()) +
           " refused=" + std::to_string(refused.load()) +
           " dropped=" + std::to_string(dropped.load()) +
           " bytes_in=" + std::to_string(bytesIn.load()) +
           " bytes_out=" + std::to_string(bytesOut.load()) +
           " open=" + std::to_string(openConnections);
}
