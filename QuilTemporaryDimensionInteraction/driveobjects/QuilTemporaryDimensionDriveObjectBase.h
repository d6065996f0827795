#pragma once

#include "DriveObjectStatus.h"
#include "ITemporaryDimensionReferenceStrategyGroup.h"

#include "quil/TemporaryDimension.h"
#include "zorv/Identity.h"
#include "zorv/Math.h"
#include "zorv/Model.h"
#include "zorv/OwnerPtr.h"

#include <vector>

namespace quil
{

// The base of every drive object: strategy group, drive state, element type, the temporary dimensions
// made for it, and the dimension id and typed value it last accepted. Concrete drive objects derive from
// it first and from one exported drive-object interface second.
class TemporaryDimensionDriveObjectBase
{
public:
    static const char* ClassType();

    explicit TemporaryDimensionDriveObjectBase(TemporaryDimensionElementType elementType);
    TemporaryDimensionDriveObjectBase(const TemporaryDimensionDriveObjectBase&) = delete;
    TemporaryDimensionDriveObjectBase& operator=(const TemporaryDimensionDriveObjectBase&) = delete;

    virtual const char* ObjectKind() const;
    virtual void* QueryObject(const char* classType) const;
    virtual int GetPointCount() = 0;
    virtual zorv::Vector3d GetPoint(int index) = 0;
    virtual zorv::UniIdentity GetCategoryUid() = 0;
    virtual zorv::Vector3d GetObjectDir(const zorv::IModelView* modelView) = 0;
    virtual bool GetStartPoint(zorv::Vector3d& point) = 0;
    virtual bool GetEndPoint(zorv::Vector3d& point) = 0;
    virtual bool GetOnArcPoint(zorv::Vector3d& point) = 0;
    virtual bool GetCenterPoint(zorv::Vector3d& point) = 0;
    virtual bool IsOnHost();
    virtual zorv::ElementId GetHostId();
    virtual bool IsHostChanged();
    virtual void OnDriveObjectStatusChanged(DriveObjectStatus status);
    // The listed dimensions that are shown: not null and valid, in list order.
    virtual std::vector<ITemporaryDimension*> GetDisplayDimensions();
    // Records the dimension id and the typed value when the id names a listed dimension.
    virtual bool Update(zorv::IModelView* modelView, const zorv::ElementId& dimensionId, double value);
    // Forgets the listed dimensions without deleting them; element type -1, id and value cleared.
    virtual bool Reset();
    // A drive object is destroyed whole through this base; its listed dimensions leave their documents.
    virtual ~TemporaryDimensionDriveObjectBase();

    void SetDriveObjectStatus(DriveObjectStatus status);
    void AddTemporaryDimension(ITemporaryDimension* dimension);
    std::vector<ITemporaryDimension*>::iterator FindTemporaryDimensionById(const zorv::ElementId& id);
    ITemporaryDimension* GetTemporaryDimension(const zorv::ElementId& id);
    // A copy of the list, null entries included.
    std::vector<ITemporaryDimension*> GetTemporaryDimensions() const;
    int GetTemporaryDimensionCount() const;
    zorv::ElementId GetDimensionId() const;
    // Deletes every listed dimension from its document and empties the list.
    void ClearTemporaryDimensions();
    bool RemoveTemporaryDimension(ITemporaryDimension* dimension);
    bool RemoveInvalidTemporaryDimensions();

    zorv::OwnerPtr<ITemporaryDimensionReferenceStrategyGroup> m_opStrategyGroup;
    DriveObjectStatus m_driveObjectStatus = 0;
    std::vector<ITemporaryDimension*> m_temporaryDimensions;
    zorv::ElementId m_dimensionId = zorv::ElementId::InvalidID;
    double m_dimensionValue = 0.0;
    TemporaryDimensionElementType m_elementType;
};

} // namespace quil
