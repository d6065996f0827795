#include "references/QuilTemporaryDimensionReferenceSelector.h"

#include "IReferenceReportContext.h"
#include "ITemporaryDimensionReferenceStrategyManager.h"
#include "QuilTemporaryDimensionInteractionDebug.h"
#include "references/QuilTemporaryDimensionReferenceSelectorInternal.h"

#include "zorv/Geometry.h"
#include "zorv/Math.h"
#include "zorv/Model.h"

#include <cmath>
#include <cstddef>

using namespace quil;

namespace
{

using ReferencePool = std::vector<zorv::OwnerPtr<ITemporaryDimensionReference>>;

zorv::OwnerPtr<ITemporaryDimensionReference> FindClosestReference(zorv::IModelView* pModelView,
                                                                  const zorv::Vector3d& point,
                                                                  const zorv::Vector3d& direction,
                                                                  bool sameDirectionOnly, ReferencePool& pool,
                                                                  int32_t flags)
{
    if (pool.empty())
    {
        return zorv::OwnerPtr<ITemporaryDimensionReference>();
    }
    if (!pModelView)
    {
        QUIL_WARN(L"pModelView为空");
        return zorv::OwnerPtr<ITemporaryDimensionReference>();
    }
    zorv::OwnerPtr<zorv::IPlane> opPlane = pModelView->GetWorkPlane();
    if (!opPlane)
    {
        QUIL_WARN(L"opPlane为空");
        return zorv::OwnerPtr<ITemporaryDimensionReference>();
    }
    if (!zorv::Vector3dUtils::IsPerpendicular(opPlane->GetNormal(), direction, zorv::Constants::DOUBLE_EPS))
    {
        return zorv::OwnerPtr<ITemporaryDimensionReference>();
    }
    zorv::Vector2d pointUv;
    zorv::Vector3d projectedPoint;
    if (!zorv::AlgorithmProject::Project(point, opPlane.get(), pointUv, projectedPoint))
    {
        QUIL_WARN(L"投影失败");
        return zorv::OwnerPtr<ITemporaryDimensionReference>();
    }

    const zorv::Coordinate3d noFrame;
    double bestOffset = zorv::Constants::MATH_INFINITY;
    double bestDistance = zorv::Constants::MATH_INFINITY;
    std::ptrdiff_t chosen = -1;
    for (std::size_t i = 0; i < pool.size(); ++i)
    {
        const ITemporaryDimensionReference* pReference = pool[i].get();
        if (!pReference)
        {
            continue;
        }
        const zorv::Coordinate3d frame = pReference->GetCoordinate(pModelView);
        if (zorv::Coordinate3dUtils::IsEqual(frame, noFrame, zorv::Constants::DOUBLE_EPS))
        {
            continue;
        }
        zorv::Vector2d originUv;
        zorv::Vector3d projectedOrigin;
        if (!zorv::AlgorithmProject::Project(frame.GetOrigin(), opPlane.get(), originUv, projectedOrigin))
        {
            QUIL_WARN(L"投影失败");
            return zorv::OwnerPtr<ITemporaryDimensionReference>();
        }
        const zorv::Vector3d delta = projectedOrigin - projectedPoint;
        const double offset = delta.Dot(direction);
        if (zorv::MathUtils::IsEqual(offset, 0.0, zorv::Constants::DOUBLE_EPS) &&
            (zorv::MathUtils::IsEqual(delta.Length(), 0.0, zorv::Constants::DOUBLE_EPS) || flags != 0))
        {
            continue;
        }
        if (sameDirectionOnly && zorv::MathUtils::IsLessThan(offset, 0.0, zorv::Constants::DOUBLE_EPS))
        {
            continue;
        }
        const double absOffset = std::fabs(offset);
        if (zorv::MathUtils::IsEqual(absOffset, bestOffset, zorv::Constants::DOUBLE_EPS))
        {
            const double distance = zorv::Vector3dUtils::Distance(projectedOrigin, projectedPoint);
            if (zorv::MathUtils::IsLessThan(distance, bestDistance, zorv::Constants::DOUBLE_EPS))
            {
                bestOffset = absOffset;
                bestDistance = distance;
                chosen = static_cast<std::ptrdiff_t>(i);
            }
        }
        else if (zorv::MathUtils::IsLessThan(absOffset, bestOffset, zorv::Constants::DOUBLE_EPS))
        {
            bestOffset = absOffset;
            bestDistance = zorv::Vector3dUtils::Distance(projectedOrigin, projectedPoint);
            chosen = static_cast<std::ptrdiff_t>(i);
        }
    }
    if (chosen < 0)
    {
        return zorv::OwnerPtr<ITemporaryDimensionReference>();
    }
    return std::move(pool[static_cast<std::size_t>(chosen)]);
}

zorv::OwnerPtr<ITemporaryDimensionReference>
SelectClosestFromCandidates(zorv::IModelView* pModelView, const TemporaryDimensionCandidateMap& candidates,
                            const std::vector<std::wstring>& level, const zorv::Vector3d& point,
                            const zorv::Vector3d& direction, bool sameDirectionOnly, int32_t flags)
{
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
        for (const zorv::IElement* pCandidate : found->second.GetElements())
        {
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
            zorv::OwnerPtr<ITemporaryDimensionReferenceReporter> opReporter =
                pStrategyManager ? pStrategyManager->GetReferenceReporter(pBasicInfo->GetCategoryUid())
                                 : zorv::OwnerPtr<ITemporaryDimensionReferenceReporter>();
            if (!opReporter)
            {
                continue;
            }
            IReferenceReportContext context;
            context.pElement = pCandidate;
            context.strategyName = name;
            context.pModelView = pModelView;
            context.position = point;
            context.direction = direction;
            ReferencePool references;
            opReporter->Report(context, references);
            for (zorv::OwnerPtr<ITemporaryDimensionReference>& opReference : references)
            {
                pool.push_back(std::move(opReference));
            }
        }
    }
    return FindClosestReference(pModelView, point, direction, sameDirectionOnly, pool, flags);
}

} // namespace

namespace quil
{

ReferenceSelectionRequest::ReferenceSelectionRequest() = default;

ReferenceSelectionRequest::~ReferenceSelectionRequest() = default;

void TemporaryDimensionReferenceSelector::Select(ReferenceSelectionRequest& request)
{
    for (const std::vector<std::wstring>& level : request.strategyLevels)
    {
        zorv::OwnerPtr<ITemporaryDimensionReference> opReference =
            SelectClosestFromCandidates(request.pModelView, m_candidates, level, request.point,
                                        request.direction, request.sameDirectionOnly, request.flags);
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
    if (!request.pModelView->CheckElement(element, &message))
    {
        return;
    }
    if (request.strategyLevels.empty())
    {
        return;
    }
    for (const std::vector<std::wstring>& level : request.strategyLevels)
    {
        TemporaryDimensionCandidateMap candidates;
        if (useStoredCandidates)
        {
            candidates = m_candidates;
            AddCandidate(request.pModelView->GetDocument(), element, m_pDriveObject, candidates);
        }
        else
        {
            for (const std::wstring& name : level)
            {
                candidates[name].Add(element);
            }
        }
        zorv::OwnerPtr<ITemporaryDimensionReference> opReference =
            SelectClosestFromCandidates(request.pModelView, candidates, level, request.point,
                                        request.direction, request.sameDirectionOnly, request.flags);
        if (opReference)
        {
            request.opResult = std::move(opReference);
            return;
        }
    }
}

} // namespace quil
