#pragma once

#include "TemporaryDimensionReferenceTypeNames.h"

#include "quil/TemporaryDimension.h"
#include "zorv/Identity.h"
#include "zorv/Math.h"
#include "zorv/Model.h"
#include "zorv/OwnerPtr.h"
#include "zorv/Pick.h"
#include "zorv/Ui.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>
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

// The candidates filed under one reference-type name: in filing order, each element at most once.
class TemporaryDimensionCandidateList
{
public:
    // False (and nothing changes) when the element is filed already.
    bool Add(const zorv::IElement* element);
    bool Contains(const zorv::IElement* element) const;
    const std::vector<const zorv::IElement*>& GetElements() const { return m_elements; }
    bool IsEmpty() const { return m_elements.empty(); }
    std::size_t Size() const { return m_elements.size(); }

private:
    std::vector<const zorv::IElement*> m_elements;
    std::unordered_set<const zorv::IElement*> m_index;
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

    zorv::ElementId m_hostId;
    zorv::IDocument* m_pDoc;
    std::vector<zorv::UniIdentity> m_referenceCategories;
};

// Collects the visible candidate elements of a view once, per reference-type name, and chooses the
// closest reference among them.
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
};

} // namespace quil
