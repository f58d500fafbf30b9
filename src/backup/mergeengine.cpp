#include "backup/mergeengine.h"

#include "core/queryerror.h"
#include "core/systemcontroller.h"

MergeEngine::MergeEngine(TSystemController& controller) : m_controller(controller) {}

std::vector<TableMergeRule> MergeEngine::RestoreRules()
{
    return {};
}

bool MergeEngine::Merge(const QString&, const std::vector<TableMergeRule>&, const MergeProgress&)
{
    throw QueryError(QStringLiteral("not yet available"));
}
