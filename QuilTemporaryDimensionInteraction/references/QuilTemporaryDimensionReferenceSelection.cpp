/*
 * Finds the reference closest to a point along a direction, trying the request's levels of
 * strategy names in order and stopping at the first level that gives one. The plain way reports
 * every candidate again and scans the resulting pool. The kept way stores reported pools per view,
 * direction, level and added element, and searches them again while document, view and candidates
 * are unchanged. Both ways end in ScanEntries, so they must feed it references in the same order.
 * A chosen reference is moved out to the caller, so a kept pool has to refill that slot before its
 * next search.
 */
#include "references/QuilTemporaryDimensionReferenceSelector.h"

#include "IReferenceReportContext.h"
#include "ITemporaryDimensionReferenceStrategyManager.h"
#include "QuilTemporaryDimensionInteractionDebug.h"
#include "TemporaryDimensionReferenceTypeNames.h"
#include "references/QuilTemporaryDimensionReferenceReporter.h"
#include "references/QuilTemporaryDimensionReferenceSelectorInternal.h"
#include "references/QuilTemporaryDimensionReferenceSelectorTesting.h"
#include "references/QuilTemporaryDimensionReferenceStrategyManager.h"

#include "quil/TemporaryDimension.h"
#include "zorv/Geometry.h"
#include "zorv/Math.h"
#include "zorv/Model.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <utility>

using namespace quil;

namespace
{

using ReferencePool = std::vector<zorv::OwnerPtr<ITemporaryDimensionReference>>;
using zorv::Vector3d;

// One tolerance serves the offset, distance and frame comparisons here. GatherNearBest derives its
// stopping distance from it, so the two must stay the same value.
const double Eps = zorv::Constants::DOUBLE_EPS;

// Kept pools per selector: one per direction and level is the usual need of a drive object.
constexpr std::size_t MaxKeptPools = 6;

// The rounding of a plane offset taken as (origin . d) - (point . d) instead of (origin - point) . d stays
// below a few units of the last place of the terms summed; this bound is far above that.
constexpr double OffsetRoundingFactor = 1e-13;

// One reference as the scan reads it: its origin projected on the work plane, and its place in the pool.
struct ScanEntry
{
    // Entries leave out references without a frame, so an entry's position can differ from its
    // poolIndex. If slot 0 of the pool has no frame, entries[0] has poolIndex 1.
    Vector3d projectedOrigin;
    std::size_t poolIndex;
};

// At offset 0 a reference is skipped if it lies on the point itself, or wherever it lies when
// flags is not 0. With direction (1,0,0), a delta of (0,5,0) has offset 0 and length 5: it counts
// with flags 0 and is skipped with flags 1. With sameDirectionOnly, references behind the point
// are skipped as well.
bool IsPassedOver(const Vector3d& delta, double offset, bool sameDirectionOnly, int32_t flags)
{
    if (zorv::MathUtils::IsEqual(offset, 0.0, Eps) &&
        (zorv::MathUtils::IsEqual(delta.Length(), 0.0, Eps) || flags != 0))
    {
        return true;
    }
    return sameDirectionOnly && zorv::MathUtils::IsLessThan(offset, 0.0, Eps);
}

// The closest reference in pool order: the least offset along the direction; at offsets equal within the
// tolerance the nearer in the plane, else the earlier. The position in entries of the chosen one, or -1.
std::ptrdiff_t ScanEntries(const Vector3d& projectedPoint, const Vector3d& direction, bool sameDirectionOnly,
                           int32_t flags, const std::vector<ScanEntry>& entries)
{
    // Starting at infinity lets the first reference that is not skipped win by the smaller-offset
    // branch.
    double bestOffset = zorv::Constants::MATH_INFINITY;
    double bestDistance = zorv::Constants::MATH_INFINITY;
    std::ptrdiff_t chosen = -1;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        const Vector3d& projectedOrigin = entries[i].projectedOrigin;
        const Vector3d delta = projectedOrigin - projectedPoint;
        const double offset = delta.Dot(direction);
        if (IsPassedOver(delta, offset, sameDirectionOnly, flags))
        {
            continue;
        }
        // Both sides of the point compete by size: offsets 3 and -3 are a tie when both directions
        // are allowed.
        const double absOffset = std::fabs(offset);
        if (zorv::MathUtils::IsEqual(absOffset, bestOffset, Eps))
        {
            // The tie is settled by distance in the plane: at offsets 3 and -3 with distances 5
            // and 4, the second wins. With equal distances the earlier one stays, because the
            // comparison is strict.
            const double distance = zorv::Vector3dUtils::Distance(projectedOrigin, projectedPoint);
            if (zorv::MathUtils::IsLessThan(distance, bestDistance, Eps))
            {
                // The best offset can grow by up to the tolerance here, since a tied but nearer
                // reference replaces it. The result therefore depends on the order of the entries,
                // and callers must pass them in pool order.
                bestOffset = absOffset;
                bestDistance = distance;
                chosen = static_cast<std::ptrdiff_t>(i);
            }
        }
        else if (zorv::MathUtils::IsLessThan(absOffset, bestOffset, Eps))
        {
            bestOffset = absOffset;
            bestDistance = zorv::Vector3dUtils::Distance(projectedOrigin, projectedPoint);
            chosen = static_cast<std::ptrdiff_t>(i);
        }
    }
    return chosen;
}

// The work plane and the projected point of a search; false (with the warnings of the search) when the
// search ends before any reference is read.
bool PrepareSearch(zorv::IModelView* pModelView, const Vector3d& point, const Vector3d& direction,
                   zorv::OwnerPtr<zorv::IPlane>& opPlane, Vector3d& projectedPoint)
{
    // Also protects the callers, which use the plane only after a true result.
    if (!pModelView)
    {
        QUIL_WARN(L"pModelView为空");
        return false;
    }
    opPlane = pModelView->GetWorkPlane();
    if (!opPlane)
    {
        QUIL_WARN(L"opPlane为空");
        return false;
    }
    // A direction that leaves the work plane has no meaningful offsets in it. The search ends
    // quietly, unlike the other early exits.
    if (!zorv::Vector3dUtils::IsPerpendicular(opPlane->GetNormal(), direction, Eps))
    {
        return false;
    }
    zorv::Vector2d pointUv;
    if (!zorv::AlgorithmProject::Project(point, opPlane.get(), pointUv, projectedPoint))
    {
        QUIL_WARN(L"投影失败");
        return false;
    }
    return true;
}

