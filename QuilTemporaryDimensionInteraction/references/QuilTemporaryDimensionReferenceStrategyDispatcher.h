#pragma once

#include "ITemporaryDimensionReferenceStrategyDispatcher.h"

#include "zorv/ObjectModel.h"

namespace quil
{

// The module's own rules.
class TemporaryDimensionReferenceStrategyDispatcher final
    : public ITemporaryDimensionReferenceStrategyDispatcher
{
public:
    ZORV_DECLARE_CLASS_TYPE("TemporaryDimensionReferenceStrategyDispatcher")

    const char* ObjectKind() const override;
    void* QueryObject(const char* classType) const override;
    // None.
    std::vector<std::wstring> GetCustomizedReferenceTypes() const override;
    std::vector<zorv::UniIdentity>
    GetReferenceCategories(const std::wstring& strategyName,
                           const zorv::UniIdentity& driveCategory) const override;
    // From the behaviour configuration; an empty pointer for a null element.
    zorv::OwnerPtr<ITemporaryDimensionReferenceStrategyGroup>
    GetStrategyGroup(const zorv::IElement* element) const override;
    zorv::OwnerPtr<ITemporaryDimensionReferenceStrategyGroup>
    GetStrategyGroup(const zorv::UniIdentity& category) const override;
    // Decided by the view type and the element's category. Categories accepted once stay accepted for the
    // life of the module.
    bool NeedToCreateTemporaryDimension(const zorv::IModelView* modelView,
                                        const zorv::IElement* element) const override;
};

} // namespace quil
