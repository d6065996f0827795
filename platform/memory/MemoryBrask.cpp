// The building-services layer over the in-memory elements.

#include "MemoryElement.h"

#include "brask/Brask.h"

#include <algorithm>

namespace
{

const platform::memory::MemoryElement* Memory(const zorv::IElement* element)
{
    return platform::memory::AsMemoryElement(element);
}

} // namespace

namespace brask
{

const IMepCurve* BraskAndZorvElementConverter::ToMepCurve(const zorv::IElement* element)
{
    const platform::memory::MemoryElement* memoryElement = Memory(element);
    return memoryElement ? memoryElement->AsMepCurve() : nullptr;
}

// A curve of no extent has no axis and is no riser.
bool PipeUtils::IsRiser(const IMepCurve* curve)
{
    if (!curve)
    {
        return false;
    }
    const zorv::Vector3d axis = curve->GetEndPoint() - curve->GetStartPoint();
    // This test has to come before IsParallel, which treats a zero vector as parallel to
    // everything and would report a curve of no extent as a riser.
    if (axis.IsZero())
    {
        return false;
    }
    // The sign of the axis does not matter, because IsParallel looks at the length of the cross
    // product: (0, 0, 3) and (0, 0, -3) both count as risers, while (3, 0, 0) gives a length of 1
    // and does not.
    return zorv::Vector3dUtils::IsParallel(axis, zorv::Vector3d(0.0, 0.0, -1.0));
}

bool MepCurveConnectionUtils::HasConnectionByConnectionPosition(const IMepCurve* curve,
                                                                ConnectionPosition position)
{
    // Other positions are refused here because the value is used as a connector index further
    // down.
    if (!curve || (position != ConnectionPosition_Start && position != ConnectionPosition_End))
    {
        return false;
    }
    const IConnectorManager* connectors = curve->GetConnectorManager();
    if (!connectors)
    {
        return false;
    }
    // The enum value doubles as the index, so the numbering of ConnectionPosition and the order of
    // the connectors must stay in step.
    const IConnector* connector = connectors->GetConnector(static_cast<int>(position));
    return connector && connector->IsConnected();
}

const IConnectorManager* ConnectorUtils::GetConnectorManager(const zorv::IElement* element)
{
    const platform::memory::MemoryElement* memoryElement = Memory(element);
    return memoryElement ? memoryElement->GetConnectorManager() : nullptr;
}

// Moves the element and the elements joined directly to it by the same offset. Joins are not
// followed further: with joins A-B and B-C, moving A also moves B but leaves C. The view is
// ignored, and the error text is written only on failure.
bool KeltMoveUtils::MoveElementWithJoining(zorv::IElement* element, const zorv::Vector3d& offset,
                                           const zorv::IModelView*, std::wstring& error)
{
    platform::memory::MemoryElement* memoryElement = platform::memory::AsMemoryElement(element);
    if (!memoryElement)
    {
        error = L"no element to move";
        return false;
    }
    // Starting the list with the element itself keeps a join of the element to itself from moving
    // it twice.
    std::vector<platform::memory::MemoryElement*> moved{memoryElement};
    if (platform::memory::MemoryDocument* document = memoryElement->GetMemoryDocument())
    {
        const zorv::ElementId id = memoryElement->GetElementId();
        for (const platform::memory::MemoryDocument::Join& join : document->GetJoins())
        {
            // Stays default constructed for a join between two other elements. The lookup below
            // still runs, so such a join adds nothing only as long as that id names no element.
            zorv::ElementId other;
            if (join.a == id)
            {
                other = join.b;
            }
            else if (join.b == id)
            {
                other = join.a;
            }
            platform::memory::MemoryElement* joined = document->GetMemoryElement(other);
            // Two joins may name the same pair. Without the search the partner would be moved
            // twice, by (2, 0, 0) for an offset of (1, 0, 0).
            if (joined && std::find(moved.begin(), moved.end(), joined) == moved.end())
            {
                moved.push_back(joined);
            }
        }
    }
    const zorv::Matrix4d translation = zorv::Matrix4d::Translation(offset);
    for (platform::memory::MemoryElement* target : moved)
    {
        // Elements are transformed only after the walk over the joins has ended, so nothing a
        // transform does can disturb that loop.
        target->Transform(translation);
    }
    return true;
}

// This and the five tests below each accept exactly one built-in identity by equality. No parent
// category is looked up, so a further category needs its own comparison.
bool BraskElectricalCategoryUtil::IsDeviceCategory(const zorv::UniIdentity& category)
{
    return category == zorv::BuiltInCategoryUniIdentities::BICU_ELECTRICAL_DEVICE;
}

bool BraskElectricalCategoryUtil::IsCurveCategory(const zorv::UniIdentity& category)
{
    return category == zorv::BuiltInCategoryUniIdentities::BICU_ELECTRICAL_CURVE;
}

bool BraskHvacCategoryUtil::IsDeviceCategory(const zorv::UniIdentity& category)
{
    return category == zorv::BuiltInCategoryUniIdentities::BICU_HVAC_DEVICE;
}

bool BraskHvacCategoryUtil::IsCurveCategory(const zorv::UniIdentity& category)
{
    return category == zorv::BuiltInCategoryUniIdentities::BICU_HVAC_CURVE;
}

bool BraskPipingCategoryUtil::IsDeviceCategory(const zorv::UniIdentity& category)
{
    return category == zorv::BuiltInCategoryUniIdentities::BICU_PIPING_DEVICE;
}

bool BraskPipingCategoryUtil::IsCurveCategory(const zorv::UniIdentity& category)
{
    return category == zorv::BuiltInCategoryUniIdentities::BICU_PIPING_CURVE;
}

bool IVONDRAWall::GetWallInfo(zorv::IDocument* document, const zorv::ElementId& id, VONDRAWallInfo& info)
{
    if (!document)
    {
        return false;
    }
    const platform::memory::MemoryElement* wall = Memory(document->GetElement(id));
    // A wall must also be linked to qualify, which is stricter than
    // IVONDRAUtils::IsArchitectureWall. On each failure path info keeps what the caller had in it.
    if (!wall || !wall->IsArchitectureWall() || !wall->IsLinked())
    {
        return false;
    }
    info.wallId = id;
    info.thickness = wall->GetWallThickness();
    return true;
}

bool IVONDRAUtils::IsArchitectureWall(const zorv::IElement* element)
{
    const platform::memory::MemoryElement* memoryElement = Memory(element);
    return memoryElement && memoryElement->IsArchitectureWall();
}

} // namespace brask
