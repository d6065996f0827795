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
#include <atomic>

namespace quil
{

namespace
{

uint64_t NextCandidateListVersion()
{
    static std::atomic<uint64_t> s_lastVersion{0};
    return ++s_lastVersion;
}

} // namespace

TemporaryDimensionCandidateList::TemporaryDimensionCandidateList() : m_version(NextCandidateListVersion()) {}

TemporaryDimensionCandidateList::TemporaryDimensionCandidateList(const TemporaryDimensionCandidateList& other)
    : m_entries(other.m_entries), m_index(other.m_index), m_version(NextCandidateListVersion())
{
}

TemporaryDimensionCandidateList&
TemporaryDimensionCandidateList::operator=(const TemporaryDimensionCandidateList& other)
{
    if (this != &other)
    {
        m_entries = other.m_entries;
        m_index = other.m_index;
        m_version = NextCandidateListVersion();
    }
    return *this;
}

TemporaryDimensionCandidateList::~TemporaryDimensionCandidateList() = default;

bool TemporaryDimensionCandidateList::Add(const zorv::IElement* element)
{
    const auto found = m_index.find(element);
    if (found != m_index.end() && !m_entries[found->second].IsGone())
    {
        return false;
    }
    // A gone element's address may serve a new element: that one is filed anew, at the end.
    Entry entry;
    entry.pElement = element;
    entry.wpElement = zorv::WeakPtr<const zorv::IElement>(element);
    m_index[element] = m_entries.size();
    m_entries.push_back(std::move(entry));
    m_version = NextCandidateListVersion();
    return true;
}

bool TemporaryDimensionCandidateList::Contains(const zorv::IElement* element) const
{
    const auto found = m_index.find(element);
    return found != m_index.end() && !m_entries[found->second].IsGone();
}

std::vector<const zorv::IElement*> TemporaryDimensionCandidateList::GetElements() const
{
    std::vector<const zorv::IElement*> elements;
    elements.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
    {
        if (!entry.IsGone())
        {
            elements.push_back(entry.pElement);
        }
    }
    return elements;
}

std::size_t TemporaryDimensionCandidateList::Size() const
{
    std::size_t count = 0;
    for (const Entry& entry : m_entries)
    {
        if (!entry.IsGone())
        {
            ++count;
        }
    }
    return count;
}

bool CollectReferenceCategories(TemporaryDimensionDriveObjectBase* pDriveObject,
                                ReferenceCategoriesByName& categoriesByName)
{
    categoriesByName.clear();
    if (!pDriveObject || !pDriveObject->m_opStrategyGroup)
    {
        return false;
    }
    ITemporaryDimensionReferenceStrategyManager* pStrategyManager =
        ITemporaryDimensionReferenceStrategyManager::Get();
    if (!pStrategyManager)
    {
        return false;
    }
    const zorv::UniIdentity driveCategory = pDriveObject->GetCategoryUid();
    for (const std::vector<std::wstring>& level : pDriveObject->m_opStrategyGroup->GetStrategies())
    {
        for (const std::wstring& name : level)
        {
            categoriesByName.push_back({name, pStrategyManager->GetReferenceCategories(name, driveCategory)});
        }
    }
    return true;
}

const zorv::IElement* ClassifyCandidate(zorv::IDocument* pDoc, const zorv::IElement* pElement,
                                        TemporaryDimensionDriveObjectBase* pDriveObject,
                                        const ReferenceCategoriesByName* pCategoriesByName,
                                        std::vector<const std::wstring*>& names,
                                        ReferenceCategoriesByName& askedNow)
{
    names.clear();
    if (!pElement)
    {
        QUIL_WARN(L"pElement为空");
        return nullptr;
    }
    if (!pDriveObject)
    {
        QUIL_WARN(L"pDriveObject为空");
        return nullptr;
    }
    if (const zorv::IGroup* pGroup = zorv::Query<zorv::IGroup>(pElement))
    {
        const auto& memberIds = pGroup->GetElementIds();
        if (!pDoc)
        {
            QUIL_WARN(L"pDoc为空");
            return nullptr;
        }
        pElement = memberIds.empty() ? nullptr : pDoc->GetElement(*memberIds.begin());
        if (!pElement)
        {
            QUIL_WARN(L"pElement为空");
            return nullptr;
        }
    }
    const zorv::IElementBasicInformation* pBasicInfo = pElement->GetBasicInformation();
    if (!pBasicInfo)
    {
        QUIL_WARN(L"pBasicInfo为空");
        return nullptr;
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
        return nullptr;
    }
    if (!pCategoriesByName)
    {
        if (!CollectReferenceCategories(pDriveObject, askedNow))
        {
            return nullptr;
        }
        pCategoriesByName = &askedNow;
    }
    for (const NameCategories& entry : *pCategoriesByName)
    {
        if (std::find(entry.categories.begin(), entry.categories.end(), category) != entry.categories.end())
        {
            names.push_back(&entry.name);
        }
    }
    return pElement;
}

void AddCandidate(zorv::IDocument* pDoc, const zorv::IElement* pElement,
                  TemporaryDimensionDriveObjectBase* pDriveObject, TemporaryDimensionCandidateMap& candidates,
                  const ReferenceCategoriesByName* pCategoriesByName)
{
    std::vector<const std::wstring*> names;
    ReferenceCategoriesByName askedNow;
    const zorv::IElement* pFiled =
        ClassifyCandidate(pDoc, pElement, pDriveObject, pCategoriesByName, names, askedNow);
    for (const std::wstring* pName : names)
    {
        candidates[*pName].Add(pFiled);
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
    m_spKept.reset();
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
    m_opPickFilter->ClearAllowedElements();
    // What the filter remembered is kept no longer than this pick.
    struct ForgetAllowed
    {
        TemporaryDimensionReferencePickFilter* pFilter;
        ~ForgetAllowed() { pFilter->ClearAllowedElements(); }
    } forgetAllowed{m_opPickFilter.get()};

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
    // With the module's own dispatcher the categories per name are asked once for the whole pick.
    ReferenceCategoriesByName categoriesByName;
    const bool categoriesAsked =
        StrategyManagerHoldsOwnPartsOnly() && CollectReferenceCategories(m_pDriveObject, categoriesByName);
    for (const zorv::OwnerPtr<zorv::IGraphicsNodeReference>& opNodeReference :
         pFirstPick->GetGraphicsNodeReferences())
    {
        if (!opNodeReference)
        {
            QUIL_WARN(L"graphicNode为空");
            continue;
        }
        // The filter has looked each hit up already when it answers for the same document.
        const zorv::IElement* pHit = m_opPickFilter->m_pDoc == pDbDoc
                                         ? m_opPickFilter->FindAllowedElement(opNodeReference->GetElementId())
                                         : nullptr;
        AddCandidate(pDbDoc, pHit ? pHit : pDbDoc->GetElement(opNodeReference->GetElementId()),
                     m_pDriveObject, m_candidates, categoriesAsked ? &categoriesByName : nullptr);
    }
}

} // namespace quil
