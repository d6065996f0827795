#pragma once

#include "TemporaryDimensionReferenceTypeNames.h"

#include "quil/TemporaryDimension.h"
#include "zorv/Identity.h"
#include "zorv/Math.h"
#include "zorv/Model.h"
#include "zorv/OwnerPtr.h"
#include "zorv/Pick.h"
#include "zorv/Ui.h"
#include "zorv/WeakPtr.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quil
{

class TemporaryDimensionDriveObjectBase;

// A search for the closest reference, as a creator hands it to the selector.
struct ReferenceSelectionRequest
{
    ReferenceSelectionRequest();
    ~ReferenceSelectionRequest();
    ReferenceSelectionRequest(const ReferenceSelectionRequest&) = delete;
    ReferenceSelectionRequest& operator=(const ReferenceSelectionRequest&) = delete;

    zorv::IModelView* pModelView = nullptr;
    zorv::UniIdentity driveCategory;
    zorv::Vector3d point;
    zorv::Vector3d direction;
    bool sameDirectionOnly = false;
    TemporaryDimensionStrategyLevels strategyLevels;
    zorv::OwnerPtr<ITemporaryDimensionReference> opResult;
    // Bit 0: the drive object is a selected drive object.
    int32_t flags = 0;
};

// The candidates filed under one reference-type name: in filing order, each element at most once. An element
// is held weakly: once destroyed (deleted elsewhere) it is no longer listed and may be filed again.
class TemporaryDimensionCandidateList
{
public:
    struct Entry
    {
        // Null only for an entry filed as null.
        const zorv::IElement* pElement = nullptr;
        zorv::WeakPtr<const zorv::IElement> wpElement;
        // The element itself, null when it is gone; null also for an entry filed as null.
        const zorv::IElement* GetLive() const { return wpElement.Get(); }
        bool IsGone() const { return pElement && !wpElement.Get(); }
    };

    TemporaryDimensionCandidateList();
    TemporaryDimensionCandidateList(const TemporaryDimensionCandidateList& other);
    TemporaryDimensionCandidateList& operator=(const TemporaryDimensionCandidateList& other);
    ~TemporaryDimensionCandidateList();

    // False (and nothing changes) when the element is filed already.
    bool Add(const zorv::IElement* element);
    // The same with the element's weak pointer and id known beforehand (so that filing need not read the
    // element).
    bool Add(const zorv::IElement* element, const zorv::WeakPtr<const zorv::IElement>& wpElement,
             const zorv::ElementId& id);
    // The element is a live one (or null).
    bool Contains(const zorv::IElement* element) const;
    // The listed elements in filing order (null entries included, gone elements left out).
    std::vector<const zorv::IElement*> GetElements() const;
    // Every entry in filing order, gone ones included.
    const std::vector<Entry>& GetEntries() const { return m_entries; }
    // Room for this many entries without growing.
    void Reserve(std::size_t count);
    bool IsEmpty() const { return Size() == 0; }
    std::size_t Size() const;
    // Unique per process for each content a list ever had: a new value on every change and on every copy.
    uint64_t GetVersion() const;

private:
    // The place in m_entries of each element's last entry: an open-addressing table of elements (size a power
    // of two, at most half full), placed by their id, which comes in ascending order from a pick, so that
    // filing a pick walks the table rather than jumping about; the null element apart. A slot matches by
    // address and id, so that a new element made where a gone one lay is another key.
    struct IndexSlot
    {
        const zorv::IElement* pElement = nullptr;
        int64_t id = 0;
        // 0: empty; else the place plus one.
        std::size_t place = 0;
    };
    std::size_t* FindPlace(const zorv::IElement* element, int64_t id);
    const std::size_t* FindPlace(const zorv::IElement* element, int64_t id) const;
    void SetPlace(const zorv::IElement* element, int64_t id, std::size_t place);
    // Lays the table out again over this many slots (a power of two, more than twice those used).
    void Rehash(std::size_t slots);

    std::vector<Entry> m_entries;
    std::vector<IndexSlot> m_slots;
    std::size_t m_slotsUsed = 0;
    std::size_t m_nullPlace = 0;
    // Drawn on first read after a change, so that filing costs no draw per element.
    mutable uint64_t m_version;
    mutable bool m_versionStale = false;
};

using TemporaryDimensionCandidateMap = std::map<std::wstring, TemporaryDimensionCandidateList>;

// The reference categories of one name of the drive object's strategy group.
struct NameCategories
{
    std::wstring name;
    std::vector<zorv::UniIdentity> categories;
};
// Every name of the strategy group, level by level, in the group's order.
using ReferenceCategoriesByName = std::vector<NameCategories>;

// What the reference pick filter answered in a pick, by element id, kept for the next pick of the same
// document while it reports no change (IDocument::GetModificationCount) and the filter asks the same (host,
// categories). An answer whose working warned, or that concerns a temporary element (which comes and goes
// without a change of the count), is not kept. Allowed elements also keep how they were filed under the
// strategy group's names.
struct KeptPickAnswer
{
    int64_t id = 0;
    const zorv::IElement* pElement = nullptr;
    bool allowed = false;
    // Filing: the element filed (a group's first member) and the names, as bits over the names of
    // `KeptPickAnswers::categoriesByName`; valid when `filed`.
    bool filed = false;
    const zorv::IElement* pFiled = nullptr;
    zorv::WeakPtr<const zorv::IElement> wpFiled;
    zorv::ElementId filedId;
    uint64_t nameBits = 0;
};

struct KeptPickAnswers
{
    int documentRuntimeId = -1;
    uint64_t modificationCount = 0;
    int64_t hostId = -1;
    std::vector<zorv::UniIdentity> referenceCategories;
    // The names and their categories the filings were made with; no filing is kept without them.
    bool hasCategoriesByName = false;
    ReferenceCategoriesByName categoriesByName;
    // In ascending id order.
    std::vector<KeptPickAnswer> answers;
    // How many entries the last pick filed under each name of `categoriesByName`.
    std::vector<std::size_t> listSizes;
};

// Accepts the elements of the categories that the drive object's strategy group can use.
class TemporaryDimensionReferencePickFilter final : public zorv::IPickFilter
{
public:
    TemporaryDimensionReferencePickFilter(zorv::IDocument* document,
                                          TemporaryDimensionDriveObjectBase* driveObject);
    ~TemporaryDimensionReferencePickFilter() override;

    bool AllowElement(const zorv::ElementId& id) override;
    bool AllowGraphicsNode(const zorv::IGraphicsNodeReference& nodeReference) override;
    bool SetPickTargetOption(zorv::IPickTarget* target) override;

    // The element allowed under this id during the current pick, or null.
    const zorv::IElement* FindAllowedElement(const zorv::ElementId& id);
    // The same with what is kept of it (null when nothing is, or the element was not allowed).
    KeptPickAnswer* FindAllowedAnswer(const zorv::ElementId& id, const zorv::IElement*& pElement);
    void ClearAllowedElements();

    // Starts a pick that may answer from the kept answers of an earlier pick (when they still hold) and
    // records its own; EndKeptPick makes them the kept ones. Without BeginKeptPick nothing is kept or read.
    void BeginKeptPick(KeptPickAnswers* pKept);
    void EndKeptPick();

    zorv::ElementId m_hostId;
    zorv::IDocument* m_pDoc;
    std::vector<zorv::UniIdentity> m_referenceCategories;

private:
    bool IsAllowed(const zorv::ElementId& id, const zorv::IElement* pElement, bool& warned);
    const zorv::IElement* GetHost();

    // The elements allowed since the last clearing, by id, so that the pick's hits need no second look-up;
    // with the index of their answer in m_answers (or -1).
    struct Allowed
    {
        int64_t id;
        const zorv::IElement* pElement;
        std::ptrdiff_t answer;
    };
    std::vector<Allowed> m_allowedElements;
    bool m_allowedSorted = true;
    std::size_t m_findCursor = 0;

    // The host, looked up once per pick.
    bool m_hostLooked = false;
    const zorv::IElement* m_pHost = nullptr;

    // The kept answers of the pick in progress: those read (valid ones only) and those made.
    KeptPickAnswers* m_pKept = nullptr;
    std::vector<KeptPickAnswer> m_previous;
    std::size_t m_previousCursor = 0;
    std::vector<KeptPickAnswer> m_answers;
    int m_pickRuntimeId = -1;
    uint64_t m_pickModificationCount = 0;
};

// Collects the visible candidate elements of a view once, per reference-type name, and chooses the
// closest reference among them.
//
// While the strategy manager holds the module's own dispatcher and reporter factory, the references reported
// for a search are kept (per model view, direction, level of names and element added for a host) and serve
// the next searches with the same key, as long as the view's document reports no change
// (IDocument::GetModificationCount), the lists searched hold the same candidates in the same order, and the
// view's axes and work plane are unchanged. Candidates that warned while reported, that read the cursor (a
// linked wall's side faces) or that belong to another document keep their pool from being kept. A search over
// kept references visits only those near the best offset, in pool order, and so chooses what a scan over a
// freshly reported pool chooses. At most a few pools are kept, the most recently used.
class TemporaryDimensionReferenceSelector
{
public:
    TemporaryDimensionReferenceSelector(zorv::IDocument* document,
                                        TemporaryDimensionDriveObjectBase* driveObject);
    ~TemporaryDimensionReferenceSelector();
    TemporaryDimensionReferenceSelector(const TemporaryDimensionReferenceSelector&) = delete;
    TemporaryDimensionReferenceSelector& operator=(const TemporaryDimensionReferenceSelector&) = delete;

    void UpdateCandidates(zorv::IUiView* pCurrentView);
    void PickAllVisibleCandidateElements(zorv::IUiView* pCurrentView);
    // Fills request.opResult with the closest reference over the stored candidates, level by level.
    void Select(ReferenceSelectionRequest& request);
    // The same over one element: with the stored candidates beside it, or alone under every name.
    void SelectFromElement(ReferenceSelectionRequest& request, const zorv::IElement* element,
                           bool useStoredCandidates);

    bool m_bUpdated = false;
    TemporaryDimensionCandidateMap m_candidates;
    TemporaryDimensionDriveObjectBase* m_pDriveObject;
    zorv::OwnerPtr<TemporaryDimensionReferencePickFilter> m_opPickFilter;

    struct KeptSearches;

    // The kept answers of the pick filter, kept with the searches (made when there are none yet).
    KeptPickAnswers& GetKeptPickAnswers();

    // What the selector keeps for its searches, handed on to the next selector of the same host session
    // (the kept pools check on use whether they still hold).
    std::shared_ptr<void> ReleaseKeptSearches();
    void AdoptKeptSearches(std::shared_ptr<void> spKept);

private:
    friend class TemporaryDimensionReferenceSelectorTesting;

    void SelectImpl(ReferenceSelectionRequest& request, bool allowKept);
    void SelectFromElementImpl(ReferenceSelectionRequest& request, const zorv::IElement* element,
                               bool useStoredCandidates, bool allowKept);

    std::shared_ptr<KeptSearches> m_spKept;
};

} // namespace quil
