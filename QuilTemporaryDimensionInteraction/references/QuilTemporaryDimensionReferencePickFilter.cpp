#include "references/QuilTemporaryDimensionReferenceSelector.h"

#include "ITemporaryDimensionReferenceStrategyManager.h"
#include "QuilTemporaryDimensionInteractionDebug.h"
#include "driveobjects/QuilTemporaryDimensionDriveObjectBase.h"

#include "brask/Brask.h"
#include "quil/Models.h"
#include "quil/TemporaryDimension.h"
#include "zorv/Model.h"
#include "zorv/ObjectModel.h"

#include <algorithm>

using namespace quil;

namespace
{

bool HasJoinOrCutRelationship(zorv::IDocument* pDoc, const zorv::ElementId& hostId,
                              const zorv::ElementId& candidateId)
{
    if (!pDoc)
    {
        QUIL_WARN(L"pDoc为空");
        return false;
    }
    if (zorv::ElementJoinUtils::HasElementJoin(pDoc, hostId, candidateId))
    {
        return true;
    }
    const zorv::IElement* pHost = pDoc->GetElement(hostId);
    if (!pHost)
    {
        QUIL_WARN(L"pElment1为空");
        return false;
    }
    const zorv::IElementCutRelations* pCutRelations = pHost->GetCutRelations();
    if (!pCutRelations)
    {
        return false;
    }
    const zorv::IElementCutData* pCutData = pCutRelations->GetCutData();
    if (!pCutData)
    {
        return false;
    }
    const std::vector<zorv::ElementId> cutIds = pCutData->GetElementCutIds();
    for (const zorv::ElementId& cutId : cutIds)
    {
        const zorv::IElementCut* pElementCut =
            zorv::Query<zorv::IElementCut>(quil::ElementUtils::GetElement(pDoc, cutId));
        if (!pElementCut)
        {
            continue;
        }
        // The first element cut alone decides.
        return pElementCut->GetFirstElementId() == candidateId ||
               pElementCut->GetSecondElementId() == candidateId;
    }
    return false;
}

bool IsLinkedWall(zorv::IDocument* pDoc, const zorv::IElement* pElement)
{
    if (!QuilTemporaryDimensionCommonUtils::IsCollaborationObject(pElement))
    {
        return false;
    }
    brask::VONDRAWallInfo wallInfo;
    return brask::IVONDRAWall::GetWallInfo(pDoc, pElement->GetElementId(), wallInfo);
}

} // namespace

