#include "references/QuilTemporaryDimensionReferenceSelector.h"

#include "ITemporaryDimensionReferenceStrategyManager.h"
#include "QuilTemporaryDimensionInteractionDebug.h"
#include "driveobjects/QuilTemporaryDimensionDriveObjectBase.h"
#include "references/QuilTemporaryDimensionReferenceSelectorInternal.h"

#include "brask/Brask.h"
#include "zorv/Geometry.h"
#include "zorv/Math.h"
#include "zorv/Model.h"
#include "zorv/ObjectModel.h"
#include "zorv/Pick.h"
#include "zorv/Ui.h"

#include <algorithm>

namespace quil
{

bool TemporaryDimensionCandidateList::Add(const zorv::IElement* element)
{
    if (!m_index.insert(element).second)
    {
        return false;
    }
    m_elements.push_back(element);
    return true;
}

bool TemporaryDimensionCandidateList::Contains(const zorv::IElement* element) const
{
    return m_index.find(element) != m_index.end();
}

void AddCandidate(zorv::IDocument* pDoc, const zorv::IElement* pElement,
                  TemporaryDimensionDriveObjectBase* pDriveObject, TemporaryDimensionCandidateMap& candidates)
{
    if (!pElement)
    {
        QUIL_WARN(L"pElement为空");
        return;
    }
    if (!pDriveObject)
    {
        QUIL_WARN(L"pDriveObject为空");
        return;
    }
    if (const zorv::IGroup* pGroup = zorv::Query<zorv::IGroup>(pElement))
    {
        const auto& memberIds = pGroup->GetElementIds();
        if (!pDoc)
        {
            QUIL_WARN(L"pDoc为空");
            return;
        }
        pElement = memberIds.empty() ? nullptr : pDoc->GetElement(*memberIds.begin());
        if (!pElement)
        {
            QUIL_WARN(L"pElement为空");
            return;
        }
    }
    const zorv::IElementBasicInformation* pBasicInfo = pElement->GetBasicInformation();
    if (!pBasicInfo)
    {
        QUIL_WARN(L"pBasicInfo为空");
        return;
    }
    zorv::UniIdentity category = pBasicInfo->GetCategoryUid();
    if (QuilTemporaryDimensionCommonUtils::IsCollaborationObject(pElement))
    {
        brask::VONDRAWallInfo wallInfo;
        if (brask::IVONDRAWall::GetWallInfo(pDoc, pElement->GetElementId(), wallInfo))
        {
            category = zorv::BuiltInCategoryUniIdentities::BICU_WALL;
        }
    }
    if (!pDriveObject->m_opStrategyGroup)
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
    const zorv::UniIdentity driveCategory = pDriveObject->GetCategoryUid();
    for (const std::vector<std::wstring>& level : pDriveObject->m_opStrategyGroup->GetStrategies())
    {
        for (const std::wstring& name : level)
        {
            const std::vector<zorv::UniIdentity> categories =
                pStrategyManager->GetReferenceCategories(name, driveCategory);
            if (std::find(categories.begin(), categories.end(), category) != categories.end())
            {
                candidates[name].Add(pElement);
            }
        }
    }
}

TemporaryDimensionReferenceSelector::TemporaryDimensionReferenceSelector(
    zorv::IDocument* document, TemporaryDimensionDriveObjectBase* driveObject)
    : m_bUpdated(false), m_pDriveObject(driveObject),
      m_opPickFilter(new TemporaryDimensionReferencePickFilter(document, driveObject))
{
}

TemporaryDimensionReferenceSelector::~TemporaryDimensionReferenceSelector()
{
    m_opPickFilter.reset();
    m_candidates.clear();
}

void TemporaryDimensionReferenceSelector::UpdateCandidates(zorv::IUiView* pCurrentView)
{
    m_bUpdated = true;
    m_candidates.clear();
    PickAllVisibleCandidateElements(pCurrentView);
}

void TemporaryDimensionReferenceSelector::PickAllVisibleCandidateElements(zorv::IUiView* pCurrentView)
{
    if (!pCurrentView)
    {
        QUIL_WARN(L"pCurrentView为空");
        return;
    }
    if (!m_opPickFilter)
    {
        QUIL_WARN(L"m_opPickFilter为空");
        return;
    }
    if (!m_pDriveObject)
    {
        QUIL_WARN(L"m_pDriveObject为空");
        return;
    }
    m_opPickFilter->m_hostId = m_pDriveObject->GetHostId();

    zorv::IUiDocument* pUiDoc = pCurrentView->GetUiDocument();
    if (!pUiDoc)
    {
        QUIL_WARN(L"pUiDoc为空");
        return;
    }
    zorv::IDocument* pDbDoc = pUiDoc->GetDbDocument();
    if (!pDbDoc)
    {
        QUIL_WARN(L"pDbDoc为空");
        return;
    }
    const zorv::ICamera* pCamera = pCurrentView->GetCamera();
    if (!pCamera)
    {
        QUIL_WARN(L"pCamera为空");
        return;
    }
    pUiDoc->UpdateView(false);

    zorv::Vector3d xAxis = pCamera->GetDirection().Cross(pCamera->GetUpDirection());
    xAxis.Normalize();
    const zorv::Vector3d yAxis = pCamera->GetUpDirection();

    const zorv::Vector3d corner1 =
        zorv::UiViewUtility::ScreenPositionToWorldPosition(pCurrentView, 0, 0, 1.0);
    const zorv::Vector3d corner2 = zorv::UiViewUtility::ScreenPositionToWorldPosition(
        pCurrentView, pCurrentView->GetViewportWidth(), pCurrentView->GetViewportHeight(), 0.0);
    const zorv::Vector3d centre = (corner1 + corner2) / 2.0;

    zorv::OwnerPtr<zorv::IRectPickContext> opPickContext = zorv::IRectPickContext::Create();
    if (!opPickContext)
    {
        QUIL_WARN(L"pickContext为空");
        return;
    }
    opPickContext->SetDocument(pDbDoc);

    const zorv::IViewerContext* pCurrentViewerContext = pCurrentView->GetViewerContext();
    if (!pCurrentViewerContext)
    {
        QUIL_WARN(L"pCurrentViewerContext为空");
        return;
    }
    opPickContext->SetViewerData(pCurrentViewerContext->GetPickData());
    opPickContext->SetViewData(pCurrentView->GetPickViewData());

    const zorv::Coordinate3d frame(centre, xAxis, yAxis);

    zorv::OwnerPtr<zorv::ICurve3d> opRay = zorv::UiViewUtility::WorldPositionToWorldRay(pCurrentView, centre);
    if (!opRay)
    {
        QUIL_WARN(L"ray为空");
        return;
    }
    opRay->SetParameterRange(
        zorv::Intervald(opRay->GetStartParameter() - 50000.0, opRay->GetEndParameter() + 50000.0));

    opPickContext->SetRay(std::move(opRay));
    opPickContext->SetRectangle(corner2, corner1, frame);
    opPickContext->SetPickOption(true);
    opPickContext->SetPickFilter(m_opPickFilter.get());

    zorv::OwnerPtr<zorv::IPickResult> opPickResults = zorv::IPicker::PickByRectangle(opPickContext.get());
    if (!opPickResults)
    {
        QUIL_WARN(L"pickResults为空");
        return;
    }
    if (opPickResults->IsEmpty())
    {
        return;
    }
    const std::vector<zorv::OwnerPtr<zorv::IPick>>& allPicks = opPickResults->GetAllPicks();
    if (allPicks.empty())
    {
        QUIL_WARN(L"allPicks is empty");
        return;
    }
    const zorv::IPick* pFirstPick = allPicks.front().get();
    if (!pFirstPick)
    {
        QUIL_WARN(L"allPicksFirst为空");
        return;
    }
    for (const zorv::OwnerPtr<zorv::IGraphicsNodeReference>& opNodeReference :
         pFirstPick->GetGraphicsNodeReferences())
    {
        if (!opNodeReference)
        {
            QUIL_WARN(L"graphicNode为空");
            continue;
        }
        AddCandidate(pDbDoc, pDbDoc->GetElement(opNodeReference->GetElementId()), m_pDriveObject,
                     m_candidates);
    }
}

} // namespace quil
