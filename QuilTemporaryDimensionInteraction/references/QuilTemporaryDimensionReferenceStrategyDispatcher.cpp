/*
 * Decides which reference categories a dimensioned element may measure to, and whether an element
 * gets temporary dimensions in a view at all. Category lookups work from the strategy name and the
 * drive element's category, while strategy groups come from the brask configuration helper. The
 * view check is stateful: it works on two function-local static lists, one for plan and one for
 * elevation, which start from fixed categories or empty and grow as device and curve elements are
 * checked. What one call adds stays for later calls on any dispatcher instance.
 */
#include "references/QuilTemporaryDimensionReferenceStrategyDispatcher.h"

#include "QuilTemporaryDimensionInteractionDebug.h"
#include "TemporaryDimensionReferenceTypeNames.h"
#include "references/BraskTemporaryDimensionBehaviorConfig.h"

#include "brask/Brask.h"
#include "quil/Models.h"
#include "quil/TemporaryDimension.h"
#include "zorv/Model.h"

#include <algorithm>

namespace
{

const wchar_t* const PlanViewType = L"PlanViewType";
const wchar_t* const ElevationViewType = L"ElevationViewType";

bool IsDeviceCategory(const zorv::UniIdentity& category)
{
    // A category counts as a device as soon as one of the electrical, HVAC or piping utilities
    // claims it.
    return brask::BraskElectricalCategoryUtil::IsDeviceCategory(category) ||
           brask::BraskHvacCategoryUtil::IsDeviceCategory(category) ||
           brask::BraskPipingCategoryUtil::IsDeviceCategory(category);
}

bool IsCurveCategory(const zorv::UniIdentity& category)
{
    return brask::BraskElectricalCategoryUtil::IsCurveCategory(category) ||
           brask::BraskHvacCategoryUtil::IsCurveCategory(category) ||
           brask::BraskPipingCategoryUtil::IsCurveCategory(category);
}

bool Contains(const std::vector<zorv::UniIdentity>& categories, const zorv::UniIdentity& category)
{
    return std::find(categories.begin(), categories.end(), category) != categories.end();
}

// The lists only grow: a category is added once.
void AddCategory(std::vector<zorv::UniIdentity>& categories, const zorv::UniIdentity& category)
{
    if (!Contains(categories, category))
    {
        categories.push_back(category);
    }
}

std::vector<zorv::UniIdentity>& PlanViewCategories()
{
    using namespace zorv::BuiltInCategoryUniIdentities;
    // Built on the first call, so the seed categories are not read during static initialization of
    // this file.
    static std::vector<zorv::UniIdentity> s_planViewCategories{BICU_NEW_GRID, BICU_REFERENCE_PLANE,
                                                               BICU_POINT_FAMILY};
    // Handed out by non-const reference because the caller appends to the shared list; a copy
    // would lose the additions.
    return s_planViewCategories;
}

std::vector<zorv::UniIdentity>& ElevationViewCategories()
{
    // Starts empty, so a category passes in an elevation view only after the device branch of
    // NeedToCreateTemporaryDimension has added it.
    static std::vector<zorv::UniIdentity> s_elevationViewCategories;
    return s_elevationViewCategories;
}

} // namespace

