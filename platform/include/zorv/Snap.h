#pragma once
// Snapping.
//
// Snap types: 0 none; 1 end point of a curve; 4 point on a curve; 13 point square to a curve's end;
// 0x10 free point in the work plane; 0x11 free point on a tracking line.

#include "zorv/Graphics.h"
#include "zorv/Math.h"
#include "zorv/OwnerPtr.h"

#include <vector>

namespace zorv
{

class ISnapContext
{
public:
    virtual ~ISnapContext() = default;
    // The raw cursor point.
    virtual Vector3d GetPoint() const = 0;
};

class ISnap
{
public:
    static constexpr int None = 0;
    static constexpr int EndPoint = 1;
    static constexpr int OnCurve = 4;
    static constexpr int PerpendicularToEnd = 13;
    static constexpr int FreeInWorkPlane = 0x10;
    static constexpr int FreeOnTrackingLine = 0x11;

    virtual ~ISnap() = default;
    // A snap of the given type at `snapPoint`; the context (cursor point) is omitted when hasContext is
    // false.
    static OwnerPtr<ISnap> Create(int snapType, const Vector3d& snapPoint, const Vector3d& cursorPoint,
                                  std::vector<OwnerPtr<IGraphicsNodeReference>> snappedNodes,
                                  bool hasContext = true);

    virtual int GetSnapType() const = 0;
    // An independent copy.
    virtual OwnerPtr<ISnap> Clone() const = 0;
    // Null when the snap has no context.
    virtual const ISnapContext* GetSnapContext() const = 0;
    virtual Vector3d GetSnapPoint() const = 0;
    virtual std::vector<const IGraphicsNodeReference*> GetSnappedGraphicsNodeReference() const = 0;
};

class ISnapSettings
{
public:
    virtual ~ISnapSettings() = default;
    // Null possible (see SetGlobalSnapSettingsAvailable).
    static ISnapSettings* GetGlobalSnapSettings();
    // Test hook: whether GetGlobalSnapSettings answers the settings or null.
    static void SetGlobalSnapSettingsAvailable(bool available);

    virtual bool GetIncrementSnapEnabled() const = 0;
    virtual bool GetIncrementSnapDisabled() const = 0;
    virtual const std::vector<double>& GetLengthIncrements() const = 0;

    virtual void SetIncrementSnapEnabled(bool enabled) = 0;
    virtual void SetIncrementSnapDisabled(bool disabled) = 0;
    virtual void SetLengthIncrements(const std::vector<double>& increments) = 0;
};

} // namespace zorv