// Moves the chosen reference out of the pool and leaves a null in its slot. This suits a pool that
// is built for one search and then dropped.
zorv::OwnerPtr<ITemporaryDimensionReference>
FindClosestReference(zorv::IModelView* pModelView, const Vector3d& point, const Vector3d& direction,
                     bool sameDirectionOnly, ReferencePool& pool, int32_t flags)
{
    // Tested before PrepareSearch so that an empty pool ends without warnings, even when the view
    // is null.
    if (pool.empty())
    {
        return zorv::OwnerPtr<ITemporaryDimensionReference>();
    }
    zorv::OwnerPtr<zorv::IPlane> opPlane;
    Vector3d projectedPoint;
    if (!PrepareSearch(pModelView, point, direction, opPlane, projectedPoint))
    {
        return zorv::OwnerPtr<ITemporaryDimensionReference>();
    }
    // A default-built frame stands for a reference without a frame, and such references are left
    // out of the scan.
    const zorv::Coordinate3d noFrame;
    std::vector<ScanEntry> entries;
    entries.reserve(pool.size());
    for (std::size_t i = 0; i < pool.size(); ++i)
    {
        const ITemporaryDimensionReference* pReference = pool[i].get();
        if (!pReference)
        {
            continue;
        }
        const zorv::Coordinate3d frame = pReference->GetCoordinate(pModelView);
        if (zorv::Coordinate3dUtils::IsEqual(frame, noFrame, Eps))
        {
            continue;
        }
        zorv::Vector2d originUv;
        Vector3d projectedOrigin;
        // One origin that cannot be projected ends the search without a result, even if other
        // references could be used. SearchPool keeps to the same rule.
        if (!zorv::AlgorithmProject::Project(frame.GetOrigin(), opPlane.get(), originUv, projectedOrigin))
        {
            QUIL_WARN(L"投影失败");
            return zorv::OwnerPtr<ITemporaryDimensionReference>();
        }
        entries.push_back({projectedOrigin, i});
    }
    const std::ptrdiff_t chosen = ScanEntries(projectedPoint, direction, sameDirectionOnly, flags, entries);
    if (chosen < 0)
    {
        return zorv::OwnerPtr<ITemporaryDimensionReference>();
    }
    // The scan returns a position in entries, so it has to go through poolIndex to reach the right
    // slot of the pool.
    return std::move(pool[entries[static_cast<std::size_t>(chosen)].poolIndex]);
}

// What a reporter is told of one candidate in one search.
IReferenceReportContext ReportContext(const zorv::IElement* pElement, const std::wstring& name,
                                      zorv::IModelView* pModelView, const Vector3d& point,
                                      const Vector3d& direction)
{
    // The point matters only to a report that picks wall faces. The module's other reports do not
    // read it, which is why a pool can serve searches from other points.
    IReferenceReportContext context;
    context.pElement = pElement;
    context.strategyName = name;
    context.pModelView = pModelView;
    context.position = point;
    context.direction = direction;
    return context;
}

// Every candidate of the level reported anew through the strategy manager, the pool scanned whole.
zorv::OwnerPtr<ITemporaryDimensionReference>
SelectClosestFromCandidates(zorv::IModelView* pModelView, const TemporaryDimensionCandidateMap& candidates,
                            const std::vector<std::wstring>& level, const Vector3d& point,
                            const Vector3d& direction, bool sameDirectionOnly, int32_t flags)
{
    // Filled by name in level order and, within a name, in list order. ReportPool follows the same
    // order, so that ties come out alike.
    ReferencePool pool;
    ITemporaryDimensionReferenceStrategyManager* pStrategyManager =
        ITemporaryDimensionReferenceStrategyManager::Get();
    for (const std::wstring& name : level)
    {
        const auto found = candidates.find(name);
        if (found == candidates.end())
        {
            continue;
        }
        for (const TemporaryDimensionCandidateList::Entry& entry : found->second.GetEntries())
        {
            // Deleted elsewhere since it was filed.
            if (entry.IsGone())
            {
                continue;
            }
            const zorv::IElement* pCandidate = entry.GetLive();
            if (!pCandidate)
            {
                QUIL_WARN(L"candidate为空");
                continue;
            }
            const zorv::IElementBasicInformation* pBasicInfo = pCandidate->GetBasicInformation();
            if (!pBasicInfo)
            {
                QUIL_WARN(L"pBasicInfo为空");
                continue;
            }
            // Without a manager no candidate gets a reporter, so the pool stays empty and the
            // search finds nothing.
            zorv::OwnerPtr<ITemporaryDimensionReferenceReporter> opReporter =
                pStrategyManager ? pStrategyManager->GetReferenceReporter(pBasicInfo->GetCategoryUid())
                                 : zorv::OwnerPtr<ITemporaryDimensionReferenceReporter>();
            if (!opReporter)
            {
                continue;
            }
            ReferencePool references;
            // The result is ignored on purpose of the scan: references appended before a report
            // failed still take part.
            opReporter->Report(ReportContext(pCandidate, name, pModelView, point, direction), references);
            for (zorv::OwnerPtr<ITemporaryDimensionReference>& opReference : references)
            {
                pool.push_back(std::move(opReference));
            }
        }
    }
    return FindClosestReference(pModelView, point, direction, sameDirectionOnly, pool, flags);
}

// ---------------------------------------------------------------------------------------------------------
// Kept pools

// What one search of a level reads: the stored lists of the level's names, and for a host search the element
// added beside them under some of the names.
struct PoolSource
{
    // Describes one search and does not outlive it: the level and the candidate map are pointers
    // to the caller's data. addedUnder runs parallel to the level, or stays empty when no element
    // is added.
    zorv::IModelView* pModelView = nullptr;
    Vector3d direction;
    const std::vector<std::wstring>* pLevel = nullptr;
    const TemporaryDimensionCandidateMap* pCandidates = nullptr;
    const zorv::IElement* pAdded = nullptr;
    std::vector<bool> addedUnder;
};

// Everything but the reference object survives handing it out, so refilling the slot needs no new
// projection.
struct KeptReference
{
    zorv::OwnerPtr<ITemporaryDimensionReference> opReference;
    Vector3d projectedOrigin;
    // projectedOrigin . direction
    double planeOffset = 0.0;
    // Together these lead back to where the reference came from: the index in KeptPool::candidates
    // and the place within that candidate's report. RefillHandedOut uses both.
    uint32_t candidate = 0;
    uint32_t reportIndex = 0;
    // While false, the projected origin and the plane offset mean nothing, and both the index and
    // the scans leave the reference out.
    bool hasFrame = false;
};

