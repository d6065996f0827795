/*
 * Finds the elements visible in a view that can serve as references for a drive object, and files
 * them per strategy name in candidate lists. A rectangle pick over the whole viewport yields the
 * hits, and a hit goes into the list of each name whose reference categories contain its category.
 * The lists keep the order of filing and use an open-addressing hash index to reject duplicates.
 * Answers shared with the pick filter let a later pick with the same names and categories file a
 * hit without classifying it again, so the filter, the kept answers and the candidate map must
 * stay in step during one pick.
 */
#include "references/QuilTemporaryDimensionReferenceSelector.h"

#include "ITemporaryDimensionReferenceStrategyManager.h"
#include "QuilTemporaryDimensionInteractionDebug.h"
#include "driveobjects/QuilTemporaryDimensionDriveObjectBase.h"
#include "references/QuilTemporaryDimensionReferenceSelectorInternal.h"

#include "brask/Brask.h"
#include "quil/Models.h"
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

// Order matters as well as content, because kept filings refer to names by their position in this
// sequence.
bool SameCategoriesByName(const ReferenceCategoriesByName& a, const ReferenceCategoriesByName& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](const NameCategories& x, const NameCategories& y)
                                              { return x.name == y.name && x.categories == y.categories; });
}

// The first number handed out is 1. The counter is shared by all lists, and being atomic it gives
// distinct numbers to lists changed on different threads.
uint64_t NextCandidateListVersion()
{
    static std::atomic<uint64_t> s_lastVersion{0};
    return ++s_lastVersion;
}

} // namespace

TemporaryDimensionCandidateList::TemporaryDimensionCandidateList() : m_version(NextCandidateListVersion()) {}

// A copy draws a version of its own, so it can't be mistaken for its source once the two diverge.
// Entries and slots must be copied together, since the slots hold positions in m_entries.
TemporaryDimensionCandidateList::TemporaryDimensionCandidateList(const TemporaryDimensionCandidateList& other)
    : m_entries(other.m_entries), m_slots(other.m_slots), m_slotsUsed(other.m_slotsUsed),
      m_nullPlace(other.m_nullPlace), m_version(NextCandidateListVersion())
{
}

TemporaryDimensionCandidateList&
TemporaryDimensionCandidateList::operator=(const TemporaryDimensionCandidateList& other)
{
    // Self-assignment changes no content, so the version stays as it is.
    if (this != &other)
    {
        m_entries = other.m_entries;
        m_slots = other.m_slots;
        m_slotsUsed = other.m_slotsUsed;
        m_nullPlace = other.m_nullPlace;
        m_version = NextCandidateListVersion();
        m_versionStale = false;
    }
    return *this;
}

// The new number is drawn on reading rather than on adding: a thousand calls of Add between two
// reads use up one version. The call therefore writes to the list although it is const.
uint64_t TemporaryDimensionCandidateList::GetVersion() const
{
    if (m_versionStale)
    {
        m_version = NextCandidateListVersion();
        m_versionStale = false;
    }
    return m_version;
}

TemporaryDimensionCandidateList::~TemporaryDimensionCandidateList() = default;

namespace
{

// Dense ids fall on consecutive slots; the shifts spread ids that differ only in their high bits.
std::size_t SlotOf(int64_t id, std::size_t mask)
{
    // The unsigned type makes the right shifts below fill with zeros, also for negative ids.
    uint64_t bits = static_cast<uint64_t>(id);
    bits ^= bits >> 15;
    bits ^= bits >> 31;
    // The mask must be a power of two minus one. With 16 slots the mask is 15, so id 20 lands on
    // slot 4 and id 21 on slot 5.
    return static_cast<std::size_t>(bits) & mask;
}

int64_t IdOf(const zorv::IElement* element)
{
    return element ? element->GetElementId().AsInt64() : 0;
}

} // namespace

