// The manager's click and key handling, the value editor's input and the UI-view and property-panel events.

#include "interaction/QuilTemporaryDimensionManager.h"

#include "QuilTemporaryDimensionInteractionDebug.h"
#include "driveobjects/QuilTemporaryDimensionDriveObjectBase.h"
#include "driveobjects/QuilTemporaryDimensionProxyDriveObjectBase.h"
#include "driveobjects/QuilTemporaryDimensionValueLimits.h"

#include "quil/Models.h"
#include "quil/TemporaryDimension.h"
#include "zorv/Any.h"
#include "zorv/DevService.h"
#include "zorv/Geometry.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace
{

using DimensionIdAndValue = std::pair<zorv::ElementId, double>;

// Deletes every listed dimension from its document; the list itself is left to the caller.
void DeleteListedTemporaryDimensions(quil::TemporaryDimensionDriveObjectBase* pDriveObject)
{
    // Walks the full list from GetTemporaryDimensions, not the displayed subset, so dimensions
    // that are not shown are removed too. An entry without an element or document is skipped and
    // the rest are still processed.
    for (quil::ITemporaryDimension* pDimension : pDriveObject->GetTemporaryDimensions())
    {
        if (!pDimension)
        {
            continue;
        }
        zorv::IElement* pElement = pDimension->GetElement();
        if (!pElement)
        {
            QUIL_WARN(L"pElement为空");
            continue;
        }
        zorv::IDocument* pDoc = pElement->GetDocument();
        if (!pDoc)
        {
            QUIL_WARN(L"pDoc为空");
            continue;
        }
        std::wstring message;
        // A refused deletion is only logged with the message the document filled in, so one
        // failure does not stop the loop.
        if (!pDoc->DeleteElement(pElement->GetElementId(), &message))
        {
            QUIL_WARN(message);
        }
    }
}

} // namespace