// A candidate is recorded even if it reported no references, so that HasSameCandidates can compare
// the full list. The element is a plain pointer and may be followed only after IsCurrent has
// accepted the pool.
struct KeptCandidate
{
    const zorv::IElement* pElement = nullptr;
    uint32_t nameIndex = 0;
    uint32_t referenceCount = 0;
};

// The references of one level as reported at one state of the document and view. The key finds the
// pool, the next fields tell whether it is still current, and the rest is what a search reads. The
// projection fields can be rebuilt without reporting again.
struct KeptPool
{
    // The key.
    const zorv::IModelView* pModelView = nullptr;
    // Compared exactly, so a direction that differs only by rounding gets a pool of its own.
    Vector3d direction;
    std::vector<std::wstring> level;
    const zorv::IElement* pAdded = nullptr;
    std::vector<bool> addedUnder;

    // What the references were reported from.
    int documentRuntimeId = -1;
    // A changed count makes the pool stale, whichever element was modified.
    uint64_t modificationCount = 0;
    // One version for each name of the level, in the same order.
    std::vector<uint64_t> listVersions;
    Vector3d up;
    Vector3d right;

    std::vector<KeptCandidate> candidates;
    std::vector<KeptReference> references;
    // References handed out, to be reported again before the next search.
    std::vector<uint32_t> handedOut;

    // The work plane the origins were projected on.
    bool projected = false;
    // The plane is stored by value, because the view returns a plane object on each request and
    // only its values can be compared.
    Vector3d planeOrigin;
    Vector3d planeU;
    Vector3d planeV;
    Vector3d planeNormal;
    bool projectionFails = false;
    // References with a frame, by plane offset; empty when some offset is not finite.
    bool indexed = false;
    // Indices into references, not copies, so sorting leaves pool order untouched.
    std::vector<uint32_t> byOffset;
    // The largest sum of |origin_k * direction_k| over the references.
    double originWeight = 0.0;
};

// A name without a list counts as version 0, so a list that appears later under another version is
// noticed.
uint64_t ListVersion(const TemporaryDimensionCandidateMap& candidates, const std::wstring& name)
{
    const auto found = candidates.find(name);
    return found == candidates.end() ? 0 : found->second.GetVersion();
}

// The point, sameDirectionOnly and flags are not part of the key because the stored references do
// not depend on them. Moving the point therefore reuses the pool.
bool HasKey(const KeptPool& pool, const PoolSource& source)
{
    return pool.pModelView == source.pModelView && pool.direction == source.direction &&
           pool.pAdded == source.pAdded && pool.addedUnder == source.addedUnder &&
           pool.level == *source.pLevel;
}

// Whether the lists searched now hold the pool's candidates, in the same order.
bool HasSameCandidates(const KeptPool& pool, const PoolSource& source)
{
    // Walks the present lists and the pool side by side with one cursor. The order must mirror
    // ReportPool: for each name the stored entries first, then the added element.
    std::size_t next = 0;
    auto matches = [&pool, &next](const zorv::IElement* pElement, std::size_t nameIndex)
    {
        // The same element under another name does not match, since the strategy name changes what
        // is reported.
        if (next >= pool.candidates.size() || pool.candidates[next].pElement != pElement ||
            pool.candidates[next].nameIndex != nameIndex)
        {
            return false;
        }
        ++next;
        return true;
    };
    for (std::size_t nameIndex = 0; nameIndex < pool.level.size(); ++nameIndex)
    {
        const auto found = source.pCandidates->find(pool.level[nameIndex]);
        const TemporaryDimensionCandidateList* pList =
            found == source.pCandidates->end() ? nullptr : &found->second;
        if (pList)
        {
            for (const TemporaryDimensionCandidateList::Entry& entry : pList->GetEntries())
            {
                // Entries that are gone are skipped as ReportPool skips them. Elements are
                // compared by address only and are not followed.
                if (!entry.IsGone() && !matches(entry.pElement, nameIndex))
                {
                    return false;
                }
            }
        }
        // The added element is expected only where the list lacks it. If X is added under A and B
        // and A's list already holds X, it is met once in A's list and once as the added element
        // of B.
        if (source.pAdded && source.addedUnder[nameIndex] && !(pList && pList->Contains(source.pAdded)) &&
            !matches(source.pAdded, nameIndex))
        {
            return false;
        }
    }
    // Candidates left over in the pool mean that the lists have become shorter, so the pool no
    // longer fits.
    return next == pool.candidates.size();
}

// Whether the pool still holds what reporting its candidates now would give. Lists filed anew (by a new
// collection, or by the next selector of the session) serve when they hold the same candidates.
bool IsCurrent(KeptPool& pool, const PoolSource& source)
{
    // The document is checked first, because an edit can move references while the candidate lists
    // stay as they were.
    const zorv::IDocument* pDoc = source.pModelView->GetDocument();
    if (!pDoc || pDoc->GetRuntimeId() != pool.documentRuntimeId ||
        pDoc->GetModificationCount() != pool.modificationCount)
    {
        return false;
    }
    // Reference points and frames are asked for with the view, so a turned view makes the stored
    // ones useless even in an unchanged document.
    if (source.pModelView->GetUpDirection() != pool.up ||
        source.pModelView->GetRightDirection() != pool.right)
    {
        return false;
    }
    bool sameVersions = true;
    for (std::size_t i = 0; i < pool.level.size(); ++i)
    {
        sameVersions =
            sameVersions && ListVersion(*source.pCandidates, pool.level[i]) == pool.listVersions[i];
    }
    if (sameVersions)
    {
        return true;
    }
    if (!HasSameCandidates(pool, source))
    {
        return false;
    }
    // Taking over the new versions lets the next search stop at the cheap version test instead of
    // comparing the candidates again.
    for (std::size_t i = 0; i < pool.level.size(); ++i)
    {
        pool.listVersions[i] = ListVersion(*source.pCandidates, pool.level[i]);
    }
    return true;
}

