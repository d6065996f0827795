/*
 * Chooses which reference types a temporary dimension may use for an element, as two levels of
 * type names. The category selects a fixed pair of levels, a bit mask from the behaviour file, or
 * two empty levels. Masks pass through s_lastStrategyValue, which serves both as the store for the
 * last result and as the fallback when the file or a record is missing. The order of reads
 * therefore matters: a later read can inherit the mask of an earlier one. The file is loaded again
 * for each mask that is requested, so edits take effect without a restart.
 */
#include "references/BraskTemporaryDimensionBehaviorConfig.h"

#include "QuilTemporaryDimensionInteractionDebug.h"
#include "TemporaryDimensionReferenceTypeNames.h"
#include "references/BraskBehaviorConfigReader.h"

#include "brask/Brask.h"
#include "platform/Os.h"
#include "quil/Models.h"
#include "zorv/DevService.h"

#include <vector>

namespace
{

// Widens every configured mask to all reference types while it is on.
zorv::DebugMode s_braskTemporaryDimensionRefScope(L"BraskTemporaryDimensionRefScope",
                                                  L"机电带驱动临时尺寸全构件范围", 25,
                                                  L"打开此开关，机电带驱动临时尺寸参考对象全范围设定",
                                                  QUIL_TDI_AUTHOR, QUIL_TDI_DATE);

const wchar_t* const BehaviorConfigFileName = L"brask_behavior_config.xml";

// Record names by kind: 0 points and devices, 1 curves, 2 risers.
const wchar_t* const PointRecordName = L"PointPositionTemporaryDimensionReferenceStrategy";
const wchar_t* const CurveRecordName = L"CurvePositionTemporaryDimensionReferenceStrategy";
const wchar_t* const RiserRecordName = L"RiserCurvePositionTemporaryDimensionReferenceStrategy";

constexpr int PointKind = 0;
constexpr int CurveKind = 1;
constexpr int RiserKind = 2;

// Has both wall side face bits set; the first-level bit is tested first, so this mask puts wall
// side faces in the first level only.
constexpr int32_t AllReferenceTypesMask = 0xFF;
constexpr int32_t SameCategoryBit = 0x01;
constexpr int32_t PositionComponentBit = 0x02;
constexpr int32_t WallSideFaceBit = 0x04;
// Counts only while WallSideFaceBit is clear. For example, 0x43 gives SameCategory and
// PositionComponent in the first level and WallSideFace in the second, while 0x47 moves
// WallSideFace to the first and leaves the second empty.
constexpr int32_t SecondLevelWallSideFaceBit = 0x40;

bool IsDeviceCategory(const zorv::UniIdentity& category)
{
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

bool IsRiserElement(const zorv::IElement* element)
{
    // The element may be null, because a group can be requested by category alone; such a request
    // keeps the curve mask.
    if (!element)
    {
        return false;
    }
    const brask::IMepCurve* mepCurve = brask::BraskAndZorvElementConverter::ToMepCurve(element);
    return mepCurve && brask::PipeUtils::IsRiser(mepCurve);
}

// Reads the mask of a kind and keeps it as the module-wide last value.
int32_t ReadAndStoreStrategyValue(int kind)
{
    // The read takes its fallback from s_lastStrategyValue before this assignment replaces it, so
    // a failed read stores the old value again.
    brask::s_lastStrategyValue = brask::UtilGetStrategyValueByConfig(kind);
    return brask::s_lastStrategyValue;
}

} // namespace

namespace brask
{

// Starts with all bits set, so if nothing can be read from the file, the first group built from a
// mask offers all three reference types in its first level.
int32_t s_lastStrategyValue = 255;

zorv::OwnerPtr<quil::ITemporaryDimensionReferenceStrategyGroup>
UtilGetStrategyGroupByConfig(zorv::UniIdentity category, const zorv::IElement* element)
{
    using quil::TemporaryDimensionReferenceTypeNames;
    using namespace zorv::BuiltInCategoryUniIdentities;

    // A valid category wins over the element's own. If neither gives a category, the invalid one
    // goes on to the tests below.
    if (!category.IsValid() && element)
    {
        if (const zorv::IElementBasicInformation* pBasicInfo = element->GetBasicInformation())
        {
            category = pBasicInfo->GetCategoryUid();
        }
    }

    zorv::OwnerPtr<quil::ITemporaryDimensionReferenceStrategyGroup> opStrategyGroup =
        quil::ITemporaryDimensionReferenceStrategyGroup::Create();
    if (!opStrategyGroup)
    {
        QUIL_WARN(L"opStrategyGroup is null");
        return zorv::OwnerPtr<quil::ITemporaryDimensionReferenceStrategyGroup>();
    }

    std::vector<std::wstring> firstLevel;
    std::vector<std::wstring> secondLevel;

    // Grids and reference planes have fixed levels: the file is not read and the stored mask stays
    // as it is.
    if (category == BICU_NEW_GRID || category == BICU_REFERENCE_PLANE)
    {
        firstLevel.push_back(TemporaryDimensionReferenceTypeNames::PositionComponent);
        secondLevel.push_back(TemporaryDimensionReferenceTypeNames::SameCategory);
    }
    else
    {
        bool hasMask = true;
        int32_t mask = 0;
        if (category == BICU_POINT_FAMILY || IsDeviceCategory(category))
        {
            mask = ReadAndStoreStrategyValue(PointKind);
        }
        else if (IsCurveCategory(category))
        {
            // A riser without a record of its own falls back to the curve mask stored here.
            mask = ReadAndStoreStrategyValue(CurveKind);
            if (IsRiserElement(element))
            {
                mask = ReadAndStoreStrategyValue(RiserKind);
            }
        }
        else
        {
            // Other categories still get a group, with both of its levels empty.
            hasMask = false;
        }

        if (hasMask)
        {
            // The override comes after the read and changes only the local mask, so
            // s_lastStrategyValue keeps the configured value and switching the mode off has no
            // after-effect.
            if (s_braskTemporaryDimensionRefScope.IsOn())
            {
                mask = AllReferenceTypesMask;
            }
            if (mask & SameCategoryBit)
            {
                firstLevel.push_back(TemporaryDimensionReferenceTypeNames::SameCategory);
            }
            if (mask & PositionComponentBit)
            {
                firstLevel.push_back(TemporaryDimensionReferenceTypeNames::PositionComponent);
            }
            if (mask & WallSideFaceBit)
            {
                firstLevel.push_back(TemporaryDimensionReferenceTypeNames::WallSideFace);
            }
            else if (mask & SecondLevelWallSideFaceBit)
            {
                secondLevel.push_back(TemporaryDimensionReferenceTypeNames::WallSideFace);
            }
        }
    }

    // Both levels are passed even when empty, so a level's position keeps its meaning: index 0 is
    // the first level and index 1 the second.
    opStrategyGroup->SetStrategies({firstLevel, secondLevel});
    return opStrategyGroup;
}

int UtilGetStrategyValueByConfig(int kind)
{
    const int defaultValue = s_lastStrategyValue;

    const wchar_t* recordName = nullptr;
    switch (kind)
    {
    case PointKind:
        recordName = PointRecordName;
        break;
    case CurveKind:
        recordName = CurveRecordName;
        break;
    case RiserKind:
        recordName = RiserRecordName;
        break;
    // An unknown kind leaves recordName null and ends in the fallback value.
    default:
        break;
    }

    const std::wstring path = GetExeDirectory() + BehaviorConfigFileName;
    std::vector<BraskBehaviorConfigRecord> records;
    if (!BraskBehaviorConfigReader::ReadRecords(path, records))
    {
        return defaultValue;
    }

    // This test must stay ahead of the loop, since comparing a std::wstring with a null pointer is
    // undefined.
    if (!recordName)
    {
        return defaultValue;
    }
    for (const BraskBehaviorConfigRecord& record : records)
    {
        if (record.name == recordName)
        {
            // The first record with the name wins; later duplicates are ignored. The value is
            // returned as read, with no check of its bits.
            return record.value;
        }
    }
    return defaultValue;
}

// Keeps the trailing separator so that a file name can be appended directly: "/opt/app/host" gives
// "/opt/app/". A path without a separator gives an empty string, which makes the appended name
// relative to the working directory.
std::wstring GetExeDirectory()
{
    // Linux adaptation: the path separator is '/', and the path has no length limit.
    const std::wstring exePath = platform::os::GetProcessExecutablePath();
    const std::wstring::size_type lastSeparator = exePath.find_last_of(L'/');
    if (lastSeparator == std::wstring::npos)
    {
        return std::wstring();
    }
    return exePath.substr(0, lastSeparator + 1);
}

} // namespace brask
