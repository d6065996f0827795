/*
 * Describes a drive object built from one element, which answers for a dimension id, a dimension
 * value, a category and the temporary dimensions it has. Callers get it from Create, then look a
 * dimension up by id or take the whole list.
 */
#pragma once

#include "ITemporaryDimensionDriveObject.h"
#include "QuilTemporaryDimensionInteractionExport.h"

#include "quil/TemporaryDimension.h"
#include "zorv/Identity.h"
#include "zorv/OwnerPtr.h"

#include <vector>

namespace zorv
{
class IElement;
}

namespace quil
{

class QUIL_TDI_EXPORT ITemporaryDimensionSelectedDriveObject : public ITemporaryDimensionDriveObject
{
public:
    static const char* ClassType();
    static zorv::OwnerPtr<ITemporaryDimensionSelectedDriveObject> Create(zorv::IElement* element);

    ITemporaryDimensionSelectedDriveObject() = default;
    ITemporaryDimensionSelectedDriveObject(const ITemporaryDimensionSelectedDriveObject&) = default;
    ITemporaryDimensionSelectedDriveObject(ITemporaryDimensionSelectedDriveObject&&) = default;
    // Assigns nothing: this interface has no data of its own, and the base operator is not called,
    // so the base part keeps its state as well.
    ITemporaryDimensionSelectedDriveObject& operator=(const ITemporaryDimensionSelectedDriveObject&)
    {
        return *this;
    }
    ITemporaryDimensionSelectedDriveObject& operator=(ITemporaryDimensionSelectedDriveObject&&)
    {
        return *this;
    }

    const char* ObjectKind() const override;
    void* QueryObject(const char* classType) const override;
    virtual zorv::ElementId GetDimensionId() = 0;
    virtual double GetDimensionValue() = 0;
    virtual ITemporaryDimension* GetTemporaryDimension(const zorv::ElementId& id) = 0;
    virtual std::vector<ITemporaryDimension*> GetTemporaryDimensions() = 0;
    virtual bool GetCategory(zorv::UniIdentity& category) = 0;

protected:
    // Protected, so code outside the class hierarchy cannot destroy the object with a plain delete
    // on this interface.
    ~ITemporaryDimensionSelectedDriveObject() = default;
};

} // namespace quil