// Reports one candidate as the full scan does, with the frames computed on the way. False when the report
// warned.
bool ReportCandidate(TemporaryDimensionReferenceReporter& reporter, const zorv::IElement* pElement,
                     const std::wstring& name, zorv::IModelView* pModelView, const Vector3d& point,
                     const Vector3d& direction, ReferencePool& references, std::vector<ReportedFrame>* frames)
{
    // The report's own result is not used: it is also false for an axis that merely runs the wrong
    // way. Only a higher warning count makes this return false.
    const std::size_t warningsBefore = TemporaryDimensionReferenceReporter::GetWarningCount();
    reporter.ReportWithFrames(ReportContext(pElement, name, pModelView, point, direction), references,
                              frames);
    return TemporaryDimensionReferenceReporter::GetWarningCount() == warningsBefore;
}

// Sums the sizes of the terms of a dot product, which bounds its rounding error better than the
// product itself. For (3,-4,0) and (1,1,0) the product is -1 but the weight is 7.
double Weight(const Vector3d& point, const Vector3d& direction)
{
    return std::fabs(point.X * direction.X) + std::fabs(point.Y * direction.Y) +
           std::fabs(point.Z * direction.Z);
}

// Must run before the first ProjectReference on a plane. It assumes that the pool can be indexed,
// and ProjectReference can only take that back.
void BeginProjection(KeptPool& pool, const zorv::IPlane& plane)
{
    pool.projected = true;
    pool.planeOrigin = plane.GetOrigin();
    pool.planeU = plane.GetDirectionU();
    pool.planeV = plane.GetDirectionV();
    pool.planeNormal = plane.GetNormal();
    pool.projectionFails = false;
    pool.originWeight = 0.0;
    pool.indexed = true;
    pool.byOffset.clear();
}

// The reference's frame (the default frame: none) projected on the plane of BeginProjection.
void ProjectReference(KeptPool& pool, KeptReference& kept, const zorv::Coordinate3d& frame,
                      const zorv::IPlane& plane)
{
    static const zorv::Coordinate3d noFrame;
    kept.hasFrame = false;
    if (zorv::Coordinate3dUtils::IsEqual(frame, noFrame, Eps))
    {
        return;
    }
    kept.hasFrame = true;
    zorv::Vector2d originUv;
    // The failure is noted for the whole pool, so that each later search on this plane ends with
    // the warning, as a full scan would.
    if (!zorv::AlgorithmProject::Project(frame.GetOrigin(), &plane, originUv, kept.projectedOrigin))
    {
        pool.projectionFails = true;
        pool.indexed = false;
        return;
    }
    // Measured from the world origin rather than from the searched point, so it stays valid when
    // the point moves. An origin at (5,2,0) along (1,0,0) has offset 5, and a point at offset 3 is
    // then 2 away.
    kept.planeOffset = kept.projectedOrigin.Dot(pool.direction);
    const double weight = Weight(kept.projectedOrigin, pool.direction);
    // An offset that is not a number has no place in a sorted order and would break the binary
    // search, so the pool gives up its index and is scanned whole.
    if (!std::isfinite(kept.planeOffset) || !std::isfinite(weight))
    {
        pool.indexed = false;
    }
    // Feeds the rounding allowance of GatherNearBest, which has to hold for the largest origin in
    // the pool.
    pool.originWeight = std::max(pool.originWeight, weight);
}

// The references with a frame by plane offset, unless some offset is not finite.
void IndexPool(KeptPool& pool)
{
    pool.byOffset.clear();
    if (!pool.indexed)
    {
        return;
    }
    // Stores pool positions, skipping references without a frame, so the index can be shorter than
    // the pool.
    for (std::size_t i = 0; i < pool.references.size(); ++i)
    {
        if (pool.references[i].hasFrame)
        {
            pool.byOffset.push_back(static_cast<uint32_t>(i));
        }
    }
    // Equal offsets are ordered by pool position, which gives one definite order for any set of
    // references.
    std::sort(pool.byOffset.begin(), pool.byOffset.end(),
              [&pool](uint32_t a, uint32_t b)
              {
                  const double offsetA = pool.references[a].planeOffset;
                  const double offsetB = pool.references[b].planeOffset;
                  return offsetA < offsetB || (offsetA == offsetB && a < b);
              });
}

// Frames, projections onto the plane and the index by plane offset, all anew.
void ProjectPool(KeptPool& pool, const zorv::IPlane& plane)
{
    // Expects handed-out slots to have been refilled. An empty slot would get the default frame
    // and drop out of the search.
    BeginProjection(pool, plane);
    for (KeptReference& kept : pool.references)
    {
        ProjectReference(pool, kept,
                         kept.opReference ? kept.opReference->GetCoordinate(pool.pModelView)
                                          : zorv::Coordinate3d(),
                         plane);
    }
    IndexPool(pool);
}