// Returns the stored place, which is the entry's index plus one, or nullptr if the element was
// never filed. The entry found may be gone, so callers test IsGone themselves. The pointer refers
// into m_slots and doesn't survive a Rehash.
const std::size_t* TemporaryDimensionCandidateList::FindPlace(const zorv::IElement* element, int64_t id) const
{
    // Null has a place of its own outside the table, so its id is never looked at.
    if (!element)
    {
        return m_nullPlace != 0 ? &m_nullPlace : nullptr;
    }
    if (m_slots.empty())
    {
        return nullptr;
    }
    const std::size_t mask = m_slots.size() - 1;
    // The loop has no bound of its own. It ends because SetPlace and Reserve leave at least half
    // of the slots empty, so a probe that finds no match meets an empty one.
    for (std::size_t i = SlotOf(id, mask);; i = (i + 1) & mask)
    {
        const IndexSlot& slot = m_slots[i];
        if (slot.place == 0)
        {
            return nullptr;
        }
        // Both address and id must match. A new element at a reused address but with another id
        // thus isn't taken for the old one and gets its own slot.
        if (slot.pElement == element && slot.id == id)
        {
            return &slot.place;
        }
    }
}

std::size_t* TemporaryDimensionCandidateList::FindPlace(const zorv::IElement* element, int64_t id)
{
    return const_cast<std::size_t*>(
        static_cast<const TemporaryDimensionCandidateList*>(this)->FindPlace(element, id));
}

// Points the element's slot at a position in m_entries, reusing the slot if the same address and
// id are already indexed. Storing place + 1 leaves 0 free to mark an empty slot.
void TemporaryDimensionCandidateList::SetPlace(const zorv::IElement* element, int64_t id, std::size_t place)
{
    if (!element)
    {
        m_nullPlace = place + 1;
        return;
    }
    if (std::size_t* pPlace = FindPlace(element, id))
    {
        *pPlace = place + 1;
        return;
    }
    // Keeps the table at most half full. With 16 slots the eighth element still fits (2 * 8 = 16),
    // while the ninth gives 18 and doubles the table to 32. An empty table starts at 16.
    if (2 * (m_slotsUsed + 1) > m_slots.size())
    {
        Rehash(std::max<std::size_t>(16, 2 * m_slots.size()));
    }
    // The mask has to be taken after the possible Rehash, which changes the table size.
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = SlotOf(id, mask);
    // FindPlace has just ruled out a match, so the first empty slot on the probe path is the right
    // one.
    while (m_slots[i].place != 0)
    {
        i = (i + 1) & mask;
    }
    m_slots[i].pElement = element;
    m_slots[i].id = id;
    m_slots[i].place = place + 1;
    ++m_slotsUsed;
}

bool TemporaryDimensionCandidateList::Add(const zorv::IElement* element)
{
    return Add(element, zorv::WeakPtr<const zorv::IElement>(element), zorv::ElementId(IdOf(element)));
}

// Returns true if a new entry was appended, false if a living one was already there. The element
// itself isn't dereferenced here, so a caller that kept the weak pointer and id can file it
// without asking the element for them.
bool TemporaryDimensionCandidateList::Add(const zorv::IElement* element,
                                          const zorv::WeakPtr<const zorv::IElement>& wpElement,
                                          const zorv::ElementId& id)
{
    const std::size_t* pPlace = FindPlace(element, id.AsInt64());
    // Places are stored one too high, hence the - 1. If the entry found is gone, the code goes on:
    // the slot is pointed at the new entry and the old one stays in m_entries, where the readers
    // skip it.
    if (pPlace && !m_entries[*pPlace - 1].IsGone())
    {
        return false;
    }
    // A gone element's address may serve a new element: that one is filed anew, at the end.
    Entry entry;
    entry.pElement = element;
    entry.wpElement = wpElement;
    // Must come before push_back, while the size is still the index the new entry will get.
    SetPlace(element, id.AsInt64(), m_entries.size());
    m_entries.push_back(std::move(entry));
    m_versionStale = true;
    return true;
}

