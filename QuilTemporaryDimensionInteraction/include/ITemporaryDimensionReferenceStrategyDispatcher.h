/*
 * Declares the rule set that decides what a temporary dimension may refer to. The questions build
 * on one another: whether a selected element gets dimensions at all, which levels of
 * reference-type names apply to it, and which categories belong to one such name. The queries are
 * const, and the whole set can be exchanged through the strategy manager's SetStrategyDispatcher.
 */
#pragma once

#include "ITemporaryDimensionReferenceStrategyGroup.h"
#include "QuilTemporaryDimensionInteractionExport.h"

#include "zorv/Identity.h"
#include "zorv/OwnerPtr.h"

#include <string>
#include <vector>

namespace zorv
{
class IElement;
class IModelView;
} // namespace zorv

namespace quil
{

// The rules: reference types per element or category, categories per reference type, and whether a
// selected element gets temporary dimensions in a view.
class QUIL_TDI_EXPORT ITemporaryDimensionReferenceStrategyDispatcher
{
public:
    static const char* ClassType();

    ITemporaryDimensionReferenceStrategyDispatcher() = default;
    ITemporaryDimensionReferenceStrategyDispatcher(const ITemporaryDimensionReferenceStrategyDispatcher&) =
        default;
    ITemporaryDimensionReferenceStrategyDispatcher(ITemporaryDimensionReferenceStrategyDispatcher&&) =
        default;
    ITemporaryDimensionReferenceStrategyDispatcher&
    operator=(const ITemporaryDimensionReferenceStrategyDispatcher&) = default;
    ITemporaryDimensionReferenceStrategyDispatcher&
    operator=(ITemporaryDimensionReferenceStrategyDispatcher&&) = default;

    virtual const char* ObjectKind() const = 0;
    virtual void* QueryObject(const char* classType) const = 0;
    virtual std::vector<std::wstring> GetCustomizedReferenceTypes() const = 0;
    // The answer depends on the name and on the driving category together, so one reference type
    // can lead to different categories for different drive objects.
    virtual std::vector<zorv::UniIdentity>
    GetReferenceCategories(const std::wstring& strategyName,
                           const zorv::UniIdentity& driveCategory) const = 0;
    virtual zorv::OwnerPtr<ITemporaryDimensionReferenceStrategyGroup>
    GetStrategyGroup(const zorv::IElement* element) const = 0;
    // Serves an element that is still being drawn, for which only a category is known; the
    // overload above serves an existing element.
    virtual zorv::OwnerPtr<ITemporaryDimensionReferenceStrategyGroup>
    GetStrategyGroup(const zorv::UniIdentity& category) const = 0;
    // The view is part of the question, so the answer for one element need not hold in another
    // view.
    virtual bool NeedToCreateTemporaryDimension(const zorv::IModelView* modelView,
                                                const zorv::IElement* element) const = 0;

protected:
    ~ITemporaryDimensionReferenceStrategyDispatcher() = default;
};

} // namespace quil