// Reports the level's candidates in pool order with the full scan's warnings. keepable tells whether the
// pool may serve later searches: no candidate warned, none reads the cursor or module-wide state, all belong
// to the view's document.
std::unique_ptr<KeptPool> ReportPool(const PoolSource& source, const Vector3d& point, bool& keepable)
{
    // Builds the pool even when it cannot be kept, since the current search needs it in either
    // case.
    std::unique_ptr<KeptPool> upPool(new KeptPool());
    KeptPool& pool = *upPool;
    pool.pModelView = source.pModelView;
    pool.direction = source.direction;
    pool.level = *source.pLevel;
    pool.pAdded = source.pAdded;
    pool.addedUnder = source.addedUnder;
    const zorv::IDocument* pDoc = source.pModelView->GetDocument();
    // Without a document there is no modification count to test later, so the pool serves this one
    // search only.
    keepable = pDoc != nullptr;
    if (pDoc)
    {
        // Read before the candidates are reported, so a change made during reporting leaves the
        // stored count behind and the pool counts as stale.
        pool.documentRuntimeId = pDoc->GetRuntimeId();
        pool.modificationCount = pDoc->GetModificationCount();
    }
    pool.up = source.pModelView->GetUpDirection();
    pool.right = source.pModelView->GetRightDirection();

    // The origins are projected as they are reported, on the plane the search will most likely use.
    const zorv::OwnerPtr<zorv::IPlane> opPlane = source.pModelView->GetWorkPlane();
    // Without a work plane nothing is projected here. SearchPool then asks for the plane itself
    // and ends with its warning.
    if (opPlane)
    {
        BeginProjection(pool, *opPlane);
    }
    // Only a size to reserve: each stored entry is counted once, and one more is allowed for the
    // added element. The lists can still grow past it.
    std::size_t entryCount = 0;
    for (const std::wstring& name : pool.level)
    {
        const auto found = source.pCandidates->find(name);
        entryCount += found == source.pCandidates->end() ? 0 : found->second.GetEntries().size();
    }
    pool.candidates.reserve(entryCount + 1);
    pool.references.reserve(entryCount + 1);
    std::vector<ReportedFrame> frames;
    TemporaryDimensionReferenceReporter reporter;
    for (std::size_t nameIndex = 0; nameIndex < pool.level.size(); ++nameIndex)
    {
        const std::wstring& name = pool.level[nameIndex];
        // Pushed once per name whether or not it has a list, which keeps listVersions in step with
        // the level.
        pool.listVersions.push_back(ListVersion(*source.pCandidates, name));
        const auto found = source.pCandidates->find(name);
        const TemporaryDimensionCandidateList* pList =
            found == source.pCandidates->end() ? nullptr : &found->second;
        std::vector<TemporaryDimensionCandidateList::Entry> added;
        // An element that the list already holds is not reported twice under this name.
        if (source.pAdded && source.addedUnder[nameIndex] && !(pList && pList->Contains(source.pAdded)))
        {
            TemporaryDimensionCandidateList::Entry entry;
            entry.pElement = source.pAdded;
            // With a weak pointer set, the added element passes through the same IsGone and
            // GetLive checks as a stored entry.
            entry.wpElement = zorv::WeakPtr<const zorv::IElement>(source.pAdded);
            added.push_back(std::move(entry));
        }
        using Entries = std::vector<TemporaryDimensionCandidateList::Entry>;
        // Stored entries come before the added one, as when the element is appended to a copy of
        // the lists. HasSameCandidates relies on this order.
        const Entries* const sources[] = {pList ? &pList->GetEntries() : nullptr, &added};
        for (const Entries* pEntries : sources)
        {
            if (!pEntries)
            {
                continue;
            }
            for (const TemporaryDimensionCandidateList::Entry& entry : *pEntries)
            {
                if (entry.IsGone())
                {
                    continue;
                }
                const zorv::IElement* pCandidate = entry.GetLive();
                if (!pCandidate)
                {
                    QUIL_WARN(L"candidate为空");
                    // A kept pool would not repeat this warning, so the pool must be reported anew
                    // next time.
                    keepable = false;
                    continue;
                }
                if (!pCandidate->GetBasicInformation())
                {
                    QUIL_WARN(L"pBasicInfo为空");
                    keepable = false;
                    continue;
                }
                // Elements of another document are not covered by this document's modification
                // count. A picked wall face depends on the point and on module-wide state, so a
                // stored one would be wrong for the next point.
                if (pCandidate->GetDocument() != pDoc ||
                    (name == TemporaryDimensionReferenceTypeNames::WallSideFace &&
                     QuilTemporaryDimensionCommonUtils::IsCollaborationObject(pCandidate)))
                {
                    keepable = false;
                }
                ReferencePool references;
                // The frame list is reused between candidates and has to be emptied, or its
                // entries would no longer line up with this candidate's references.
                frames.clear();
                if (!ReportCandidate(reporter, pCandidate, name, source.pModelView, point, source.direction,
                                     references, &frames))
                {
                    keepable = false;
                }
                // Frames are matched by position. If the lengths differ, none of them is used and
                // each reference is asked for its own.
                const bool framesKnown = frames.size() == references.size();
                KeptCandidate candidate;
                candidate.pElement = pCandidate;
                candidate.nameIndex = static_cast<uint32_t>(nameIndex);
                candidate.referenceCount = static_cast<uint32_t>(references.size());
                for (std::size_t j = 0; j < references.size(); ++j)
                {
                    KeptReference kept;
                    kept.opReference = std::move(references[j]);
                    // The candidate is pushed only after its references, so the present size is
                    // the index it is about to get: 0 for the first one.
                    kept.candidate = static_cast<uint32_t>(pool.candidates.size());
                    kept.reportIndex = static_cast<uint32_t>(j);
                    if (opPlane)
                    {
                        const bool known = framesKnown && frames[j].known;
                        // A reported frame is used first, then the reference's own GetCoordinate.
                        // A null reference gets the default frame, which marks it as having none.
                        ProjectReference(pool, kept,
                                         known              ? frames[j].frame
                                         : kept.opReference ? kept.opReference->GetCoordinate(pool.pModelView)
                                                            : zorv::Coordinate3d(),
                                         *opPlane);
                    }
                    pool.references.push_back(std::move(kept));
                }
                pool.candidates.push_back(candidate);
            }
        }
    }
    if (opPlane)
    {
        // Sorting waits until all references are in, because pushing another one afterwards would
        // leave it out of the index.
        IndexPool(pool);
    }
    // Returning spare memory can mean copying the lists, which pays off only for a pool that
    // stays.
    if (keepable)
    {
        pool.candidates.shrink_to_fit();
        pool.references.shrink_to_fit();
    }
    return upPool;
}

// The values are compared exactly. A slight difference costs a new projection but cannot give a
// wrong result.
bool IsSamePlane(const KeptPool& pool, const zorv::IPlane& plane)
{
    return pool.projected && plane.GetOrigin() == pool.planeOrigin && plane.GetDirectionU() == pool.planeU &&
           plane.GetDirectionV() == pool.planeV && plane.GetNormal() == pool.planeNormal;
}

// Reports again the candidates of the references handed out. False when a report differs from the first.
bool RefillHandedOut(KeptPool& pool, const Vector3d& point)
{
    // Handing out a reference leaves a null slot, and only a fresh report can fill it. A false
    // result makes the caller drop the pool and report everything again.
    if (pool.handedOut.empty())
    {
        return true;
    }
    TemporaryDimensionReferenceReporter reporter;
    for (const uint32_t index : pool.handedOut)
    {
        KeptReference& kept = pool.references[index];
        const KeptCandidate& candidate = pool.candidates[kept.candidate];
        ReferencePool references;
        // The number of references is compared before the slot is read. Since reportIndex was
        // below referenceCount when stored, an equal count keeps the access in range.
        if (!ReportCandidate(reporter, candidate.pElement, pool.level[candidate.nameIndex],
                             const_cast<zorv::IModelView*>(pool.pModelView), point, pool.direction,
                             references, nullptr) ||
            references.size() != candidate.referenceCount || !references[kept.reportIndex])
        {
            return false;
        }
        // Only the object is replaced. Its frame, projection and place in the index are kept,
        // because IsCurrent has found the document and view unchanged.
        kept.opReference = std::move(references[kept.reportIndex]);
    }
    pool.handedOut.clear();
    return true;
}