// Makes room for count elements without a further Rehash. For 20 elements the slots go 16, 32, 64,
// the first power of two that is at least 40.
void TemporaryDimensionCandidateList::Reserve(std::size_t count)
{
    m_entries.reserve(count);
    std::size_t slots = 16;
    while (slots < 2 * count)
    {
        slots *= 2;
    }
    // A table that is already large enough is left alone, so reserving never shrinks it.
    if (slots > m_slots.size())
    {
        Rehash(slots);
    }
}

// The slot count must be a power of two and larger than the number of slots used, or the mask and
// the probing fail. Gone entries move over too, so m_slotsUsed stays correct unchanged.
void TemporaryDimensionCandidateList::Rehash(std::size_t slots)
{
    std::vector<IndexSlot> old;
    old.swap(m_slots);
    m_slots.assign(slots, IndexSlot());
    const std::size_t mask = m_slots.size() - 1;
    for (const IndexSlot& slot : old)
    {
        if (slot.place != 0)
        {
            // The position depends on the mask and must be worked out anew. The stored id is used
            // because the element may no longer exist. The keys are distinct already, so finding
            // an empty slot is enough.
            std::size_t i = SlotOf(slot.id, mask);
            while (m_slots[i].place != 0)
            {
                i = (i + 1) & mask;
            }
            m_slots[i] = slot;
        }
    }
}

