/*
 * Decides which elements a pick may hit as references for a drive object, and remembers the
 * accepted ones for lookup afterwards. The constructor gathers the permitted categories and the
 * host; AllowElement then judges each candidate and FindAllowedElement or FindAllowedAnswer
 * returns the accepted ones. BeginKeptPick and EndKeptPick can bracket a pick so that its answers
 * are reused by the next one while document, host and categories are unchanged. Reuse works as a
 * merge of two lists in ascending id order, so candidates arriving in that order benefit most.
 * Lookups that need kept answers belong before EndKeptPick, which empties the list they point
 * into.
 */
#include "references/QuilTemporaryDimensionReferenceSelector.h"
#include "references/QuilTemporaryDimensionReferenceSelectorInternal.h"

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

// A join is tested first and settles the matter; only without one are the host's cuts examined.
// The warned flag is set when the document or host is missing, which tells the caller not to keep
// the answer. A host without cut data is an ordinary false.
bool HasJoinOrCutRelationship(zorv::IDocument* pDoc, const zorv::ElementId& hostId,
                              const zorv::ElementId& candidateId, bool& warned)
{
    if (!pDoc)
    {
        QUIL_WARN(L"pDoc为空");
        warned = true;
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
        warned = true;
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
            // An id that does not resolve to an element cut is passed over and does not count as
            // the deciding one.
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
    // Only the success of the call matters; the wall details it fills in are discarded.
    brask::VONDRAWallInfo wallInfo;
    return brask::IVONDRAWall::GetWallInfo(pDoc, pElement->GetElementId(), wallInfo);
}

} // namespace