// The references near the best offset, in pool order: every reference that can become the running best of
// the scan. Walking outwards from the point's plane offset, it stops past the farthest passable offset met
// by more than twice the tolerance (plus the rounding of the offsets), beyond which no reference can replace
// a best reached by then and none reached before the nearest ones outlives them.
std::vector<ScanEntry> GatherNearBest(const KeptPool& pool, const Vector3d& projectedPoint,
                                      bool sameDirectionOnly, int32_t flags, bool& complete)
{
    // With complete still false, the empty result means that the caller must scan the whole pool,
    // not that nothing was found.
    std::vector<ScanEntry> entries;
    complete = false;
    const Vector3d& direction = pool.direction;
    const double target = projectedPoint.Dot(direction);
    // Scales with the size of the coordinates: weights of 1e6 for both origin and point allow
    // about 2e-7. The added 1 keeps the allowance above zero near the world origin.
    const double rounding =
        OffsetRoundingFactor * (pool.originWeight + Weight(projectedPoint, direction) + 1.0);
    if (!std::isfinite(target) || !std::isfinite(rounding))
    {
        return entries;
    }
    const std::vector<uint32_t>& order = pool.byOffset;
    // Finds the first reference at or beyond the point. For offsets 1, 4, 6, 9 and target 5 this
    // is position 2, so the walk starts with 4 on the left and 6 on the right.
    std::size_t right =
        static_cast<std::size_t>(std::lower_bound(order.begin(), order.end(), target,
                                                  [&pool](uint32_t index, double value)
                                                  { return pool.references[index].planeOffset < value; }) -
                                 order.begin());
    std::size_t left = right;
    bool anyPassable = false;
    double reach = 0.0;
    std::vector<uint32_t> gathered;
    while (left > 0 || right < order.size())
    {
        // An exhausted side gets an infinite gap, so the other side is taken.
        const double leftGap =
            left > 0 ? target - pool.references[order[left - 1]].planeOffset : zorv::Constants::MATH_INFINITY;
        const double rightGap = right < order.size() ? pool.references[order[right]].planeOffset - target
                                                     : zorv::Constants::MATH_INFINITY;
        // At equal gaps the left side goes first. This does not affect the result, since the
        // gathered references are put back in pool order before the scan.
        const bool takeLeft = left > 0 && (right >= order.size() || leftGap <= rightGap);
        const double gap = takeLeft ? leftGap : rightGap;
        // For offsets 1, 4, 6, 9 and target 5, both 4 and 6 are gathered and the reach becomes 1.
        // The next gap is 4, so the walk stops and 1 and 9 are never looked at.
        if (anyPassable && gap > reach + 2.0 * Eps + 2.0 * rounding)
        {
            break;
        }
        const uint32_t index = takeLeft ? order[--left] : order[right++];
        gathered.push_back(index);
        // The offset is computed again from the difference, exactly as ScanEntries does, so that
        // both skip the same references. The stored plane offset may differ in its last digits.
        const Vector3d delta = pool.references[index].projectedOrigin - projectedPoint;
        const double offset = delta.Dot(direction);
        // A skipped reference is gathered but does not stop the walk. With target 5, offsets 4 and
        // 9 and sameDirectionOnly, 4 lies behind the point, so the walk goes on to 9.
        if (!IsPassedOver(delta, offset, sameDirectionOnly, flags))
        {
            anyPassable = true;
            reach = std::max(reach, std::fabs(offset));
        }
    }
    // Back to pool order: ScanEntries settles ties by order, and sorted by offset it could choose
    // another reference than the full scan.
    std::sort(gathered.begin(), gathered.end());
    entries.reserve(gathered.size());
    for (const uint32_t index : gathered)
    {
        entries.push_back({pool.references[index].projectedOrigin, index});
    }
    complete = true;
    return entries;
}

// The search of FindClosestReference over a kept pool. Hands out the chosen reference itself.
zorv::OwnerPtr<ITemporaryDimensionReference> SearchPool(KeptPool& pool, const Vector3d& point,
                                                        bool sameDirectionOnly, int32_t flags)
{
    // Comes before PrepareSearch for the same reason as in FindClosestReference: no references, no
    // warnings.
    if (pool.references.empty())
    {
        return zorv::OwnerPtr<ITemporaryDimensionReference>();
    }
    zorv::OwnerPtr<zorv::IPlane> opPlane;
    Vector3d projectedPoint;
    // The pool stores the view as const because it is part of the key, while asking for its work
    // plane needs a non-const view.
    if (!PrepareSearch(const_cast<zorv::IModelView*>(pool.pModelView), point, pool.direction, opPlane,
                       projectedPoint))
    {
        return zorv::OwnerPtr<ITemporaryDimensionReference>();
    }
    // Covers a work plane that has moved since the last search as well as a pool not yet
    // projected. The references themselves are kept.
    if (!IsSamePlane(pool, *opPlane))
    {
        ProjectPool(pool, *opPlane);
    }
    // Tested after the possible new projection, since the flag belongs to the plane in use.
    if (pool.projectionFails)
    {
        QUIL_WARN(L"投影失败");
        return zorv::OwnerPtr<ITemporaryDimensionReference>();
    }
    bool gathered = false;
    std::vector<ScanEntry> entries;
    if (pool.indexed)
    {
        entries = GatherNearBest(pool, projectedPoint, sameDirectionOnly, flags, gathered);
    }
    // The slower way for pools without an index or points without a finite offset. Entries are
    // added in pool order, so the choice follows the same rules.
    if (!gathered)
    {
        entries.clear();
        for (std::size_t i = 0; i < pool.references.size(); ++i)
        {
            if (pool.references[i].hasFrame)
            {
                entries.push_back({pool.references[i].projectedOrigin, i});
            }
        }
    }
    const std::ptrdiff_t chosen =
        ScanEntries(projectedPoint, pool.direction, sameDirectionOnly, flags, entries);
    if (chosen < 0)
    {
        return zorv::OwnerPtr<ITemporaryDimensionReference>();
    }
    const std::size_t index = entries[static_cast<std::size_t>(chosen)].poolIndex;
    // Noted before the reference leaves, so that the next use of the pool knows which slot is
    // empty.
    pool.handedOut.push_back(static_cast<uint32_t>(index));
    return std::move(pool.references[index].opReference);
}

} // namespace