// A non-null element is asked for its id here, so it must still be alive.
bool TemporaryDimensionCandidateList::Contains(const zorv::IElement* element) const
{
    const std::size_t* pPlace = FindPlace(element, IdOf(element));
    return pPlace && !m_entries[*pPlace - 1].IsGone();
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

// Counts the living entries by walking the list, so the cost grows with its length. The result can
// be smaller than m_entries.size() and can fall without any change to the list.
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

// Null and elements without basic information count as not temporary.
bool IsTemporaryElement(const zorv::IElement* pElement)
{
    const zorv::IElementBasicInformation* pBasicInfo = pElement ? pElement->GetBasicInformation() : nullptr;
    if (!pBasicInfo)
    {
        return false;
    }
    const zorv::UniIdentity& category = pBasicInfo->GetCategoryUid();
    return category == zorv::BuiltInCategoryUniIdentities::BICU_TEMPORARY_DIMENSION ||
           category == zorv::BuiltInCategoryUniIdentities::BICU_TEMPORARY_DIMENSION_GRIP_POINT;
}
// Flattens the strategy levels into one sequence, in order. An entry's position later serves as
// its bit number in nameBits. On failure the result is false and categoriesByName is empty.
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

// Returns the element to file, which for a group is its first member, and puts the matching names
// in names. A null result comes with no names; a non-null result may also have none. The names
// point into *pCategoriesByName or askedNow, so that container must outlive them and stay
// unchanged.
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
    // A collaboration object for which wall information is found is matched as a wall, whatever
    // its own category is.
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
    // Without categories from the caller they are collected for this one element. askedNow belongs
    // to the caller so that the returned name pointers stay valid after the return.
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
    // If nothing could be classified, names is empty and the null pFiled is not filed.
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

// The flag is set and the old lists are dropped before the pick, so a pick that gives up early
// leaves an updated selector with no candidates.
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
    // The filter is made once in the constructor and serves many picks, so the host is set again
    // for each.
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

    // Direction cross up gives the view's right-hand axis: (0,0,-1) and (0,1,0) give (1,0,0). It
    // is normalized because the product is shorter than one when the two aren't perpendicular unit
    // vectors.
    zorv::Vector3d xAxis = pCamera->GetDirection().Cross(pCamera->GetUpDirection());
    xAxis.Normalize();
    const zorv::Vector3d yAxis = pCamera->GetUpDirection();

    const zorv::Vector3d corner1 =
        zorv::UiViewUtility::ScreenPositionToWorldPosition(pCurrentView, 0, 0, 1.0);
    const zorv::Vector3d corner2 = zorv::UiViewUtility::ScreenPositionToWorldPosition(
        pCurrentView, pCurrentView->GetViewportWidth(), pCurrentView->GetViewportHeight(), 0.0);
    // The corners are opposite in the viewport and taken at different depth arguments, so their
    // mean lies between them in both respects. It serves as origin of the frame and as the point
    // the ray goes through.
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
    // Lengthens the ray at both ends, for example from 0..100 to -50000..50100. This has to happen
    // before the ray is moved into the context below.
    opRay->SetParameterRange(
        zorv::Intervald(opRay->GetStartParameter() - 50000.0, opRay->GetEndParameter() + 50000.0));

    opPickContext->SetRay(std::move(opRay));
    opPickContext->SetRectangle(corner2, corner1, frame);
    opPickContext->SetPickOption(true);
    opPickContext->SetPickFilter(m_opPickFilter.get());
    m_opPickFilter->ClearAllowedElements();
    // With the module's own dispatcher the categories per name are asked once for the whole pick, and the
    // filter's answers (and the filings) of the last pick of the same unchanged document serve again.
    ReferenceCategoriesByName categoriesByName;
    const bool ownParts = StrategyManagerHoldsOwnPartsOnly();
    const bool categoriesAsked = ownParts && CollectReferenceCategories(m_pDriveObject, categoriesByName);
    KeptPickAnswers* pKept = ownParts && m_opPickFilter->m_pDoc == pDbDoc ? &GetKeptPickAnswers() : nullptr;
    bool filingsKept = false;
    if (pKept)
    {
        // Filings can be reused only if the names and categories are the same in the same order,
        // as bit i of nameBits means entry i. The limit of 64 is the number of bits. The
        // comparison must come before pKept->categoriesByName is overwritten below.
        filingsKept = categoriesAsked && categoriesByName.size() <= 64 && pKept->hasCategoriesByName &&
                      SameCategoriesByName(pKept->categoriesByName, categoriesByName);
        m_opPickFilter->BeginKeptPick(pKept);
    }
    // What the filter remembered is kept no longer than this pick.
    struct ForgetAllowed
    {
        TemporaryDimensionReferencePickFilter* pFilter;
        ~ForgetAllowed()
        {
            pFilter->EndKeptPick();
            pFilter->ClearAllowedElements();
        }
    } forgetAllowed{m_opPickFilter.get()};
    // The lists are made as large as the last pick's of the same names.
    std::vector<std::size_t> previousSizes;
    if (pKept)
    {
        if (filingsKept)
        {
            // The sizes are taken out before the clear below. A pick that ends before any filing
            // leaves listSizes empty, and the next one then reserves nothing.
            previousSizes.swap(pKept->listSizes);
        }
        pKept->listSizes.clear();
        pKept->hasCategoriesByName = categoriesAsked && categoriesByName.size() <= 64;
        pKept->categoriesByName = categoriesByName;
    }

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
    // The lists of the names, made on their first filing.
    std::vector<TemporaryDimensionCandidateList*> lists(categoriesByName.size(), nullptr);
    // Making a list on first use keeps names without a hit out of m_candidates. The pointers are
    // held while further names are inserted, so the map must not move its values.
    const auto listOf = [&](std::size_t index)
    {
        if (!lists[index])
        {
            lists[index] = &m_candidates[categoriesByName[index].name];
            if (index < previousSizes.size())
            {
                lists[index]->Reserve(previousSizes[index]);
            }
        }
        return lists[index];
    };
    // Notes the list sizes for the next pick when the function ends. Being declared later, it is
    // destroyed before forgetAllowed, so it runs before EndKeptPick, and before lists, which it
    // refers to.
    struct NoteSizes
    {
        KeptPickAnswers* pKept;
        const std::vector<TemporaryDimensionCandidateList*>& lists;
        ~NoteSizes()
        {
            if (pKept)
            {
                pKept->listSizes.clear();
                for (const TemporaryDimensionCandidateList* pList : lists)
                {
                    pKept->listSizes.push_back(pList ? pList->GetEntries().size() : 0);
                }
            }
        }
    } noteSizes{pKept, lists};
    // Files a kept answer from its bits alone: nameBits 5, binary 101, goes under names 0 and 2,
    // and the loop stops once no bits are left.
    const auto fileUnder = [&](const KeptPickAnswer& answer)
    {
        uint64_t nameBits = answer.nameBits;
        for (std::size_t i = 0; nameBits != 0; ++i, nameBits >>= 1)
        {
            if ((nameBits & 1) != 0)
            {
                listOf(i)->Add(answer.pFiled, answer.wpFiled, answer.filedId);
            }
        }
    };
    std::vector<const std::wstring*> names;
    ReferenceCategoriesByName askedNow;
    const KeptPickAnswer* pLastFiled = nullptr;
    for (const zorv::OwnerPtr<zorv::IGraphicsNodeReference>& opNodeReference :
         pFirstPick->GetGraphicsNodeReferences())
    {
        if (!opNodeReference)
        {
            QUIL_WARN(L"graphicNode为空");
            continue;
        }
        // The filter has looked each hit up already when it answers for the same document.
        const zorv::IElement* pHit = nullptr;
        KeptPickAnswer* pAnswer =
            m_opPickFilter->m_pDoc == pDbDoc
                ? m_opPickFilter->FindAllowedAnswer(opNodeReference->GetElementId(), pHit)
                : nullptr;
        // With filingsKept false, bits from an earlier set of names are ignored and the hit is
        // classified again below, also for later nodes of the same element. Add then rejects the
        // repeats.
        if (pAnswer && pAnswer->filed && filingsKept)
        {
            // The element's other nodes follow its first: it is filed already.
            if (pAnswer != pLastFiled)
            {
                fileUnder(*pAnswer);
                pLastFiled = pAnswer;
            }
            continue;
        }
        const zorv::IElement* pElement = pHit ? pHit : pDbDoc->GetElement(opNodeReference->GetElementId());
        // Without shared categories AddCandidate collects them for each hit, and no filing is
        // noted in the answer.
        if (!categoriesAsked)
        {
            AddCandidate(pDbDoc, pElement, m_pDriveObject, m_candidates, nullptr);
            continue;
        }
        const zorv::IElement* pFiled =
            ClassifyCandidate(pDbDoc, pElement, m_pDriveObject, &categoriesByName, names, askedNow);
        // The names come in the order of categoriesByName.
        uint64_t nameBits = 0;
        std::size_t index = 0;
        for (const std::wstring* pName : names)
        {
            // Compares addresses, not text, which works because names points into
            // categoriesByName. Since both run in the same order, index never has to go back:
            // matches at entries 0 and 2 move it from 0 to 2 and give the bits 1 | 4 = 5.
            while (&categoriesByName[index].name != pName)
            {
                ++index;
            }
            // Shifting by 64 or more would be undefined. An entry beyond that gets no bit but is
            // still filed in its list.
            if (index < 64)
            {
                nameBits |= uint64_t{1} << index;
            }
            listOf(index)->Add(pFiled);
        }
        // A filing that warned (nothing filed) or of a temporary element is made anew each time.
        if (pAnswer)
        {
            // With more than 64 names the bits would be incomplete, so such an answer isn't marked
            // as filed. An element that matches no name is marked with nameBits 0, and a later
            // pick passes over it without classifying it.
            pAnswer->filed = pFiled && categoriesByName.size() <= 64 && !IsTemporaryElement(pFiled);
            pAnswer->pFiled = pFiled;
            pAnswer->wpFiled = zorv::WeakPtr<const zorv::IElement>(pFiled);
            pAnswer->filedId = pFiled ? pFiled->GetElementId() : zorv::ElementId();
            pAnswer->nameBits = nameBits;
        }
    }
}

} // namespace quil
