/*
 * Stores levels of reference-type names behind the group interface, replaced as a whole and read
 * back by reference.
 */
#pragma once

#include "ITemporaryDimensionReferenceStrategyGroup.h"

#include "zorv/ObjectModel.h"

namespace quil
{

// Priority levels of reference-type names, empty when made.
class TemporaryDimensionReferenceStrategyGroup final : public ITemporaryDimensionReferenceStrategyGroup
{
public:
    ZORV_DECLARE_CLASS_TYPE("TemporaryDimensionReferenceStrategyGroup")

    const char* ObjectKind() const override;
    void* QueryObject(const char* classType) const override;
    bool HasStrategy() const override;
    void SetStrategies(const TemporaryDimensionStrategyLevels& strategies) override;
    const TemporaryDimensionStrategyLevels& GetStrategies() const override;

private:
    // A level may itself be empty, so a non-empty outer list does not yet mean that there is a
    // strategy.
    TemporaryDimensionStrategyLevels m_strategies;
};

} // namespace quil