namespace quil
{

const char* ITemporaryDimensionReferenceStrategyDispatcher::ClassType()
{
    // The name is looked up once, on the first call, and the same pointer is returned from then
    // on.
    static const char* const s_classType =
        zorv::UniqueString::Find("ITemporaryDimensionReferenceStrategyDispatcher");
    return s_classType;
}

const char* TemporaryDimensionReferenceStrategyDispatcher::ObjectKind() const
{
    return ClassType();
}

void* TemporaryDimensionReferenceStrategyDispatcher::QueryObject(const char* classType) const
{
    if (zorv::IsSameClassType(classType, ClassType()))
    {
        return const_cast<TemporaryDimensionReferenceStrategyDispatcher*>(this);
    }
    if (zorv::IsSameClassType(classType, ITemporaryDimensionReferenceStrategyDispatcher::ClassType()))
    {
        // The cast to the interface comes before the conversion to void*, since a base subobject
        // may lie at another address than the whole object. The caller must cast the result back
        // to exactly the type it asked for.
        return static_cast<ITemporaryDimensionReferenceStrategyDispatcher*>(
            const_cast<TemporaryDimensionReferenceStrategyDispatcher*>(this));
    }
    return nullptr;
}

std::vector<std::wstring> TemporaryDimensionReferenceStrategyDispatcher::GetCustomizedReferenceTypes() const
{
    return std::vector<std::wstring>();
}

// An unknown strategy name gives an empty list, not an error, so no category matches under that
// name.
std::vector<zorv::UniIdentity> TemporaryDimensionReferenceStrategyDispatcher::GetReferenceCategories(
    const std::wstring& strategyName, const zorv::UniIdentity& driveCategory) const
{
    using namespace zorv::BuiltInCategoryUniIdentities;
    std::vector<zorv::UniIdentity> categories;
    if (strategyName == TemporaryDimensionReferenceTypeNames::PositionComponent)
    {
        categories.push_back(BICU_NEW_GRID);
        categories.push_back(BICU_REFERENCE_PLANE);
    }
    else if (strategyName == TemporaryDimensionReferenceTypeNames::SameCategory)
    {
        categories.push_back(driveCategory);
    }
    else if (strategyName == TemporaryDimensionReferenceTypeNames::WallSideFace)
    {
        // Walls serve as references only for device and curve drive categories; for any other the
        // list stays empty.
        if (IsDeviceCategory(driveCategory) || IsCurveCategory(driveCategory))
        {
            categories.push_back(BICU_WALL);
        }
    }
    return categories;
}

zorv::OwnerPtr<ITemporaryDimensionReferenceStrategyGroup>
TemporaryDimensionReferenceStrategyDispatcher::GetStrategyGroup(const zorv::IElement* element) const
{
    if (!element)
    {
        QUIL_WARN(L"给定的构件不合法");
        return zorv::OwnerPtr<ITemporaryDimensionReferenceStrategyGroup>();
    }
    // The configuration helper takes a category or an element; the invalid id here leaves the
    // element to decide, and the overload below does the reverse with a null element.
    return brask::UtilGetStrategyGroupByConfig(zorv::UniIdentity::InvalidUid, element);
}

zorv::OwnerPtr<ITemporaryDimensionReferenceStrategyGroup>
TemporaryDimensionReferenceStrategyDispatcher::GetStrategyGroup(const zorv::UniIdentity& category) const
{
    return brask::UtilGetStrategyGroupByConfig(category, nullptr);
}

bool TemporaryDimensionReferenceStrategyDispatcher::NeedToCreateTemporaryDimension(
    const zorv::IModelView* modelView, const zorv::IElement* element) const
{
    if (!modelView)
    {
        QUIL_WARN(L"pModelView为空");
        return false;
    }
    if (!element)
    {
        QUIL_WARN(L"pElement为空");
        return false;
    }
    // Collaboration objects are turned down before their category is read, so they never add to
    // the shared lists.
    if (QuilTemporaryDimensionCommonUtils::IsCollaborationObject(element))
    {
        return false;
    }

    const std::wstring viewType = modelView->GetViewType();

    const zorv::IElementBasicInformation* pBasicInfo = element->GetBasicInformation();
    if (!pBasicInfo)
    {
        QUIL_WARN(L"pBasicInfo为空");
        return false;
    }
    const zorv::UniIdentity category = pBasicInfo->GetCategoryUid();

    std::vector<zorv::UniIdentity>& planViewCategories = PlanViewCategories();
    std::vector<zorv::UniIdentity>& elevationViewCategories = ElevationViewCategories();

    // A device goes into both lists, so the final lookup succeeds for it in plan and elevation
    // views alike.
    if (IsDeviceCategory(category))
    {
        AddCategory(planViewCategories, category);
        AddCategory(elevationViewCategories, category);
    }
    else if (IsCurveCategory(category))
    {
        // Curves are added to the plan list only, so an elevation view refuses them. When the
        // conversion gives null, nothing is added and the answer rests on what the list already
        // holds.
        if (const brask::IMepCurve* mepCurve = brask::BraskAndZorvElementConverter::ToMepCurve(element))
        {
            // A riser skips the direction test below, which a curve running along the view
            // direction would fail.
            if (brask::PipeUtils::IsRiser(mepCurve))
            {
                AddCategory(planViewCategories, category);
            }
            else
            {
                const zorv::Vector3d axis = mepCurve->GetEndPoint() - mepCurve->GetStartPoint();
                // The curve must lie across the view direction. Looking along (0, 0, -1), an axis
                // of (3000, 0, 0) has dot product 0 and passes, while (3000, 0, 300) gives -300
                // and is refused.
                if (!zorv::Vector3dUtils::IsPerpendicular(axis, modelView->GetViewDirection(),
                                                          zorv::Constants::DOUBLE_EPS))
                {
                    // Returning here matters: an earlier curve may have put this category in the
                    // plan list already, and the lookup below would then accept this one too.
                    return false;
                }
                AddCategory(planViewCategories, category);
            }
        }
    }

    if (viewType == PlanViewType)
    {
        return Contains(planViewCategories, category);
    }
    if (viewType == ElevationViewType)
    {
        return Contains(elevationViewCategories, category);
    }
    // View types other than these two get no temporary dimensions, though the lists may have grown
    // by now.
    return false;
}

} // namespace quil
