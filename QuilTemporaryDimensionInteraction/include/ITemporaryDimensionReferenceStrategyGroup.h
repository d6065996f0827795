#pragma once

#include "QuilTemporaryDimensionInteractionExport.h"
#include "TemporaryDimensionReferenceTypeNames.h"

#include "zorv/OwnerPtr.h"

namespace quil
{

// Priority levels of reference-type names for one element or category.
class QUIL_TDI_EXPORT ITemporaryDimensionReferenceStrategyGroup
{
public:
    static const char* ClassType();
    // A new, empty group.
    static zorv::OwnerPtr<ITemporaryDimensionReferenceStrategyGroup> Create();

    ITemporaryDimensionReferenceStrategyGroup() = default;
    ITemporaryDimensionReferenceStrategyGroup(const ITemporaryDimensionReferenceStrategyGroup&) = default;
    ITemporaryDimensionReferenceStrategyGroup(ITemporaryDimensionReferenceStrategyGroup&&) = default;
    ITemporaryDimensionReferenceStrategyGroup&
    operator=(const ITemporaryDimensionReferenceStrategyGroup&) = default;
    ITemporaryDimensionReferenceStrategyGroup&
    operator=(ITemporaryDimensionReferenceStrategyGroup&&) = default;

    virtual const char* ObjectKind() const = 0;
    virtual void* QueryObject(const char* classType) const = 0;
    // True when at least one level holds at least one name.
    virtual bool HasStrategy() const = 0;
    virtual void SetStrategies(const TemporaryDimensionStrategyLevels& strategies) = 0;
    virtual const TemporaryDimensionStrategyLevels& GetStrategies() const = 0;

protected:
    ~ITemporaryDimensionReferenceStrategyGroup() = default;
};

} // namespace quil