namespace quil
{

// Hit-tests the click against an estimated text box around each displayed dimension's value. Boxes
// and click are both projected to the view's work plane and compared in 2D. The first hit in
// display order opens the value editor and ends the search, so overlapping boxes never start two
// edits.
void TemporaryDimensionManager::MouseClick(zorv::IUiView* pCurrentView, const zorv::Vector3d& point,
                                           bool& clickedDimension)
{
    if (!pCurrentView)
    {
        QUIL_WARN(L"pCurrentView为空");
        return;
    }
    if (!m_opDriveObject || !m_dimensionEditor)
    {
        clickedDimension = false;
        return;
    }
    zorv::IModelView* pModelView = pCurrentView->GetModelView();
    if (!pModelView)
    {
        QUIL_WARN(L"pModelView为空");
        return;
    }
    zorv::IDocument* pDocument = pModelView->GetDocument();
    if (!pDocument)
    {
        QUIL_WARN(L"pDocument为空");
        return;
    }
    zorv::OwnerPtr<zorv::IPlane> opWorkPlane = pModelView->GetWorkPlane();
    if (!opWorkPlane)
    {
        QUIL_WARN(L"opWorkPlane为空");
        return;
    }

    const std::vector<ITemporaryDimension*> displayDimensions = m_opDriveObject->GetDisplayDimensions();
    // With nothing displayed there is nothing to hit, but the drive object may still list
    // dimensions, so the click is used to clean them up.
    if (displayDimensions.empty())
    {
        // Forgetting the list would leave its dimensions in the document for good.
        DeleteListedTemporaryDimensions(m_opDriveObject.get());
        m_opDriveObject->Reset();
        clickedDimension = false;
        return;
    }

    const bool drawBoxes = IsDimensionBoxDebugOn();
    for (ITemporaryDimension* pDimension : displayDimensions)
    {
        if (!pDimension)
        {
            continue;
        }
        // Dimensions that drive a grid are passed over, so a click on their text does not open the
        // editor. A driven element that is not found does not exclude its dimension.
        const zorv::IElement* pDrivenElement = pDocument->GetElement(pDimension->GetDrivenElementId());
        if (pDrivenElement && GridNewUtils::IsGrid(pDrivenElement))
        {
            continue;
        }

        const double charSize = TemporaryDimensionGraphicsUtils::GetTextCharSize();
        // The value is formatted with the dimension precision before counting, because the length
        // of that string sets the box width.
        const std::size_t charCount =
            zorv::StringUtil::ToWString(pDimension->GetValue(),
                                        TemporaryDimensionGraphicsUtils::GetDimensionPrecision())
                .size();
        // Each character is taken as half a character size wide, and pixels are converted to world
        // lengths for this view. With a character size of 15, a four-character value gives 4 * 15
        // * 0.5 = 30 pixels across and 15 pixels high.
        const double boxWidth = zorv::UiViewUtility::ComputeWorldWidthFromPixel(
            pCurrentView, static_cast<int>(std::floor(static_cast<double>(charCount) * charSize * 0.5)));
        const double boxHeight = zorv::UiViewUtility::ComputeWorldWidthFromPixel(
            pCurrentView, static_cast<int>(std::floor(charSize)));

        const zorv::Coordinate3d textFrame = pDimension->GetTextCoordinate();
        const zorv::Vector3d& axisX = textFrame.GetX();
        const zorv::Vector3d& axisY = textFrame.GetY();
        // The centre lies one full box height from the text origin along the Y axis, so the box
        // spans 0.5 to 1.5 heights from the origin.
        const zorv::Vector3d centre = textFrame.GetOrigin() + axisY * boxHeight;
        const zorv::Vector3d halfX = axisX * (boxWidth / 2.0);
        const zorv::Vector3d halfY = axisY * (boxHeight / 2.0);
        // Corners go round the box in order, so that neighbours share an edge. With origin (0, 0),
        // unit axes, width 30 and height 15, the centre is (0, 15) and the corners are (15, 22.5),
        // (-15, 22.5), (-15, 7.5) and (15, 7.5).
        const zorv::Vector3d corners[4] = {centre + halfX + halfY, centre - halfX + halfY,
                                           centre - halfX - halfY, centre + halfX - halfY};

        std::vector<zorv::OwnerPtr<zorv::ICurve2d>> boxEdges;
        bool boxComplete = true;
        for (int i = 0; i < 4; ++i)
        {
            // The modulo closes the loop: edge 3 runs from corner 3 back to corner 0.
            zorv::OwnerPtr<zorv::ILine3d> opEdge = zorv::ILine3d::Create(corners[i], corners[(i + 1) % 4]);
            zorv::OwnerPtr<zorv::ICurve2d> opEdge2d;
            if (opEdge)
            {
                opEdge2d = zorv::AlgorithmProject::Project(opEdge.get(), opWorkPlane.get());
            }
            // One missing edge marks the whole box as incomplete. The null is still stored, which
            // is harmless because an incomplete box is skipped before its edges are used.
            boxComplete = boxComplete && static_cast<bool>(opEdge2d);
            boxEdges.push_back(std::move(opEdge2d));

            if (drawBoxes)
            {
                zorv::OwnerPtr<zorv::IUserTransaction> opUt = zorv::IUserTransaction::Create(
                    pDocument,
                    zorv::TranslatorManager::Get()->Translate(L"QuilTemporaryDimensionInteraction", L"测试"),
                    true);
                if (!opUt)
                {
                    QUIL_WARN(L"opUt为空");
                    return;
                }
                zorv::IModelLine::Create(pDocument, opEdge.get(), 0);
                opUt->Commit();
            }
        }

        // The click is projected as the start of a line to corner 0, which puts it through the
        // same projection as the box edges and so into the same 2D coordinates.
        zorv::OwnerPtr<zorv::ILine3d> opClickLine = zorv::ILine3d::Create(point, corners[0]);
        zorv::OwnerPtr<zorv::ICurve2d> opClikPtToBoxPt1Curve;
        if (opClickLine)
        {
            opClikPtToBoxPt1Curve = zorv::AlgorithmProject::Project(opClickLine.get(), opWorkPlane.get());
        }
        if (!opClikPtToBoxPt1Curve)
        {
            QUIL_WARN(L"opClikPtToBoxPt1Curve为空");
            return;
        }
        const zorv::Vector2d clickPoint = opClikPtToBoxPt1Curve->GetStartPoint();

        // A box that does not project to four edges (no text width, a text frame without axes) cannot be hit.
        if (!boxComplete)
        {
            continue;
        }
        zorv::OwnerPtr<zorv::IPolyCurve> opPolyCurve = zorv::IPolyCurve::Create(std::move(boxEdges));
        zorv::OwnerPtr<zorv::IPolygon> opPolygon = zorv::IPolygon::Create();
        if (!opPolygon)
        {
            QUIL_WARN(L"opPolygon为空");
            return;
        }
        opPolygon->AddPolyCurve(std::move(opPolyCurve));

        const int position = zorv::AlgorithmPositionJudge::GetPosition(
            clickPoint, opPolygon.get(), zorv::Constants::DISTANCE_ITERATION_EPS);
        // Only results 1 and 2 count as a hit; with any other result the search moves on to the
        // next dimension.
        if (position != 1 && position != 2)
        {
            continue;
        }

        zorv::IElement* pDimensionElement = pDimension->GetElement();
        if (!pDimensionElement)
        {
            clickedDimension = false;
            return;
        }
        EditTemporaryDimension(pDimensionElement);
        clickedDimension = true;
        return;
    }
    clickedDimension = false;
}

// Opens the editor on a single dimension with empty initial text, unlike ProcessKeyEvent, which
// passes the typed digit. Returns false when there is no editor or the element is not a temporary
// dimension.
bool TemporaryDimensionManager::EditTemporaryDimension(const zorv::IElement* pElement)
{
    if (!m_dimensionEditor)
    {
        QUIL_WARN(L"m_dimensionEditor为空");
        return false;
    }
    const ITemporaryDimension* pTemporaryDimension =
        QuilTemporaryDimensionCommonUtils::IsTemporaryDimension(pElement);
    if (!pTemporaryDimension)
    {
        QUIL_WARN(L"pTemporaryDimension为空");
        return false;
    }
    m_dimensionEditor->BeginEdit(std::vector<zorv::ElementId>{pTemporaryDimension->GetElementId()},
                                 std::wstring());
    return true;
}

// Starts an edit of all displayed dimensions from a typed digit, which becomes the editor's
// initial text. Returns false for other keys, or without an editor or drive object.
bool TemporaryDimensionManager::ProcessKeyEvent(zorv::IUiView* pCurrentView, int key)
{
    (void)pCurrentView;
    if (!m_dimensionEditor)
    {
        return false;
    }
    if (!m_opDriveObject)
    {
        QUIL_WARN(L"m_opDriveObject为空");
        return false;
    }
    // Both the digit row (0x30 to 0x39) and the numeric keypad (0x60 to 0x69) are accepted. For
    // example, 0x35 and 0x65 both give 5.
    int digit = -1;
    if (key >= 0x30 && key <= 0x39)
    {
        digit = key - 0x30;
    }
    else if (key >= 0x60 && key <= 0x69)
    {
        digit = key - 0x60;
    }
    else
    {
        return false;
    }

    std::vector<zorv::ElementId> dimensionIds;
    for (ITemporaryDimension* temporaryDimension : m_opDriveObject->GetDisplayDimensions())
    {
        if (!temporaryDimension)
        {
            QUIL_WARN(L"temporaryDimension为空");
            continue;
        }
        dimensionIds.push_back(temporaryDimension->GetElementId());
    }
    if (!dimensionIds.empty())
    {
        m_dimensionEditor->BeginEdit(dimensionIds, std::to_wstring(digit));
    }
    // A digit counts as handled even when no dimension is displayed and no edit was started.
    return true;
}

// Takes a value from the editor to the drive object and, if Update accepts it, on to the client
// handlers. Without a drive object or a bound view the event is dropped.
void TemporaryDimensionManager::OnTemporaryDimensionInputEvent(ITemporaryDimensionInputEventArgs* pArguments)
{
    if (!pArguments)
    {
        QUIL_WARN(L"pArguments为空");
        return;
    }
    if (!m_opDriveObject)
    {
        QUIL_WARN(L"m_opDriveObject为空");
        return;
    }
    if (!m_uiView)
    {
        QUIL_WARN(L"m_uiView为空");
        return;
    }

    switch (pArguments->GetEventType())
    {
    case ValueChanged:
    {
        // The pointer form of the cast gives null when the payload holds another type, so a
        // mismatch is logged instead of throwing.
        const DimensionIdAndValue* pIdAndValue =
            zorv::any_cast<DimensionIdAndValue>(&pArguments->GetNameAndValue().second);
        if (!pIdAndValue)
        {
            QUIL_WARN(L"输入值类型无效");
            return;
        }
        const DimensionIdAndValue idAndValue = *pIdAndValue;
        // Live values go only to a drive object that answers to the proxy type, while
        // EnterFinished below accepts any drive object. QueryObject returns an untyped pointer, so
        // the type asked for and the type cast to must stay the same.
        TemporaryDimensionProxyDriveObjectBase* pProxyDriveObject =
            static_cast<TemporaryDimensionProxyDriveObjectBase*>(
                m_opDriveObject->QueryObject(TemporaryDimensionProxyDriveObjectBase::ClassType()));
        if (!pProxyDriveObject)
        {
            QUIL_WARN(L"pProxyDriveObject为空");
            return;
        }
        // While this flag is off, live values are ignored without a warning, since that is a
        // normal state.
        if (!pProxyDriveObject->m_bInputEnabled)
        {
            return;
        }
        if (!IsFiniteValue(idAndValue.second))
        {
            QUIL_WARN(L"输入值无效");
            return;
        }
        // Client handlers hear of the value only when Update returns true.
        if (pProxyDriveObject->Update(m_uiView->GetModelView(), idAndValue.first, idAndValue.second))
        {
            OnDimensionValueChanged();
        }
        break;
    }
    case EnterFinished:
    {
        const DimensionIdAndValue* pIdAndValue =
            zorv::any_cast<DimensionIdAndValue>(&pArguments->GetNameAndValue().second);
        if (!pIdAndValue)
        {
            QUIL_WARN(L"输入值类型无效");
            return;
        }
        const DimensionIdAndValue idAndValue = *pIdAndValue;
        if (!IsFiniteValue(idAndValue.second))
        {
            QUIL_WARN(L"输入值无效");
            return;
        }
        // The pointer and generation are taken before any client code runs, because they are
        // needed afterwards to tell whether this drive object still exists.
        TemporaryDimensionDriveObjectBase* pDriveObject = m_opDriveObject.get();
        const unsigned generation = m_driveObjectGeneration;
        if (pDriveObject->Update(m_uiView->GetModelView(), idAndValue.first, idAndValue.second))
        {
            OnDimensionEnterFinished();
            // A client handler may have replaced or dropped the drive object.
            if (IsCurrentDriveObject(pDriveObject, generation))
            {
                pDriveObject->RemoveInvalidTemporaryDimensions();
            }
            // The refresh is done even when a handler replaced the drive object, since the
            // accepted value or the replacement may have changed what the view shows.
            UpdateView();
        }
        break;
    }
    default:
        break;
    }
}

void TemporaryDimensionManager::OnDimensionValueChanged()
{
    NotifyDimensionEventHandlers(false);
}

void TemporaryDimensionManager::OnDimensionEnterFinished()
{
    NotifyDimensionEventHandlers(true);
}

// Shared by the live and the final notification; the flag picks the callback. Handlers are called
// in list order, and the round stops once the view or the drive object they are being told about
// is gone.
void TemporaryDimensionManager::NotifyDimensionEventHandlers(bool enterFinished)
{
    if (!m_uiView)
    {
        QUIL_WARN(L"m_uiView为空");
        return;
    }
    if (!m_opDriveObject)
    {
        QUIL_WARN(L"m_opDriveObject为空");
        return;
    }
    TemporaryDimensionDriveObjectBase* const pNotifiedDriveObject = m_opDriveObject.get();
    const unsigned generation = m_driveObjectGeneration;
    // The loop runs over a copy, because a handler that registers another one would otherwise
    // change the vector during iteration. If the first of three handlers causes the drive object
    // to be released, the generation moves from, say, 4 to 5 and the other two are not called.
    const std::vector<ITemporaryDimensionEventHandler*> handlers = m_dimensionEventHandlers;
    for (ITemporaryDimensionEventHandler* dimemsionEventHandler : handlers)
    {
        // A handler that re-entered the manager may have taken the view or the drive object away.
        if (!m_uiView || !IsCurrentDriveObject(pNotifiedDriveObject, generation))
        {
            return;
        }
        if (!dimemsionEventHandler)
        {
            QUIL_WARN(L"dimemsionEventHandler为空");
            continue;
        }
        auto* pDriveObject = static_cast<ITemporaryDimensionDriveObject*>(
            pNotifiedDriveObject->QueryObject(ITemporaryDimensionDriveObject::ClassType()));
        if (enterFinished)
        {
            dimemsionEventHandler->OnEnterFinished(m_uiView, pDriveObject);
        }
        else
        {
            dimemsionEventHandler->OnValueChanged(m_uiView, pDriveObject);
        }
    }
}

// Compares without dereferencing the pointer, so it may be called with one whose object is already
// destroyed. The generation catches a successor allocated at the same address.
bool TemporaryDimensionManager::IsCurrentDriveObject(const TemporaryDimensionDriveObjectBase* pDriveObject,
                                                     unsigned generation) const
{
    return m_opDriveObject.get() == pDriveObject && m_driveObjectGeneration == generation;
}

void TemporaryDimensionManager::OnUiViewEvent(zorv::IUiViewEventArgs* pArgs)
{
    if (!pArgs)
    {
        QUIL_WARN(L"pArgs为空");
        return;
    }
    switch (pArgs->GetType())
    {
    case 3:
        if (m_dimensionEditor)
        {
            // The input handler is unhooked before the edit ends, so input events raised by
            // EndEdit do not come back through it. The editor, view and drive object are kept,
            // unlike in case 7.
            RemoveFromInputEvent(m_dimensionEditor->GetInputEvent());
            m_dimensionEditor->EndEdit();
        }
        break;
    case 7:
        // The camera source is borrowed, so the handler is taken off it and the pointer forgotten
        // before the view is let go.
        if (m_pCameraEvent)
        {
            RemoveFromCameraEvent(m_pCameraEvent);
            m_pCameraEvent = nullptr;
        }
        // The view is cleared before the editor is released and the state cleared, so input or
        // notifications arriving during those steps stop at the null view checks.
        m_uiView = nullptr;
        ReleaseDimensionEditor();
        Clear();
        break;
    default:
        break;
    }
}

void TemporaryDimensionManager::OnPropertyPanelEvent(zorv::IPropertyPanelEventArgs* pArgs)
{
    if (!pArgs)
    {
        QUIL_WARN(L"pArgs为空");
        return;
    }
    const std::wstring itemName = pArgs->GetItemName();
    // Both names lead to a rebuild from the current selection. The comparison is exact and
    // case-sensitive, and other items are ignored.
    if (itemName == L"ComponentTypeSelectChanged" || itemName == L"ComponentTypeModified")
    {
        InitBySelection();
    }
}

} // namespace quil