namespace quil
{

// Without a drive object the host id stays at -1 and the category list stays empty. The list also
// stays empty without a strategy group or manager, and then only linked walls can pass.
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
    // The levels are flattened here: a category counts as permitted whether it comes from the
    // first or the second level.
    for (const std::vector<std::wstring>& level : driveObject->m_opStrategyGroup->GetStrategies())
    {
        for (const std::wstring& name : level)
        {
            for (const zorv::UniIdentity& category :
                 pStrategyManager->GetReferenceCategories(name, driveCategory))
            {
                // Duplicates are dropped but first-seen order is kept. The order matters, because
                // BeginKeptPick compares the whole vector with the one of the last pick.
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
    const int64_t key = id.AsInt64();
    const KeptPickAnswer* pPrevious = nullptr;
    if (m_pKept)
    {
        // The cursor only moves forward. With previous ids 10, 20, 30, a request for 20 moves it
        // to 20; a later request for 10 finds nothing and is judged afresh, which costs time but
        // gives a valid answer.
        while (m_previousCursor < m_previous.size() && m_previous[m_previousCursor].id < key)
        {
            ++m_previousCursor;
        }
        if (m_previousCursor < m_previous.size() && m_previous[m_previousCursor].id == key)
        {
            pPrevious = &m_previous[m_previousCursor];
        }
    }
    const zorv::IElement* pElement = nullptr;
    bool allowed = false;
    if (pPrevious)
    {
        pElement = pPrevious->pElement;
        allowed = pPrevious->allowed;
    }
    else
    {
        pElement = m_pDoc->GetElement(id);
        if (!pElement)
        {
            return false;
        }
        bool warned = false;
        allowed = IsAllowed(id, pElement, warned);
        // Answers that raised a warning are not kept, so the warning appears again on the next
        // pick; temporary elements are judged anew each time too. The id must exceed the last
        // stored one, which keeps m_answers strictly ascending for the next merge.
        if (m_pKept && !warned && !IsTemporaryElement(pElement) &&
            (m_answers.empty() || m_answers.back().id < key))
        {
            KeptPickAnswer answer;
            answer.id = key;
            answer.pElement = pElement;
            answer.allowed = allowed;
            m_answers.push_back(answer);
            pPrevious = &m_answers.back();
        }
    }
    std::ptrdiff_t answerIndex = -1;
    if (m_pKept && (m_answers.empty() || m_answers.back().id <= key))
    {
        // Carries a reused answer over into the new list. A freshly judged one was already
        // appended above, so its id equals the last one and it is not added twice.
        if (m_answers.empty() || m_answers.back().id < key)
        {
            if (pPrevious)
            {
                m_answers.push_back(*pPrevious);
            }
        }
        if (!m_answers.empty() && m_answers.back().id == key)
        {
            // An index is stored instead of a pointer, because m_answers may reallocate as it
            // grows. It stays -1 for answers that were not kept.
            answerIndex = static_cast<std::ptrdiff_t>(m_answers.size()) - 1;
        }
    }
    if (!allowed)
    {
        return false;
    }
    // Equal ids count as unsorted too, so an element offered twice triggers the sort before the
    // next lookup.
    if (!m_allowedElements.empty() && m_allowedElements.back().id >= key)
    {
        m_allowedSorted = false;
    }
    m_allowedElements.push_back(Allowed{key, pElement, answerIndex});
    return true;
}

const zorv::IElement* TemporaryDimensionReferencePickFilter::FindAllowedElement(const zorv::ElementId& id)
{
    const zorv::IElement* pElement = nullptr;
    FindAllowedAnswer(id, pElement);
    return pElement;
}

// The hits come in ascending id order, so the search goes on from where the last one stopped.
KeptPickAnswer* TemporaryDimensionReferencePickFilter::FindAllowedAnswer(const zorv::ElementId& id,
                                                                         const zorv::IElement*& pElement)
{
    pElement = nullptr;
    if (!m_allowedSorted)
    {
        // The stable sort leaves entries with equal ids in the order they were accepted, so the
        // lookup finds the earliest. Each entry carries its answer index, which moving it does not
        // affect.
        std::stable_sort(m_allowedElements.begin(), m_allowedElements.end(),
                         [](const Allowed& a, const Allowed& b) { return a.id < b.id; });
        m_allowedSorted = true;
        m_findCursor = 0;
    }
    const int64_t key = id.AsInt64();
    // Restarts when the cursor has passed the wanted id or the end. With ids 10, 20, 30, finding
    // 20 and then 30 moves straight on, while asking for 10 afterwards begins again at 0.
    if (m_findCursor >= m_allowedElements.size() || m_allowedElements[m_findCursor].id > key)
    {
        m_findCursor = 0;
    }
    while (m_findCursor < m_allowedElements.size() && m_allowedElements[m_findCursor].id < key)
    {
        ++m_findCursor;
    }
    if (m_findCursor >= m_allowedElements.size() || m_allowedElements[m_findCursor].id != key)
    {
        return nullptr;
    }
    const Allowed& allowed = m_allowedElements[m_findCursor];
    pElement = allowed.pElement;
    // The pointer leads into m_answers, so it is valid only until that vector grows or the kept
    // pick ends. Changes made through it are handed on by EndKeptPick. Null can also mean that the
    // element is allowed but has no kept answer; pElement tells the two apart.
    return allowed.answer >= 0 ? &m_answers[static_cast<std::size_t>(allowed.answer)] : nullptr;
}

void TemporaryDimensionReferencePickFilter::ClearAllowedElements()
{
    m_allowedElements.clear();
    m_allowedSorted = true;
    m_findCursor = 0;
    m_hostLooked = false;
    m_pHost = nullptr;
}

// Starts a pick that reuses earlier answers. With a null store or no document the filter works
// without keeping anything. Accepted elements from before are not removed here, and their answer
// indexes refer to the list being emptied, so ClearAllowedElements should be called between picks.
void TemporaryDimensionReferencePickFilter::BeginKeptPick(KeptPickAnswers* pKept)
{
    m_pKept = nullptr;
    m_previous.clear();
    m_previousCursor = 0;
    m_answers.clear();
    m_hostLooked = false;
    m_pHost = nullptr;
    if (!pKept || !m_pDoc)
    {
        return;
    }
    m_pKept = pKept;
    m_pickRuntimeId = m_pDoc->GetRuntimeId();
    m_pickModificationCount = m_pDoc->GetModificationCount();
    // Kept answers hold raw element pointers and verdicts that depend on host and categories, so a
    // difference in any of these values discards them all.
    if (pKept->documentRuntimeId == m_pickRuntimeId && pKept->modificationCount == m_pickModificationCount &&
        pKept->hostId == m_hostId.AsInt64() && pKept->referenceCategories == m_referenceCategories)
    {
        m_previous.swap(pKept->answers);
    }
    // Removes outdated answers when the comparison failed. Until EndKeptPick fills it again the
    // store is empty, so an unfinished pick leaves nothing to reuse.
    pKept->answers.clear();
    // A pick of the same view answers for about as many elements as the last one.
    m_answers.reserve(m_previous.size());
    m_allowedElements.reserve(m_previous.size());
}

void TemporaryDimensionReferencePickFilter::EndKeptPick()
{
    if (!m_pKept)
    {
        return;
    }
    // The values noted at the start are stored, not the current ones, so a document modified
    // during the pick will not match next time.
    m_pKept->documentRuntimeId = m_pickRuntimeId;
    m_pKept->modificationCount = m_pickModificationCount;
    m_pKept->hostId = m_hostId.AsInt64();
    m_pKept->referenceCategories = m_referenceCategories;
    // Only answers touched in this pick survive: if 10, 20, 30 were kept and only 10 and 30 were
    // asked for, 20 is dropped.
    m_pKept->answers.swap(m_answers);
    m_pKept = nullptr;
    m_previous.clear();
    m_answers.clear();
}

// Within a kept pick the document does not change, so the host is looked up once.
const zorv::IElement* TemporaryDimensionReferencePickFilter::GetHost()
{
    if (!m_pKept)
    {
        return m_pDoc->GetElement(m_hostId);
    }
    // A separate flag records the lookup, so a host that was not found is not searched for again
    // either.
    if (!m_hostLooked)
    {
        m_pHost = m_pDoc->GetElement(m_hostId);
        m_hostLooked = true;
    }
    return m_pHost;
}

bool TemporaryDimensionReferencePickFilter::IsAllowed(const zorv::ElementId& id,
                                                      const zorv::IElement* pElement, bool& warned)
{
    // Linked walls are accepted before the category and host rules, so none of the tests below
    // apply to them.
    if (IsLinkedWall(m_pDoc, pElement))
    {
        return true;
    }
    const zorv::IElementBasicInformation* pBasicInfo = pElement->GetBasicInformation();
    if (!pBasicInfo)
    {
        QUIL_WARN(L"pBasicInfo为空");
        warned = true;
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
    // A negative host id means that the drive object has no host, and the host rules are skipped.
    if (m_hostId.AsInt64() >= 0)
    {
        const zorv::ElementId ownHostId = pElement->GetHostElementId();
        // With host 500, an element hosted by 700 is refused, while one hosted by 500 or by
        // nothing goes on.
        if (ownHostId.AsInt64() >= 0 && ownHostId != m_hostId)
        {
            return false;
        }
        if (id != m_hostId)
        {
            const zorv::IElement* pHost = GetHost();
            if (!pHost)
            {
                QUIL_WARN(L"pHost为空");
                warned = true;
                return false;
            }
            const zorv::IElementBasicInformation* pHostBasicInfo = pHost->GetBasicInformation();
            if (!pHostBasicInfo)
            {
                QUIL_WARN(L"pHostBasicInfo为空");
                warned = true;
                return false;
            }
            // Another element of the host's category must be joined to the host or linked to it by
            // a cut, and this result is final. The host itself skips the test through the id
            // comparison above.
            if (pHostBasicInfo->GetCategoryUid() == category)
            {
                return HasJoinOrCutRelationship(m_pDoc, m_hostId, id, warned);
            }
        }
    }
    // For grids and reference planes the category alone is not enough; the element must also
    // provide the matching interface.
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
    // Filtering happens per element only, so no node of an accepted element is refused.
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
