/*
 * Turns one element into references that a temporary dimension can measure to, given a view, a
 * position and a direction. The element's reference points and the strategy name decide the
 * branch: end points, a single point or riser, picked wall faces, or the two sides of a two-point
 * axis. Report delegates to ReportWithFrames, which also hands back the frames it had to compute,
 * so that a caller can avoid asking for them twice. Warnings raised on the way add to one
 * module-wide counter, and callers compare it before and after a report. The factory makes
 * reporters that hold no state of their own.
 */
#include "references/QuilTemporaryDimensionReferenceReporter.h"

#include "QuilTemporaryDimensionInteractionDebug.h"
#include "TemporaryDimensionReferenceTypeNames.h"
#include "references/BraskTemporaryDimensionBehaviorConfig.h"

#include "brask/Brask.h"
#include "quil/TemporaryDimension.h"
#include "zorv/Graphics.h"
#include "zorv/Model.h"
#include "zorv/Pick.h"
#include "zorv/Ui.h"

#include <utility>

namespace
{

// Every warning raised while reporting, counted so that a caller can tell a report that warned.
std::size_t s_reportWarnings = 0;

// Wrapped in do/while so that the two statements act as one after an if without braces. The count
// goes up before the message is written.
#define QUIL_REPORT_WARN(message)                                                                            \
    do                                                                                                       \
    {                                                                                                        \
        ++s_reportWarnings;                                                                                  \
        QUIL_WARN(message);                                                                                  \
    } while (false)

using ReferenceList = std::vector<zorv::OwnerPtr<quil::ITemporaryDimensionReference>>;

// Positioning-reference direction types handed to the sibling module.
constexpr quil::PositioningReferenceDirectionType PointFirstDirectionType = 0;
// The two point types are used for elements with one reference point and for risers, where no axis
// can give a direction in the view.
constexpr quil::PositioningReferenceDirectionType PointSecondDirectionType = 1;
constexpr quil::PositioningReferenceDirectionType AxisFirstSideDirectionType = 2;
// The two side types are used for an element with two points, one reference for each side of its
// axis.
constexpr quil::PositioningReferenceDirectionType AxisSecondSideDirectionType = 3;
constexpr quil::PositioningReferenceDirectionType EndPointDirectionType = 4;

// Side references sit halfway along the axis: between points at 0 and 10, factor 0.5 means 5.
constexpr double AxisMiddleFactor = 0.5;
// Tested against brask::s_lastStrategyValue, which is module-wide state, so the same wall can give
// different reports at different times.
constexpr int32_t WallWithoutFaceIsReportedBit = 0x100;
constexpr int LinkWallPickMode = 2;

// Tells ReportWithFrames how to go on: Failed ends the report with false, FaceFound ends it with
// true, and NothingFound usually lets it fall through to the axis references.
enum class WallSideFaceResult
{
    Failed,
    NothingFound,
    FaceFound
};

// True when the normal of the reference's plane is parallel to the direction, i.e. the reference stands
// across it.
bool IsReferencePerpendicularToDir(const zorv::IModelView* modelView,
                                   const quil::ITemporaryDimensionReference* reference,
                                   const zorv::Vector3d& direction, zorv::Coordinate3d& frame)
{
    // The frame is written only once both pointers have passed, so a caller may read it only after
    // a true result.
    if (!modelView)
    {
        QUIL_REPORT_WARN(L"pModelView为空");
        return false;
    }
    if (!reference)
    {
        QUIL_REPORT_WARN(L"pDimensionRef为空");
        return false;
    }
    frame = reference->GetCoordinate(modelView);
    const zorv::Vector3d normal = frame.GetZ();
    // A zero normal has no direction to compare, so it is turned down before the parallel test,
    // and without a warning.
    if (normal.IsZero(zorv::Constants::DOUBLE_EPS))
    {
        return false;
    }
    // With direction (1,0,0), a plane whose normal is (1,0,0) is accepted and one whose normal is
    // (0,1,0) is dropped.
    return zorv::Vector3dUtils::IsParallel(direction, normal, zorv::Constants::DOUBLE_EPS);
}

using FrameList = std::vector<quil::ReportedFrame>;

// Appends the reference, and its frame when known, to the lists.
void Append(zorv::OwnerPtr<quil::ITemporaryDimensionReference> reference, ReferenceList& references,
            FrameList* frames, const zorv::Coordinate3d* frame = nullptr)
{
    // Both lists grow together, so frames[i] belongs to references[i] as long as they started at
    // equal length. An unknown frame still takes up an entry for that reason.
    references.push_back(std::move(reference));
    if (frames)
    {
        quil::ReportedFrame reported;
        if (frame)
        {
            reported.known = true;
            reported.frame = *frame;
        }
        frames->push_back(reported);
    }
}

// A null reference is not appended: the test warns about it and returns false. The frame computed
// for the test is passed on, which saves the reader another GetCoordinate call.
void AppendIfPerpendicularToDir(const quil::IReferenceReportContext& context,
                                zorv::OwnerPtr<quil::ITemporaryDimensionReference> reference,
                                ReferenceList& references, FrameList* frames)
{
    zorv::Coordinate3d frame;
    if (IsReferencePerpendicularToDir(context.pModelView, reference.get(), context.direction, frame))
    {
        Append(std::move(reference), references, frames, &frame);
    }
}

// Needs exactly two points, so a curve with another count is never treated as a riser here. An
// element that does not convert to an MEP curve gives false.
bool IsRiser(const zorv::IElement* element, std::size_t pointCount)
{
    if (pointCount != 2)
    {
        return false;
    }
    const brask::IMepCurve* mepCurve = brask::BraskAndZorvElementConverter::ToMepCurve(element);
    return mepCurve && brask::PipeUtils::IsRiser(mepCurve);
}

// Picks the side faces of a linked architecture wall from the context's position, along the direction and
// against it, and appends a graphics-node reference for each face found.
WallSideFaceResult ReportWallSideFaces(const quil::IReferenceReportContext& context,
                                       ReferenceList& references, FrameList* frames)
{
    // Created before the element is looked at, so a failure here ends the report even for an
    // element that is not a wall.
    zorv::OwnerPtr<zorv::IPickTarget> opPickTarget = zorv::IPickTarget::Create();
    if (!opPickTarget)
    {
        QUIL_REPORT_WARN(L"opPickTarget为空");
        return WallSideFaceResult::Failed;
    }
    opPickTarget->EnableTargetA();
    opPickTarget->EnableTargetC();

    zorv::IUiView* pUiView = zorv::UiDocumentViewUtils::GetCurrentUiView();
    if (!context.pModelView)
    {
        QUIL_REPORT_WARN(L"reportContext.pModelView为空");
        return WallSideFaceResult::Failed;
    }
    // Not an error: the caller goes on to the axis references for other linked elements.
    if (!brask::IVONDRAUtils::IsArchitectureWall(context.pElement))
    {
        return WallSideFaceResult::NothingFound;
    }
    // The picks need the current view; without one there is no face to find.
    if (!pUiView)
    {
        QUIL_REPORT_WARN(L"pUiView为空");
        return WallSideFaceResult::NothingFound;
    }

    const zorv::ElementId elementId = context.pElement->GetElementId();
    // The pick is handed this one id, and the id is compared with the picked element again further
    // down.
    const std::vector<zorv::ElementId> ids{elementId};

    bool found = false;
    // One pick for each side: a direction of (0,1,0) is tried as it is and then as (0,-1,0). The
    // order of the references found follows this order.
    for (const double sign : {1.0, -1.0})
    {
        zorv::OwnerPtr<zorv::IGraphicsNodeReference> opNodeRef = zorv::IGraphicsNodeReference::Create();
        if (!opNodeRef)
        {
            QUIL_REPORT_WARN(L"opNodeRef为空");
            return WallSideFaceResult::Failed;
        }
        const double tolerance = zorv::UiViewUtility::GetPickTolerance(pUiView);
        // The pick takes the point by a non-const address, so each turn starts from its own copy
        // of the context's position.
        zorv::Vector3d point = context.position;
        const zorv::Vector3d direction = context.direction * sign;
        zorv::OwnerPtr<zorv::IPickResult> opPickResult = brask::IVONDRAWall::GetPickedLinkWallResult(
            pUiView, direction, tolerance, &point, opPickTarget.get(), &ids, LinkWallPickMode);
        if (opPickResult && !opPickResult->IsEmpty())
        {
            if (const zorv::IPick* pPick = opPickResult->GetFirstPick())
            {
                opNodeRef->SetFromPick(pPick);
            }
        }
        // The node reference stays as created when the pick found nothing. Only this side is
        // skipped, so one face is enough for FaceFound.
        if (!opNodeRef->IsValid())
        {
            continue;
        }
        // A mismatch does not drop the reference, but it raises the warning count, which keeps the
        // selector from storing the pool for later searches.
        if (opNodeRef->GetElementId() != elementId)
        {
            QUIL_REPORT_WARN(L"获得的墙不一致");
        }
        zorv::OwnerPtr<quil::ITemporaryDimensionReference> opReference =
            quil::ITemporaryDimensionGraphicsNodeReference::Create(std::move(opNodeRef));
        if (opReference)
        {
            // No frame is passed because none was computed here, so its entry stays unknown and
            // the reader has to call GetCoordinate.
            Append(std::move(opReference), references, frames);
            found = true;
        }
    }
    return found ? WallSideFaceResult::FaceFound : WallSideFaceResult::NothingFound;
}

} // namespace