namespace quil
{

// Holds what a selector remembers between searches. It sits behind a shared pointer so that it can
// be passed from one selector to the next.
struct TemporaryDimensionReferenceSelector::KeptSearches
{
    // The most recently used first.
    std::vector<std::unique_ptr<KeptPool>> pools;
    KeptPickAnswers pickAnswers;

    // Tries the stored pool with the same key and otherwise reports a new one. An unsuccessful
    // search is an answer too: a current pool that gives null is not reported again.
    zorv::OwnerPtr<ITemporaryDimensionReference> Select(const PoolSource& source, const Vector3d& point,
                                                        bool sameDirectionOnly, int32_t flags)
    {
        for (std::size_t i = 0; i < pools.size(); ++i)
        {
            if (!HasKey(*pools[i], source))
            {
                continue;
            }
            // Taken out of the list before it is checked. A pool that turns out stale is then
            // destroyed at the break, and a good one goes back in at the front.
            std::unique_ptr<KeptPool> upPool = std::move(pools[i]);
            pools.erase(pools.begin() + static_cast<std::ptrdiff_t>(i));
            // The order matters: refilling follows the stored element pointers, and only IsCurrent
            // tells that the document they came from is unchanged.
            if (IsCurrent(*upPool, source) && RefillHandedOut(*upPool, point))
            {
                zorv::OwnerPtr<ITemporaryDimensionReference> opResult =
                    SearchPool(*upPool, point, sameDirectionOnly, flags);
                pools.insert(pools.begin(), std::move(upPool));
                return opResult;
            }
            // At most one pool has a given key, because the old one is removed before a new one is
            // inserted, so looking further would find nothing.
            break;
        }
        bool keepable = false;
        std::unique_ptr<KeptPool> upPool = ReportPool(source, point, keepable);
        zorv::OwnerPtr<ITemporaryDimensionReference> opResult =
            SearchPool(*upPool, point, sameDirectionOnly, flags);
        // A pool that may not be kept is dropped after this search, and the next search with the
        // same key reports again.
        if (keepable)
        {
            pools.insert(pools.begin(), std::move(upPool));
            // The pool at the back has gone unused the longest, so a seventh pool pushes that one
            // out.
            if (pools.size() > MaxKeptPools)
            {
                pools.pop_back();
            }
        }
        return opResult;
    }
};

KeptPickAnswers& TemporaryDimensionReferenceSelector::GetKeptPickAnswers()
{
    // Created on first use, so the caller always gets a valid object. The reference lives only as
    // long as the kept searches do, so it should not be held across ReleaseKeptSearches.
    if (!m_spKept)
    {
        m_spKept = std::make_shared<KeptSearches>();
    }
    return m_spKept->pickAnswers;
}

std::shared_ptr<void> TemporaryDimensionReferenceSelector::ReleaseKeptSearches()
{
    // Leaves this selector without kept searches, and the next search that needs them starts with
    // an empty set.
    return std::move(m_spKept);
}

void TemporaryDimensionReferenceSelector::AdoptKeptSearches(std::shared_ptr<void> spKept)
{
    // The cast is not checked at run time, so the pointer must come from ReleaseKeptSearches. A
    // null is fine and means starting without kept searches. What this selector held before is let
    // go.
    m_spKept = std::static_pointer_cast<KeptSearches>(std::move(spKept));
}

bool StrategyManagerHoldsOwnPartsOnly()
{
    // A missing manager or one of another class gives null and therefore false. Kept searches
    // create the module's reporter directly, past the manager, so they fit only when the manager
    // would hand out that same reporter.
    const TemporaryDimensionReferenceStrategyManager* pManager =
        dynamic_cast<const TemporaryDimensionReferenceStrategyManager*>(
            ITemporaryDimensionReferenceStrategyManager::Get());
    return pManager && pManager->HoldsOwnPartsOnly();
}

ReferenceSelectionRequest::ReferenceSelectionRequest() = default;

ReferenceSelectionRequest::~ReferenceSelectionRequest() = default;

void TemporaryDimensionReferenceSelector::Select(ReferenceSelectionRequest& request)
{
    // The result goes into request.opResult, which stays untouched when no level finds anything.
    SelectImpl(request, true);
}

void TemporaryDimensionReferenceSelector::SelectImpl(ReferenceSelectionRequest& request, bool allowKept)
{
    // A null view takes the full scan, because the kept way reads the view while it builds its
    // pool.
    const bool useKept = allowKept && request.pModelView && StrategyManagerHoldsOwnPartsOnly();
    if (useKept && !m_spKept)
    {
        m_spKept = std::make_shared<KeptSearches>();
    }
    // Levels are priorities: a reference 50 away in the first level wins over one 2 away in the
    // second, which is then not searched at all.
    for (const std::vector<std::wstring>& level : request.strategyLevels)
    {
        zorv::OwnerPtr<ITemporaryDimensionReference> opReference;
        if (useKept)
        {
            // No element is added here, so pAdded stays null and addedUnder empty. Both are part
            // of the key.
            PoolSource source;
            source.pModelView = request.pModelView;
            source.direction = request.direction;
            source.pLevel = &level;
            source.pCandidates = &m_candidates;
            opReference = m_spKept->Select(source, request.point, request.sameDirectionOnly, request.flags);
        }
        else
        {
            opReference =
                SelectClosestFromCandidates(request.pModelView, m_candidates, level, request.point,
                                            request.direction, request.sameDirectionOnly, request.flags);
        }
        if (opReference)
        {
            request.opResult = std::move(opReference);
            return;
        }
    }
}

void TemporaryDimensionReferenceSelector::SelectFromElement(ReferenceSelectionRequest& request,
                                                            const zorv::IElement* element,
                                                            bool useStoredCandidates)
{
    SelectFromElementImpl(request, element, useStoredCandidates, true);
}

void TemporaryDimensionReferenceSelector::SelectFromElementImpl(ReferenceSelectionRequest& request,
                                                                const zorv::IElement* element,
                                                                bool useStoredCandidates, bool allowKept)
{
    if (!request.pModelView)
    {
        QUIL_WARN(L"pModelView为空");
        return;
    }
    if (!element)
    {
        return;
    }
    std::wstring message;
    // A refused element ends the search without a warning, and the request keeps the result it
    // had.
    if (!request.pModelView->CheckElement(element, &message))
    {
        return;
    }
    if (request.strategyLevels.empty())
    {
        return;
    }
    // Without the stored candidates the element is searched alone, in lists made up for each
    // level, and no pool is kept for that.
    const bool useKept = allowKept && useStoredCandidates && StrategyManagerHoldsOwnPartsOnly();
    ReferenceCategoriesByName categoriesByName;
    // Asked once and handed to every level. If the categories cannot be collected,
    // ClassifyCandidate gets a null instead.
    const bool categoriesAsked = useKept && CollectReferenceCategories(m_pDriveObject, categoriesByName);
    if (useKept && !m_spKept)
    {
        m_spKept = std::make_shared<KeptSearches>();
    }
    for (const std::vector<std::wstring>& level : request.strategyLevels)
    {
        zorv::OwnerPtr<ITemporaryDimensionReference> opReference;
        if (useKept)
        {
            // The element filed beside the stored candidates, as AddCandidate would file it into a copy.
            std::vector<const std::wstring*> names;
            ReferenceCategoriesByName askedNow;
            PoolSource source;
            source.pModelView = request.pModelView;
            source.direction = request.direction;
            source.pLevel = &level;
            source.pCandidates = &m_candidates;
            // Works out under which names the element would be filed, without copying the
            // candidate map as the full scan has to.
            source.pAdded = ClassifyCandidate(request.pModelView->GetDocument(), element, m_pDriveObject,
                                              categoriesAsked ? &categoriesByName : nullptr, names, askedNow);
            // Starts with one false per name, so it lines up with the level even if the element is
            // not added.
            source.addedUnder.assign(level.size(), false);
            for (std::size_t i = 0; i < level.size() && source.pAdded; ++i)
            {
                for (const std::wstring* pName : names)
                {
                    // The names are compared by content, because the level holds its own strings.
                    // Names outside this level have no effect on it.
                    if (*pName == level[i])
                    {
                        source.addedUnder[i] = true;
                    }
                }
            }
            // An element filed under none of this level's names is removed from the key, so that
            // searches from different host elements can share one pool for the level.
            if (std::find(source.addedUnder.begin(), source.addedUnder.end(), true) ==
                source.addedUnder.end())
            {
                source.pAdded = nullptr;
            }
            opReference = m_spKept->Select(source, request.point, request.sameDirectionOnly, request.flags);
        }
        else
        {
            TemporaryDimensionCandidateMap candidates;
            if (useStoredCandidates)
            {
                // A copy, so that the element is added for this search only and the stored
                // candidates stay as they are.
                candidates = m_candidates;
                AddCandidate(request.pModelView->GetDocument(), element, m_pDriveObject, candidates);
            }
            else
            {
                // The element is filed under every name of the level without being classified, so
                // each strategy gets to report it.
                for (const std::wstring& name : level)
                {
                    candidates[name].Add(element);
                }
            }
            opReference =
                SelectClosestFromCandidates(request.pModelView, candidates, level, request.point,
                                            request.direction, request.sameDirectionOnly, request.flags);
        }
        if (opReference)
        {
            request.opResult = std::move(opReference);
            return;
        }
    }
}

// TemporaryDimensionReferenceSelectorTesting

void TemporaryDimensionReferenceSelectorTesting::SelectByFullScan(
    TemporaryDimensionReferenceSelector& selector, ReferenceSelectionRequest& request)
{
    // Switches off kept pools for this call, which gives a result that the kept search can be
    // compared with. Pools already stored are neither read nor changed.
    selector.SelectImpl(request, false);
}

void TemporaryDimensionReferenceSelectorTesting::SelectFromElementByFullScan(
    TemporaryDimensionReferenceSelector& selector, ReferenceSelectionRequest& request,
    const zorv::IElement* element, bool useStoredCandidates)
{
    // Also files the element into a copy of the stored lists instead of using PoolSource, so it
    // exercises the other route from start to end.
    selector.SelectFromElementImpl(request, element, useStoredCandidates, false);
}

std::size_t TemporaryDimensionReferenceSelectorTesting::GetKeptPoolCount(
    const TemporaryDimensionReferenceSelector& selector)
{
    // A selector that has not used kept searches yet counts as 0.
    return selector.m_spKept ? selector.m_spKept->pools.size() : 0;
}

std::size_t TemporaryDimensionReferenceSelectorTesting::GetKeptReferenceCount(
    const TemporaryDimensionReferenceSelector& selector)
{
    // Counts slots, so a reference that was handed out and not yet refilled is still included.
    std::size_t count = 0;
    if (selector.m_spKept)
    {
        for (const std::unique_ptr<KeptPool>& upPool : selector.m_spKept->pools)
        {
            count += upPool->references.size();
        }
    }
    return count;
}

std::size_t
TemporaryDimensionReferenceSelectorTesting::GetKeptBytes(const TemporaryDimensionReferenceSelector& selector)
{
    // A positioning reference of the sibling module: its frame rule, element, factor, offset and direction.
    constexpr std::size_t ReferenceObjectBytes = 128;
    std::size_t bytes = 0;
    if (selector.m_spKept)
    {
        for (const std::unique_ptr<KeptPool>& upPool : selector.m_spKept->pools)
        {
            const KeptPool& pool = *upPool;
            // An estimate: capacities are used because reserved memory counts too, while the
            // characters of the level names are left out and each reference object is taken at a
            // fixed size.
            bytes += sizeof(KeptPool) + pool.level.size() * sizeof(std::wstring) +
                     pool.listVersions.capacity() * sizeof(uint64_t) +
                     pool.candidates.capacity() * sizeof(KeptCandidate) +
                     pool.references.capacity() * (sizeof(KeptReference) + ReferenceObjectBytes) +
                     pool.byOffset.capacity() * sizeof(uint32_t) +
                     pool.handedOut.capacity() * sizeof(uint32_t);
        }
        // The pick filter's answers of the last pick.
        const KeptPickAnswers& answers = selector.m_spKept->pickAnswers;
        bytes += answers.answers.capacity() * sizeof(KeptPickAnswer) +
                 answers.referenceCategories.capacity() * sizeof(zorv::UniIdentity) +
                 answers.listSizes.capacity() * sizeof(std::size_t);
        // The outer list is counted by its elements here, each with the categories it has
        // reserved.
        for (const NameCategories& entry : answers.categoriesByName)
        {
            bytes += sizeof(NameCategories) + entry.categories.capacity() * sizeof(zorv::UniIdentity);
        }
    }
    return bytes;
}

} // namespace quil
