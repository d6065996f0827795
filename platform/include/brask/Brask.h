#pragma once
// The building-services layer: curves, connectors, category tests, risers, moving with joins, and the
// walls of linked architecture models.

#include "zorv/Identity.h"
#include "zorv/Math.h"
#include "zorv/OwnerPtr.h"
#include "zorv/Pick.h"

#include <string>
#include <vector>

namespace zorv
{
class IDocument;
class IElement;
class IModelView;
class IUiView;

namespace BuiltInCategoryUniIdentities
{
extern const UniIdentity BICU_ELECTRICAL_DEVICE;
extern const UniIdentity BICU_HVAC_DEVICE;
extern const UniIdentity BICU_PIPING_DEVICE;
extern const UniIdentity BICU_ELECTRICAL_CURVE; // cable trays
extern const UniIdentity BICU_HVAC_CURVE;       // ducts
extern const UniIdentity BICU_PIPING_CURVE;     // pipes
} // namespace BuiltInCategoryUniIdentities
} // namespace zorv

namespace brask
{

// The end of a building-services curve: 0 start, 1 end.
enum ConnectionPosition : unsigned
{
    ConnectionPosition_Start = 0,
    ConnectionPosition_End = 1
};

class IConnector
{
public:
    virtual ~IConnector() = default;
    virtual bool IsConnected() const = 0;
    // Null when free.
    virtual const zorv::IElement* GetConnectedElement() const = 0;
    virtual bool IsValid() const = 0;
    // Origin at the connector, Z the outlet direction (pointing out of the element).
    virtual zorv::Coordinate3d GetCoordinate() const = 0;
};

class IConnectorManager
{
public:
    virtual ~IConnectorManager() = default;
    // By end 0 or 1 (for a curve); null when missing.
    virtual const IConnector* GetConnector(int end) const = 0;
    // In order; entries may be null.
    virtual std::vector<const IConnector*> GetConnectors() const = 0;
};

class IMepCurve
{
public:
    virtual ~IMepCurve() = default;
    virtual zorv::Vector3d GetStartPoint() const = 0;
    virtual zorv::Vector3d GetEndPoint() const = 0;
    // Null possible.
    virtual const IConnectorManager* GetConnectorManager() const = 0;
    virtual const zorv::IElement* GetElement() const = 0;
};

class BraskAndZorvElementConverter
{
public:
    // Null for anything that is not a building-services curve.
    static const IMepCurve* ToMepCurve(const zorv::IElement* element);
};

class PipeUtils
{
public:
    // The curve's axis is parallel to the plan views' view direction (0, 0, -1).
    static bool IsRiser(const IMepCurve* curve);
};

class MepCurveConnectionUtils
{
public:
    // That end has a connected neighbour (the same connector state as IConnector::IsConnected).
    static bool HasConnectionByConnectionPosition(const IMepCurve* curve, ConnectionPosition position);
};

class ConnectorUtils
{
public:
    // Null when the element has no connectors.
    static const IConnectorManager* GetConnectorManager(const zorv::IElement* element);
};

class KeltMoveUtils
{
public:
    // Translates the element and the elements joined to it; false with a text in error for a null element.
    static bool MoveElementWithJoining(zorv::IElement* element, const zorv::Vector3d& offset,
                                       const zorv::IModelView* modelView, std::wstring& error);
};

class BraskElectricalCategoryUtil
{
public:
    static bool IsDeviceCategory(const zorv::UniIdentity& category);
    static bool IsCurveCategory(const zorv::UniIdentity& category);
};

class BraskHvacCategoryUtil
{
public:
    static bool IsDeviceCategory(const zorv::UniIdentity& category);
    static bool IsCurveCategory(const zorv::UniIdentity& category);
};

class BraskPipingCategoryUtil
{
public:
    static bool IsDeviceCategory(const zorv::UniIdentity& category);
    static bool IsCurveCategory(const zorv::UniIdentity& category);
};

// What GetWallInfo reports of a linked wall; the module does not read it.
struct VONDRAWallInfo
{
    zorv::ElementId wallId;
    double thickness = 0.0;
};

class IVONDRAWall
{
public:
    // True for a wall of a linked architecture model.
    static bool GetWallInfo(zorv::IDocument* document, const zorv::ElementId& id, VONDRAWallInfo& info);
    // From *point along direction, the first side face of a listed linked wall, as one pick whose first node
    // names that wall; empty when no face is hit. A null view is tolerated.
    static zorv::OwnerPtr<zorv::IPickResult>
    GetPickedLinkWallResult(zorv::IUiView* view, const zorv::Vector3d& direction, double tolerance,
                            zorv::Vector3d* point, zorv::IPickTarget* pickTarget,
                            const std::vector<zorv::ElementId>* ids, int mode);
};

class IVONDRAUtils
{
public:
    static bool IsArchitectureWall(const zorv::IElement* element);
};

} // namespace brask
