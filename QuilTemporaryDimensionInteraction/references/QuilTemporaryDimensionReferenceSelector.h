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
    bool Contains(const zorv::IElement* element) const;
    // The listed elements in filing order (null entries included, gone elements left out).
    std::vector<const zorv::IElement*> GetElements() const;
    // Every entry in filing order, gone ones included.
    const std::vector<Entry>& GetEntries() const { return m_entries; }
    bool IsEmpty() const { return Size() == 0; }
    std::size_t Size() const;
    // Unique per process for each content a list ever had: a new value on every change and on every copy.
    uint64_t GetVersion() const { return m_version; }

private:
    std::vector<Entry> m_entries;
    std::unordered_map<const zorv::IElement*, std::size_t> m_index;
    uint64_t m_version;
};

using TemporaryDimensionCandidateMap = std::map<std::wstring, TemporaryDimensionCandidateList>;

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
    void ClearAllowedElements();

    zorv::ElementId m_hostId;
    zorv::IDocument* m_pDoc;
    std::vector<zorv::UniIdentity> m_referenceCategories;

private:
    bool IsAllowed(const zorv::ElementId& id, const zorv::IElement* pElement);

    // The elements allowed since the last clearing, by id, so that the pick's hits need no second look-up.
    std::vector<std::pair<int64_t, const zorv::IElement*>> m_allowedElements;
    bool m_allowedSorted = true;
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
