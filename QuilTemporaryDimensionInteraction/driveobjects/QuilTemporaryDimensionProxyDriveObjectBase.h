#pragma once

#include "driveobjects/QuilTemporaryDimensionDriveObjectBase.h"

#include "zorv/Model.h"
#include "zorv/OwnerPtr.h"
#include "zorv/Snap.h"
#include "zorv/WeakPtr.h"

#include <vector>

namespace quil
{

// The base of the four proxies, which stand in for an element that a drawing tool places point by point.
// m_points holds one, two or three points in drive states 1, 2 and 3 and none otherwise.
class TemporaryDimensionProxyDriveObjectBase : public TemporaryDimensionDriveObjectBase
{
public:
    static const char* ClassType();

    TemporaryDimensionProxyDriveObjectBase(const zorv::UniIdentity& category,
                                           TemporaryDimensionElementType elementType);
    TemporaryDimensionProxyDriveObjectBase(const zorv::IElement* element,
                                           TemporaryDimensionElementType elementType);

    const char* ObjectKind() const override;
    void* QueryObject(const char* classType) const override;
    int GetPointCount() override;
    zorv::Vector3d GetPoint(int index) override;
    zorv::UniIdentity GetCategoryUid() override;
    bool GetStartPoint(zorv::Vector3d& point) override;
    bool GetEndPoint(zorv::Vector3d& point) override;
    bool GetOnArcPoint(zorv::Vector3d& point) override;
    bool GetCenterPoint(zorv::Vector3d& point) override;
    void OnDriveObjectStatusChanged(DriveObjectStatus status) override;
    ~TemporaryDimensionProxyDriveObjectBase() override;
    // Whether the creators take the snap path for the reference dimensions.
    virtual bool NeedCreateBySnap() = 0;

    // Replaces the point at index, or appends it at index == size.
    void SetPoint(int index, const zorv::Vector3d& point);
    // Keeps a clone of the snap (unless it is the held one), then replaces or appends the point.
    void UpdatePoint(int index, const zorv::Vector3d& point, const zorv::ISnap* snap);

    zorv::OwnerPtr<zorv::ISnap> m_opSnap;
    std::vector<zorv::Vector3d> m_points;
    zorv::UniIdentity m_category;
    bool m_bInputEnabled = true;
    zorv::WeakPtr<const zorv::IElement> m_pElement;
};

} // namespace quil