namespace quil
{

// IReferenceReportContext

IReferenceReportContext::IReferenceReportContext() : pElement(nullptr), pModelView(nullptr) {}

// The element and the view are copied as plain pointers: both contexts refer to the same objects
// and neither owns them, so they must outlive the contexts.
IReferenceReportContext::IReferenceReportContext(const IReferenceReportContext& other)
    : pElement(other.pElement), strategyName(other.strategyName), pModelView(other.pModelView),
      position(other.position), direction(other.direction)
{
}

// Only the strategy name is really moved. The source keeps its element and view pointers.
IReferenceReportContext::IReferenceReportContext(IReferenceReportContext&& other)
    : pElement(other.pElement), strategyName(std::move(other.strategyName)), pModelView(other.pModelView),
      position(other.position), direction(other.direction)
{
}

IReferenceReportContext& IReferenceReportContext::operator=(const IReferenceReportContext& other)
{
    pElement = other.pElement;
    strategyName = other.strategyName;
    pModelView = other.pModelView;
    position = other.position;
    direction = other.direction;
    return *this;
}

// As in the move constructor, the other context is left with its pointers, position and direction,
// and only its name is given away.
IReferenceReportContext& IReferenceReportContext::operator=(IReferenceReportContext&& other)
{
    pElement = other.pElement;
    strategyName = std::move(other.strategyName);
    pModelView = other.pModelView;
    position = other.position;
    direction = other.direction;
    return *this;
}

IReferenceReportContext::~IReferenceReportContext() = default;

// Interfaces

const char* ITemporaryDimensionReferenceReporter::ClassType()
{
    // Looked up on the first call and kept in a static, so later calls return the same pointer
    // without another lookup.
    static const char* const s_classType = zorv::UniqueString::Find("ITemporaryDimensionReferenceReporter");
    return s_classType;
}

const char* ITemporaryDimensionReferenceReporterFactory::ClassType()
{
    static const char* const s_classType =
        zorv::UniqueString::Find("ITemporaryDimensionReferenceReporterFactory");
    return s_classType;
}

// Makes a new factory on every call, and the caller owns it. Nothing is shared between two of
// them.
zorv::OwnerPtr<ITemporaryDimensionReferenceReporterFactory> ITemporaryDimensionReferenceReporterFactory::Get()
{
    return zorv::OwnerPtr<ITemporaryDimensionReferenceReporterFactory>(
        new TemporaryDimensionReferenceReporterFactory());
}

// TemporaryDimensionReferenceReporter

std::size_t TemporaryDimensionReferenceReporter::GetWarningCount()
{
    // The count is never reset, so one value says little. Read it before and after a report: 7 and
    // then 8 means that the report warned once.
    return s_reportWarnings;
}

const char* TemporaryDimensionReferenceReporter::ObjectKind() const
{
    return ClassType();
}

// Answers to the class's own type and to its interface, and gives null for other types. The
// pointer is to this object and passes no ownership.
void* TemporaryDimensionReferenceReporter::QueryObject(const char* classType) const
{
    if (!classType)
    {
        return nullptr;
    }
    if (zorv::IsSameClassType(classType, ClassType()) ||
        zorv::IsSameClassType(classType, ITemporaryDimensionReferenceReporter::ClassType()))
    {
        return const_cast<TemporaryDimensionReferenceReporter*>(this);
    }
    return nullptr;
}

bool TemporaryDimensionReferenceReporter::Report(
    const IReferenceReportContext& context,
    std::vector<zorv::OwnerPtr<ITemporaryDimensionReference>>& references)
{
    // Null frames make Append fill the reference list alone.
    return ReportWithFrames(context, references, nullptr);
}

bool TemporaryDimensionReferenceReporter::ReportWithFrames(
    const IReferenceReportContext& context,
    std::vector<zorv::OwnerPtr<ITemporaryDimensionReference>>& references, std::vector<ReportedFrame>* frames)
{
    const zorv::IElement* pElement = context.pElement;
    if (!pElement)
    {
        QUIL_REPORT_WARN(L"pElement为空");
        return false;
    }

    std::vector<zorv::Vector3d> points;
    QuilTemporaryDimensionCommonUtils::GetElementReferencePoints(pElement, points, context.pModelView);
    // An element without reference points is a success with nothing appended, not a failure.
    if (points.empty())
    {
        return true;
    }

    // Handled before the point count is looked at, so this strategy reports an element with any
    // number of points.
    if (context.strategyName == TemporaryDimensionReferenceTypeNames::ElementEndPoint)
    {
        for (const zorv::Vector3d& point : points)
        {
            double factor = 0.0;
            // One point off the geometry ends the whole report with false. References appended for
            // earlier points stay in the list, and the selection code uses them although the
            // report failed.
            if (!QuilTemporaryDimensionCommonUtils::GetPositionPointFactorOnGeometry(
                    pElement, context.pModelView, point, factor))
            {
                QUIL_REPORT_WARN(L"点不在线上");
                return false;
            }
            AppendIfPerpendicularToDir(
                context,
                ITemporaryDimensionPositioningReference::Create(pElement, EndPointDirectionType, factor),
                references, frames);
        }
        return true;
    }

    // A riser has two points but is treated like a single-point element, so this test must come
    // before the two-point axis code, which would otherwise take it.
    const bool isRiser = IsRiser(pElement, points.size());
    if (points.size() == 1 || isRiser)
    {
        // Both point references are offered, and those whose plane does not stand across the
        // search direction drop out without a warning.
        AppendIfPerpendicularToDir(context,
                                   ITemporaryDimensionPositioningReference::Create(
                                       pElement, PointFirstDirectionType, zorv::Vector3d::Zero),
                                   references, frames);
        AppendIfPerpendicularToDir(context,
                                   ITemporaryDimensionPositioningReference::Create(
                                       pElement, PointSecondDirectionType, zorv::Vector3d::Zero),
                                   references, frames);
        return true;
    }

    // The axis code below reads points[0] and points[1] as one straight axis, so an element with
    // more points gives nothing here.
    if (points.size() > 2)
    {
        return true;
    }

    // Applies to collaboration objects only. Other elements under this strategy name go straight
    // to the axis references.
    if (context.strategyName == TemporaryDimensionReferenceTypeNames::WallSideFace &&
        QuilTemporaryDimensionCommonUtils::IsCollaborationObject(pElement))
    {
        const WallSideFaceResult wallResult = ReportWallSideFaces(context, references, frames);
        if (wallResult == WallSideFaceResult::Failed)
        {
            return false;
        }
        // A wall without a picked face normally falls back to its axis. When the bit is set, the
        // report ends here instead, successful but without references.
        if (wallResult == WallSideFaceResult::FaceFound ||
            (brask::IVONDRAUtils::IsArchitectureWall(pElement) &&
             (brask::s_lastStrategyValue & WallWithoutFaceIsReportedBit) != 0))
        {
            return true;
        }
    }

    // Sides can be measured only across the axis. Points (0,0,0) and (10,0,0) with direction
    // (0,1,0) give two side references, while direction (1,0,0) returns false. That refusal raises
    // no warning.
    const zorv::Vector3d axis = points[1] - points[0];
    if (!zorv::Vector3dUtils::IsPerpendicular(axis, context.direction, zorv::Constants::DOUBLE_EPS))
    {
        return false;
    }
    // A reference that cannot be created is left out and the other side is still reported. No
    // frame is computed for either, so both entries stay unknown.
    zorv::OwnerPtr<ITemporaryDimensionReference> opFirst = ITemporaryDimensionPositioningReference::Create(
        pElement, AxisFirstSideDirectionType, AxisMiddleFactor);
    if (opFirst)
    {
        Append(std::move(opFirst), references, frames);
    }
    zorv::OwnerPtr<ITemporaryDimensionReference> opSecond = ITemporaryDimensionPositioningReference::Create(
        pElement, AxisSecondSideDirectionType, AxisMiddleFactor);
    if (opSecond)
    {
        Append(std::move(opSecond), references, frames);
    }
    return true;
}

// TemporaryDimensionReferenceReporterFactory

const char* TemporaryDimensionReferenceReporterFactory::ObjectKind() const
{
    return ClassType();
}

void* TemporaryDimensionReferenceReporterFactory::QueryObject(const char* classType) const
{
    if (!classType)
    {
        return nullptr;
    }
    if (zorv::IsSameClassType(classType, ClassType()) ||
        zorv::IsSameClassType(classType, ITemporaryDimensionReferenceReporterFactory::ClassType()))
    {
        return const_cast<TemporaryDimensionReferenceReporterFactory*>(this);
    }
    return nullptr;
}

// The category is not looked at. Each call gives the caller a new reporter to own.
zorv::OwnerPtr<ITemporaryDimensionReferenceReporter>
TemporaryDimensionReferenceReporterFactory::CreateReferenceReporter(const zorv::UniIdentity& /*category*/)
{
    return zorv::OwnerPtr<ITemporaryDimensionReferenceReporter>(new TemporaryDimensionReferenceReporter());
}

} // namespace quil
