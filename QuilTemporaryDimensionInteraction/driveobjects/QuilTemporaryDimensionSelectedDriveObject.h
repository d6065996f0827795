/*
 * Presents one selected element as a drive object, so that dimension code can read its points,
 * category, host and direction without knowing the element's type. Two groups of overrides work on
 * the same state: the primary ones describe the element's geometry, the interface ones expose
 * reference points and the dimensions that belong to them. The only state is a weak pointer, so
 * this object does not keep the element alive, and code that reads it has to allow for an element
 * that is gone.
 */
#pragma once

#include "ITemporaryDimensionSelectedDriveObject.h"
#include "driveobjects/QuilTemporaryDimensionDriveObjectBase.h"

#include "zorv/Model.h"
#include "zorv/WeakPtr.h"

namespace quil
{

// The drive object of an existing element that the user selected.
class TemporaryDimensionSelectedDriveObject final : public TemporaryDimensionDriveObjectBase,
                                                    public ITemporaryDimensionSelectedDriveObject
{
public:
    static const char* ClassType();

    // Marked explicit so that a bare element pointer is not silently converted into a drive
    // object.
    explicit TemporaryDimensionSelectedDriveObject(zorv::IElement* element);
    ~TemporaryDimensionSelectedDriveObject() override;

    // Primary table.
    const char* ObjectKind() const override;
    // With two base classes the subobjects can have different addresses, so the void* must be cast
    // back to exactly the type that was asked for.
    void* QueryObject(const char* classType) const override;
    int GetPointCount() override;
    zorv::Vector3d GetPoint(int index) override;
    zorv::UniIdentity GetCategoryUid() override;
    zorv::Vector3d GetObjectDir(const zorv::IModelView* modelView) override;
    // Test the result before using point; the same holds for the three getters below.
    bool GetStartPoint(zorv::Vector3d& point) override;
    bool GetEndPoint(zorv::Vector3d& point) override;
    bool GetOnArcPoint(zorv::Vector3d& point) override;
    bool GetCenterPoint(zorv::Vector3d& point) override;
    bool IsOnHost() override;
    zorv::ElementId GetHostId() override;
    std::vector<ITemporaryDimension*> GetDisplayDimensions() override;

    // Interface part.
    void SetReferencePoint(int index, const zorv::Vector3d& point) override;
    int GetReferencePointCount() override;
    zorv::Vector3d GetReferencePoint(int index) override;
    bool HasReferenceStrategy() override;
    zorv::ElementId GetDimensionId() override;
    double GetDimensionValue() override;
    ITemporaryDimension* GetTemporaryDimension(const zorv::ElementId& id) override;
    std::vector<ITemporaryDimension*> GetTemporaryDimensions() override;
    bool GetCategory(zorv::UniIdentity& category) override;

    // The model view of the current UI view, or null (warned).
    static zorv::IModelView* GetCurrentModelView();

    // The selected element, held weakly.
    zorv::WeakPtr<zorv::IElement> m_pElement;
};

} // namespace quil