namespace quil
{

TemporaryDimensionReferencePickFilter::TemporaryDimensionReferencePickFilter(
    zorv::IDocument* document, TemporaryDimensionDriveObjectBase* driveObject)
    : m_hostId(-1), m_pDoc(document)
{
    if (!driveObject)
    {
        return;
    }
    m_hostId = driveObject->GetHostId();
    if (!driveObject->m_opStrategyGroup)
    {
        QUIL_WARN(L"pStrategyGroup为空");
        return;
    }
    ITemporaryDimensionReferenceStrategyManager* pStrategyManager =
        ITemporaryDimensionReferenceStrategyManager::Get();
    if (!pStrategyManager)
    {
        return;
    }
    const zorv::UniIdentity driveCategory = driveObject->GetCategoryUid();
    for (const std::vector<std::wstring>& level : driveObject->m_opStrategyGroup->GetStrategies())
    {
        for (const std::wstring& name : level)
        {
            for (const zorv::UniIdentity& category :
                 pStrategyManager->GetReferenceCategories(name, driveCategory))
            {
                if (std::find(m_referenceCategories.begin(), m_referenceCategories.end(), category) ==
                    m_referenceCategories.end())
                {
                    m_referenceCategories.push_back(category);
                }
            }
        }
    }
}

TemporaryDimensionReferencePickFilter::~TemporaryDimensionReferencePickFilter() = default;

bool TemporaryDimensionReferencePickFilter::AllowElement(const zorv::ElementId& id)
{
    if (!m_pDoc)
    {
        QUIL_WARN(L"m_pDoc为空");
        return false;
    }
    const zorv::IElement* pElement = m_pDoc->GetElement(id);
    if (!pElement)
    {
        return false;
    }
    if (!IsAllowed(id, pElement))
    {
        return false;
    }
    if (!m_allowedElements.empty() && m_allowedElements.back().first >= id.AsInt64())
    {
        m_allowedSorted = false;
    }
    m_allowedElements.emplace_back(id.AsInt64(), pElement);
    return true;
}

const zorv::IElement* TemporaryDimensionReferencePickFilter::FindAllowedElement(const zorv::ElementId& id)
{
    if (!m_allowedSorted)
    {
        std::stable_sort(m_allowedElements.begin(), m_allowedElements.end(),
                         [](const std::pair<int64_t, const zorv::IElement*>& a,
                            const std::pair<int64_t, const zorv::IElement*>& b)
                         { return a.first < b.first; });
        m_allowedSorted = true;
    }
    const auto found = std::lower_bound(m_allowedElements.begin(), m_allowedElements.end(), id.AsInt64(),
                                        [](const std::pair<int64_t, const zorv::IElement*>& entry,
                                           int64_t value) { return entry.first < value; });
    return found != m_allowedElements.end() && found->first == id.AsInt64() ? found->second : nullptr;
}

void TemporaryDimensionReferencePickFilter::ClearAllowedElements()
{
    m_allowedElements.clear();
    m_allowedSorted = true;
}

bool TemporaryDimensionReferencePickFilter::IsAllowed(const zorv::ElementId& id,
                                                      const zorv::IElement* pElement)
{
    if (IsLinkedWall(m_pDoc, pElement))
    {
        return true;
    }
    const zorv::IElementBasicInformation* pBasicInfo = pElement->GetBasicInformation();
    if (!pBasicInfo)
    {
        QUIL_WARN(L"pBasicInfo为空");
        return false;
    }
    if (pBasicInfo->IsExcludedFromReferences())
    {
        return false;
    }
    if (zorv::Query<zorv::IFamily>(pElement) || zorv::Query<zorv::IInstanceType>(pElement))
    {
        return false;
    }
    const zorv::UniIdentity& category = pBasicInfo->GetCategoryUid();
    if (std::find(m_referenceCategories.begin(), m_referenceCategories.end(), category) ==
        m_referenceCategories.end())
    {
        return false;
    }
    if (m_hostId.AsInt64() >= 0)
    {
        const zorv::ElementId ownHostId = pElement->GetHostElementId();
        if (ownHostId.AsInt64() >= 0 && ownHostId != m_hostId)
        {
            return false;
        }
        if (id != m_hostId)
        {
            const zorv::IElement* pHost = m_pDoc->GetElement(m_hostId);
            if (!pHost)
            {
                QUIL_WARN(L"pHost为空");
                return false;
            }
            const zorv::IElementBasicInformation* pHostBasicInfo = pHost->GetBasicInformation();
            if (!pHostBasicInfo)
            {
                QUIL_WARN(L"pHostBasicInfo为空");
                return false;
            }
            if (pHostBasicInfo->GetCategoryUid() == category)
            {
                return HasJoinOrCutRelationship(m_pDoc, m_hostId, id);
            }
        }
    }
    if (category == zorv::BuiltInCategoryUniIdentities::BICU_NEW_GRID)
    {
        const zorv::IGenericElement* pGenericElement = zorv::Query<zorv::IGenericElement>(pElement);
        return pGenericElement && zorv::Query<quil::IGridNew>(pGenericElement->GetGridObject());
    }
    if (category == zorv::BuiltInCategoryUniIdentities::BICU_REFERENCE_PLANE)
    {
        return zorv::Query<zorv::IReferencePlane>(pElement) != nullptr;
    }
    return true;
}

bool TemporaryDimensionReferencePickFilter::AllowGraphicsNode(
    const zorv::IGraphicsNodeReference& /*nodeReference*/)
{
    return true;
}

bool TemporaryDimensionReferencePickFilter::SetPickTargetOption(zorv::IPickTarget* target)
{
    if (target)
    {
        target->EnableTargetA();
        target->EnableTargetB();
    }
    return true;
}

} // namespace quil
