/*
 * Keeps the temporary dimensions of one drive object at a time up to date, either for a selected
 * element or for an object being drawn. A selection change runs InitBySelection, Init and
 * ProcessSelectedStatus in turn; while drawing, ProcessMouseMove picks a step by the drive
 * object's status. In both paths the reference selector gathers candidates first, and the creator
 * then builds dimensions from the selector and the drive object. Drive object, creator and
 * selector are dropped together by Clear and set up again by Init or Reset, and Init has to come
 * first because it supplies the view. The small handler classes at the end pass outside events on
 * to the manager.
 */
#include "interaction/QuilTemporaryDimensionManager.h"

#include "ITemporaryDimensionEditorCreator.h"
#include "ITemporaryDimensionProxyDriveObject.h"
#include "ITemporaryDimensionReferenceStrategyManager.h"
#include "QuilTemporaryDimensionInteractionDebug.h"
#include "TemporaryDimensionEditorInput.h"
#include "driveobjects/QuilTemporaryDimensionCreator.h"
#include "driveobjects/QuilTemporaryDimensionDriveObjectBase.h"
#include "driveobjects/QuilTemporaryDimensionProxyDriveObjectBase.h"
#include "driveobjects/QuilTemporaryDimensionSelectedDriveObject.h"
#include "references/QuilTemporaryDimensionReferenceSelector.h"

#include "brask/BraskPerformanceTimer.h"
#include "zorv/DevService.h"
#include "zorv/ObjectModel.h"

#include <algorithm>
#include <utility>

namespace
{

// Attaches a timer to its parent right after the timer is built.
struct SubtimerAttachment
{
    // Doing this in a constructor lets a namespace-level object register the subtimer during
    // static initialisation. Such an object must be declared after both timers, because statics in
    // one source file are built in the order they are written.
    SubtimerAttachment(quil::BraskPerformanceTimer& parent, quil::BraskPerformanceTimer& subtimer)
    {
        parent.AddSubtimer(&subtimer);
    }
};

// Read through IsDimensionBoxDebugOn.
zorv::DebugMode s_modelLineForDimension(L"ModelLineForDimension", L"调试显示临时尺寸框", 25, L"",
                                        QUIL_TDI_AUTHOR, QUIL_TDI_DATE);
// The top timer below is constructed with the address of this mode, so the mode is declared first.
zorv::DebugMode s_createTemporaryDimensionMode(L"CreateTemporaryDimension", L"CreateTemporaryDimension", 1,
                                               L"Performance test of temporary dimension", QUIL_TDI_AUTHOR,
                                               QUIL_TDI_DATE);
quil::BraskPerformanceTimer s_createTemporaryDimensionTimer(L"CreateTemporaryDimension",
                                                            &s_createTemporaryDimensionMode);
// Subtimers get only a name; the attachment that follows each one places it under the top timer,
// so a run is split into candidate search, self dimensions and reference dimensions.
quil::BraskPerformanceTimer s_updateSelectorTimer(L"UpdateSelector");
SubtimerAttachment s_updateSelectorAttachment(s_createTemporaryDimensionTimer, s_updateSelectorTimer);
quil::BraskPerformanceTimer s_createSelfDimensionTimer(L"CreateSelfDimension");
SubtimerAttachment s_createSelfDimensionAttachment(s_createTemporaryDimensionTimer,
                                                   s_createSelfDimensionTimer);
quil::BraskPerformanceTimer s_createReferenceDimensionTimer(L"CreateReferenceDimension");
SubtimerAttachment s_createReferenceDimensionAttachment(s_createTemporaryDimensionTimer,
                                                        s_createReferenceDimensionTimer);

// Ends the top timer and hands its result over.
void FinishTopTimer()
{
    // The order matters: the measurement is closed before it is reported, and reset only after
    // that, so the next selection or mouse move starts a fresh one.
    s_createTemporaryDimensionTimer.EndCalculating();
    s_createTemporaryDimensionTimer.ReportResult();
    s_createTemporaryDimensionTimer.Reset();
}

// A missing view or model view counts as "not 3D". Callers that leave early for 3D views therefore
// carry on in that case and rely on their own later checks.
bool GetIsIn3DView(zorv::IUiView* pUiView)
{
    if (!pUiView)
    {
        QUIL_WARN(L"pUiView为空");
        return false;
    }
    zorv::IModelView* pModelView = pUiView->GetModelView();
    if (!pModelView)
    {
        QUIL_WARN(L"pModelView为空");
        return false;
    }
    return pModelView->GetViewType() == L"View3DViewType";
}

// A snap that places a point: none for a free point in the work plane or on a tracking line.
const zorv::ISnap* GetEffectiveSnap(const zorv::ISnap* snap)
{
    if (!snap)
    {
        return nullptr;
    }
    const int snapType = snap->GetSnapType();
    // For example, type 0x10 yields nullptr and the point is treated as free, while type 1 is
    // returned as the same pointer that came in, not a copy.
    if (snapType == 0 || snapType == 0x10 || snapType == 0x11)
    {
        return nullptr;
    }
    return snap;
}

// Returns nullptr both for a missing drive object and for one that is not a proxy, so callers need
// a single test. The static_cast starts from an untyped pointer and is valid only because
// QueryObject was asked for exactly the type being cast to.
quil::TemporaryDimensionProxyDriveObjectBase* AsProxy(quil::TemporaryDimensionDriveObjectBase* pDriveObject)
{
    if (!pDriveObject)
    {
        return nullptr;
    }
    return static_cast<quil::TemporaryDimensionProxyDriveObjectBase*>(
        pDriveObject->QueryObject(quil::TemporaryDimensionProxyDriveObjectBase::ClassType()));
}

} // namespace

namespace quil
{

const char* TemporaryDimensionManager::ClassType()
{
    // The lookup runs once, on the first call; later calls return the stored pointer.
    static const char* const s_classType = zorv::UniqueString::Find("TemporaryDimensionManager");
    return s_classType;
}

TemporaryDimensionManager::TemporaryDimensionManager()
{
    // The handlers are created once and kept for the manager's whole life, so the Add and Remove
    // methods pass the same handler address. Each is given a bare pointer back to this manager,
    // which owns it.
    m_opInputEventHandler = zorv::MakeOwner<TemporaryDimensionInputEventHandler>(this);
    m_opSelectionChangeEventHandler = zorv::MakeOwner<TemporaryDimensionSelectionChangeEventHandler>(this);
    m_opUiViewEventHandler = zorv::MakeOwner<TemporaryDimensionUiViewEventHandler>(this);
    m_opPropertyPanelEventHandler = zorv::MakeOwner<TemporaryDimensionPropertyPanelEventHandler>(this);
    m_opCameraEventHandler = zorv::MakeOwner<TemporaryDimensionCameraEventHandler>(this);
}

// Detaches from the editor's input event and from the camera event while the handlers still exist,
// then releases the members. Resetting a handler first would leave the event with a pointer to a
// destroyed object.
TemporaryDimensionManager::~TemporaryDimensionManager()
{
    if (m_dimensionEditor)
    {
        RemoveFromInputEvent(m_dimensionEditor->GetInputEvent());
    }
    if (m_pCameraEvent)
    {
        RemoveFromCameraEvent(m_pCameraEvent);
        m_pCameraEvent = nullptr;
    }
    else if (m_uiView)
    {
        // Reached when a view is remembered but no camera event is, for example after an Init that
        // switched views and then returned early.
        RemoveFromCameraEvent(m_uiView->GetCameraChangedEvent());
    }

    m_opCameraEventHandler.reset();
    m_opPropertyPanelEventHandler.reset();
    // The listed handlers are not owned, so they are dropped without being deleted; swapping with
    // an empty vector also gives up the storage.
    std::vector<ITemporaryDimensionEventHandler*>().swap(m_dimensionEventHandlers);
    m_opUiViewEventHandler.reset();
    m_opSelectionChangeEventHandler.reset();
    m_opInputEventHandler.reset();
    m_opTemporaryDimensionReferenceSelector.reset();
    m_opTemporaryDimensionCreator.reset();
    m_opDriveObject.reset();
    m_dimensionEditor.reset();
}

const char* TemporaryDimensionManager::ObjectKind() const
{
    return TemporaryDimensionManager::ClassType();
}

// Answers for two types only, the concrete class and its manager interface, and gives nullptr for
// the rest. The interface case casts to the base before the pointer becomes void*, since a base
// subobject may sit at a different address and the caller will cast the result straight to the
// interface.
void* TemporaryDimensionManager::QueryObject(const char* classType) const
{
    if (zorv::IsSameClassType(classType, TemporaryDimensionManager::ClassType()))
    {
        return const_cast<TemporaryDimensionManager*>(this);
    }
    if (zorv::IsSameClassType(classType, ITemporaryDimensionManager::ClassType()))
    {
        return static_cast<ITemporaryDimensionManager*>(const_cast<TemporaryDimensionManager*>(this));
    }
    return nullptr;
}

// The event is not remembered here, so detaching needs the caller to pass it again to
// RemoveFromSelectionChangeEvent. A null event only logs a warning, as in the other Add and Remove
// methods below.
void TemporaryDimensionManager::AddToSelectionChangeEvent(zorv::ISelectionChangeEvent* pSelectionEvent)
{
    if (!pSelectionEvent)
    {
        QUIL_WARN(L"pSelectionEvent为空");
        return;
    }
    pSelectionEvent->AddHandler(m_opSelectionChangeEventHandler.get());
}

void TemporaryDimensionManager::RemoveFromSelectionChangeEvent(zorv::ISelectionChangeEvent* pSelectionEvent)
{
    if (!pSelectionEvent)
    {
        QUIL_WARN(L"pSelectionEvent为空");
        return;
    }
    pSelectionEvent->RemoveHandler(m_opSelectionChangeEventHandler.get());
}

void TemporaryDimensionManager::AddToUiViewEvent(zorv::IUiViewEvent* pUiViewEvent)
{
    if (!pUiViewEvent)
    {
        QUIL_WARN(L"pUiViewEvent为空");
        return;
    }
    pUiViewEvent->AddHandler(m_opUiViewEventHandler.get());
}

// Takes off the same handler object that AddToUiViewEvent put on.
void TemporaryDimensionManager::RemoveFromUiViewEvent(zorv::IUiViewEvent* pUiViewEvent)
{
    if (!pUiViewEvent)
    {
        QUIL_WARN(L"pUiViewEvent为空");
        return;
    }
    pUiViewEvent->RemoveHandler(m_opUiViewEventHandler.get());
}

void TemporaryDimensionManager::AddPropertyPanelEvent(zorv::IPropertyPanelEvent* pPropertyPanelEvent)
{
    if (!pPropertyPanelEvent)
    {
        QUIL_WARN(L"pPropertyPanelEvent为空");
        return;
    }
    pPropertyPanelEvent->AddHandler(m_opPropertyPanelEventHandler.get());
}

void TemporaryDimensionManager::RemoveFromPropertyPanelEvent(zorv::IPropertyPanelEvent* pPropertyPanelEvent)
{
    if (!pPropertyPanelEvent)
    {
        QUIL_WARN(L"pPropertyPanelEvent为空");
        return;
    }
    pPropertyPanelEvent->RemoveHandler(m_opPropertyPanelEventHandler.get());
}

// Does not record the event. Init does that in m_pCameraEvent, and the destructor and
// UntrackCameraEventOtherThan depend on that record to detach later.
void TemporaryDimensionManager::AddCameraEvent(zorv::ICameraChangedEvent* pCameraEvent)
{
    if (!pCameraEvent)
    {
        QUIL_WARN(L"pCameraEvent为空");
        return;
    }
    pCameraEvent->AddHandler(m_opCameraEventHandler.get());
}

void TemporaryDimensionManager::RemoveFromCameraEvent(zorv::ICameraChangedEvent* pCameraEvent)
{
    if (!pCameraEvent)
    {
        QUIL_WARN(L"pCameraEvent为空");
        return;
    }
    pCameraEvent->RemoveHandler(m_opCameraEventHandler.get());
}

// Init calls this with the event of the editor it has just created; ReleaseDimensionEditor and the
// destructor undo it.
void TemporaryDimensionManager::AddToInputEvent(ITemporaryDimensionInputEvent* pInputEvent)
{
    if (!pInputEvent)
    {
        QUIL_WARN(L"pInputEvent为空");
        return;
    }
    pInputEvent->AddHandler(m_opInputEventHandler.get());
}

void TemporaryDimensionManager::RemoveFromInputEvent(ITemporaryDimensionInputEvent* pInputEvent)
{
    if (!pInputEvent)
    {
        QUIL_WARN(L"pInputEvent为空");
        return;
    }
    pInputEvent->RemoveHandler(m_opInputEventHandler.get());
}

// Detaches from the tracked camera event unless it is the one about to be used. Afterwards
// m_pCameraEvent is either null or equal to the argument: going from event A to B detaches A and
// leaves null, going from A to A changes nothing. Init relies on this to decide whether to attach.
void TemporaryDimensionManager::UntrackCameraEventOtherThan(const zorv::ICameraChangedEvent* pCameraEvent)
{
    if (m_pCameraEvent && m_pCameraEvent != pCameraEvent)
    {
        RemoveFromCameraEvent(m_pCameraEvent);
        m_pCameraEvent = nullptr;
    }
}

void TemporaryDimensionManager::ReleaseDimensionEditor()
{
    if (!m_dimensionEditor)
    {
        return;
    }
    // The input event is obtained from the editor, so the handler has to come off before the
    // editor is reset.
    RemoveFromInputEvent(m_dimensionEditor->GetInputEvent());
    m_dimensionEditor.reset();
}

// Starts a session for a view and a drive object, taking ownership of the object. Bad arguments
// are turned down before Clear, so the current session survives them. A failure after that returns
// false with the old session gone and the new one only partly set up; the processing methods test
// for missing members themselves.
bool TemporaryDimensionManager::Init(zorv::IUiView* pCurrentView,
                                     zorv::OwnerPtr<ITemporaryDimensionDriveObject> driveObject)
{
    if (!pCurrentView)
    {
        QUIL_WARN(L"pCurrentView为空");
        return false;
    }
    if (!driveObject)
    {
        QUIL_WARN(L"pDriveObject为空");
        return false;
    }
    zorv::IUiDocument* pUiDoc = pCurrentView->GetUiDocument();
    if (!pUiDoc)
    {
        QUIL_WARN(L"pUiDoc为空");
        return false;
    }

    // Must run while m_uiView still names the previous view, because clearing the dimensions also
    // refreshes that view.
    Clear();

    zorv::ICameraChangedEvent* pCameraEvent = pCurrentView->GetCameraChangedEvent();
    UntrackCameraEventOtherThan(pCameraEvent);
    m_uiView = pCurrentView;

    // Null when the object does not derive from TemporaryDimensionDriveObjectBase, the class whose
    // type and status fields the rest of the code reads.
    m_opDriveObject = zorv::DynamicCastOwnerPtr<TemporaryDimensionDriveObjectBase>(std::move(driveObject));
    if (!m_opDriveObject)
    {
        QUIL_WARN(L"m_opDriveObject为空");
        return false;
    }

    RenewReferenceSelector(pUiDoc->GetDbDocument());

    // The creator is chosen by the element type of the drive object, so a new drive object always
    // calls for a new creator.
    m_opTemporaryDimensionCreator = TemporaryDimensionCreatorFactory::Create(m_opDriveObject->m_elementType);
    if (!m_opTemporaryDimensionCreator)
    {
        QUIL_WARN(L"m_opTemporaryDimensionCreator为空");
        return false;
    }

    ITemporaryDimensionReferenceStrategyManager* pStrategyManager =
        ITemporaryDimensionReferenceStrategyManager::Get();
    ITemporaryDimensionEditorCreator* pEditorCreator =
        pStrategyManager ? pStrategyManager->GetEditorCreator() : nullptr;
    // Without a strategy manager or an editor creator, Init goes on and leaves m_dimensionEditor
    // as it was.
    if (pEditorCreator)
    {
        zorv::OwnerPtr<ITemporaryDimensionEditor> opEditor = pEditorCreator->CreateEditor();
        // The old editor is detached and released before the member is overwritten, so its input
        // event does not keep a link to this manager's handler.
        ReleaseDimensionEditor();
        m_dimensionEditor = std::move(opEditor);
        if (!m_dimensionEditor)
        {
            QUIL_WARN(L"m_dimensionEditor为空");
            return false;
        }
        TemporaryDimensionEditorInput editorInput;
        // Tells the editor which view it works in.
        editorInput.viewId = pCurrentView->GetId();
        m_dimensionEditor->SetEditorInput(editorInput);
        AddToInputEvent(m_dimensionEditor->GetInputEvent());
    }

    // On a repeated Init with the same view the event equals m_pCameraEvent and the handler is
    // already attached, so adding it again is skipped. A null event goes through to AddCameraEvent
    // for its warning, and null is recorded.
    if (!pCameraEvent || pCameraEvent != m_pCameraEvent)
    {
        AddCameraEvent(pCameraEvent);
        m_pCameraEvent = pCameraEvent;
    }
    return true;
}

// Swaps the drive object but keeps the view, the editor and the camera subscription from the last
// Init. A null object is ignored and the current one stays. If no view has been set, the selector
// stays empty and ProcessMouseMove returns false for a view that is not 3D.
void TemporaryDimensionManager::Reset(zorv::OwnerPtr<ITemporaryDimensionDriveObject> driveObject)
{
    if (!driveObject)
    {
        return;
    }
    Clear();

    m_opDriveObject = zorv::DynamicCastOwnerPtr<TemporaryDimensionDriveObjectBase>(std::move(driveObject));
    if (!m_opDriveObject)
    {
        QUIL_WARN(L"m_opDriveObject为空");
        return;
    }
    m_opTemporaryDimensionCreator = TemporaryDimensionCreatorFactory::Create(m_opDriveObject->m_elementType);

    if (!m_uiView)
    {
        QUIL_WARN(L"m_uiView为空");
        return;
    }
    zorv::IUiDocument* pUiDoc = m_uiView->GetUiDocument();
    if (!pUiDoc)
    {
        QUIL_WARN(L"pUiDoc为空");
        return;
    }
    RenewReferenceSelector(pUiDoc->GetDbDocument());
}

void TemporaryDimensionManager::Clear()
{
    // Comes first because the dimensions are removed through the drive object, which is released
    // just below.
    ClearTemporaryDimensions();
    // Changes with every Clear, so a value noted earlier no longer matches once that drive object
    // has been dropped.
    ++m_driveObjectGeneration;
    m_opDriveObject.reset();
    m_opTemporaryDimensionCreator.reset();
    // The selector's kept searches are moved out so the next selector can take them over. The test
    // matters when Clear runs twice in a row, as in InitBySelection followed by Init: the second
    // call finds no selector and leaves m_spKeptSearches untouched instead of losing it.
    if (m_opTemporaryDimensionReferenceSelector)
    {
        m_spKeptSearches = m_opTemporaryDimensionReferenceSelector->ReleaseKeptSearches();
    }
    m_opTemporaryDimensionReferenceSelector.reset();
}

// Builds a selector for the current drive object and hands it the searches kept from the one
// before. The selector receives a bare pointer to the drive object, so this has to be called again
// whenever that object is replaced, and only after m_opDriveObject is set.
void TemporaryDimensionManager::RenewReferenceSelector(zorv::IDocument* pDoc)
{
    if (m_opTemporaryDimensionReferenceSelector)
    {
        m_spKeptSearches = m_opTemporaryDimensionReferenceSelector->ReleaseKeptSearches();
    }
    m_opTemporaryDimensionReferenceSelector =
        zorv::MakeOwner<TemporaryDimensionReferenceSelector>(pDoc, m_opDriveObject.get());
    m_opTemporaryDimensionReferenceSelector->AdoptKeptSearches(std::move(m_spKeptSearches));
}

void TemporaryDimensionManager::ClearTemporaryDimensions()
{
    // An edit in progress is ended before the dimensions it may belong to are removed.
    if (m_dimensionEditor && m_dimensionEditor->IsEditing())
    {
        m_dimensionEditor->EndEdit();
    }
    if (m_opDriveObject)
    {
        m_opDriveObject->ClearTemporaryDimensions();
    }
    UpdateView();
}

// Does nothing without a view, which is the normal case when Clear runs before the first Init.
void TemporaryDimensionManager::UpdateView()
{
    if (!m_uiView)
    {
        return;
    }
    if (zorv::IUiDocument* pUiDoc = m_uiView->GetUiDocument())
    {
        pUiDoc->UpdateView(false);
    }
}

// Asks the object for the interface through QueryObject, so the result can be null even when a
// drive object is set.
ITemporaryDimensionDriveObject* TemporaryDimensionManager::GetDriveObject()
{
    if (!m_opDriveObject)
    {
        return nullptr;
    }
    return static_cast<ITemporaryDimensionDriveObject*>(
        m_opDriveObject->QueryObject(ITemporaryDimensionDriveObject::ClassType()));
}

void TemporaryDimensionManager::AddDimensionEventHandler(ITemporaryDimensionEventHandler* pHandler)
{
    if (!pHandler)
    {
        QUIL_WARN(L"pHandler为空");
        return;
    }
    // Adding the same handler twice has no effect, so it is listed once.
    if (std::find(m_dimensionEventHandlers.begin(), m_dimensionEventHandlers.end(), pHandler) !=
        m_dimensionEventHandlers.end())
    {
        return;
    }
    m_dimensionEventHandlers.push_back(pHandler);
}

// Rebuilds the session from the current selection. Clearing comes first, so each early return
// below leaves the screen without temporary dimensions, which is the wanted result for an empty or
// unsuitable selection.
void TemporaryDimensionManager::InitBySelection()
{
    Clear();

    zorv::IUiDocumentViewManager* pViewManager = zorv::IUiDocumentViewManager::Get();
    zorv::IUiDocument* pUiDoc = pViewManager ? pViewManager->GetCurrentUiDocument() : nullptr;
    if (!pUiDoc)
    {
        QUIL_WARN(L"pUiDoc为空");
        return;
    }
    zorv::IDocument* pDoc = pUiDoc->GetDbDocument();
    if (!pDoc)
    {
        QUIL_WARN(L"pDoc为空");
        return;
    }
    // pViewManager needs no test here: a document was found above, and that is possible only with
    // a view manager.
    zorv::IUiView* pUiView = pViewManager->GetCurrentUiView();
    if (!pUiView)
    {
        QUIL_WARN(L"pUiView为空");
        return;
    }

    zorv::ISelection* pSelection = zorv::ISelection::Get();
    if (!pSelection)
    {
        return;
    }
    const std::vector<zorv::OwnerPtr<zorv::IGraphicsNodeReference>>& selectedElementGraphicNodeRefs =
        pSelection->GetGraphicsNodeReferences();
    // Dimensions are made for a single selected node only; with none or with three, for instance,
    // the method stops here.
    if (selectedElementGraphicNodeRefs.size() != 1)
    {
        return;
    }
    const zorv::IGraphicsNodeReference* pNodeReference = selectedElementGraphicNodeRefs.begin()->get();
    if (!pNodeReference)
    {
        QUIL_WARN(L"*selectedElementGraphicNodeRefs.begin() 为空");
        return;
    }
    zorv::IElement* pElement = pDoc->GetElement(pNodeReference->GetElementId());
    if (!pElement)
    {
        return;
    }
    if (!pElement->GetBasicInformation())
    {
        QUIL_WARN(L"pBasicInfo为空");
        return;
    }
    ITemporaryDimensionReferenceStrategyManager* pStrategyManager =
        ITemporaryDimensionReferenceStrategyManager::Get();
    // The strategy manager decides for this model view and element whether dimensions are wanted.
    // Without one, none are created.
    if (!pStrategyManager ||
        !pStrategyManager->NeedToCreateTemporaryDimension(pUiView->GetModelView(), pElement))
    {
        return;
    }

    zorv::OwnerPtr<TemporaryDimensionSelectedDriveObject> opDriveObject =
        zorv::MakeOwner<TemporaryDimensionSelectedDriveObject>(pElement);
    // The element type is set when the drive object is constructed. Type -1 ends with a warning
    // and type 4 ends silently; in both cases Init is not reached and the manager stays cleared.
    if (opDriveObject->m_elementType == -1)
    {
        QUIL_WARN(L"未知的驱动对象");
        return;
    }
    if (opDriveObject->m_elementType == 4)
    {
        return;
    }
    // Has to be set before processing, since ProcessSelectedStatus refuses any other status.
    opDriveObject->SetDriveObjectStatus(Selected);

    // The result is not tested here, as ProcessSelectedStatus checks the drive object, selector
    // and creator for itself before using them in a view that is not 3D.
    Init(pUiView, zorv::OwnerPtr<ITemporaryDimensionDriveObject>(std::move(opDriveObject)));

    // Started after Init, so the timing covers the candidate search and the creation of dimensions
    // but not the setup.
    s_createTemporaryDimensionTimer.BeginCalculating();
    ProcessSelectedStatus(pUiView);
    FinishTopTimer();
}

// Updates the candidates, then creates the self dimensions, then the reference dimensions. A
// failed step ends the method, so reference dimensions are not attempted when self dimensions
// fail. A 3D view gets no dimensions, and that counts as success.
bool TemporaryDimensionManager::ProcessSelectedStatus(zorv::IUiView* pCurrentView)
{
    if (GetIsIn3DView(pCurrentView))
    {
        return true;
    }
    if (!m_opDriveObject)
    {
        QUIL_WARN(L"m_opDriveObject为空");
        return false;
    }
    if (m_opDriveObject->m_driveObjectStatus != Selected)
    {
        QUIL_WARN(L"状态不匹配");
        return false;
    }
    // Used only as a type check: the status alone does not prove that the object is a selected
    // drive object. The creator below is given the base pointer.
    auto* pDriveObject = static_cast<TemporaryDimensionSelectedDriveObject*>(
        m_opDriveObject->QueryObject(TemporaryDimensionSelectedDriveObject::ClassType()));
    if (!pDriveObject)
    {
        QUIL_WARN(L"pDriveObject为空");
        return false;
    }
    if (!m_opTemporaryDimensionReferenceSelector)
    {
        QUIL_WARN(L"m_opTemporaryDimensionReferenceSelector为空");
        return false;
    }

    s_updateSelectorTimer.BeginCalculating();
    m_opTemporaryDimensionReferenceSelector->UpdateCandidates(pCurrentView);
    s_updateSelectorTimer.EndCalculating();

    if (!m_opTemporaryDimensionCreator)
    {
        QUIL_WARN(L"m_opTemporaryDimensionCreator为空");
        return false;
    }

    s_createSelfDimensionTimer.BeginCalculating();
    const bool selfCreated = m_opTemporaryDimensionCreator->CreateSelfDimension(
        pCurrentView, m_opTemporaryDimensionReferenceSelector.get(), m_opDriveObject.get());
    // Stopped before the result is tested, so a failed creation does not leave the subtimer
    // running.
    s_createSelfDimensionTimer.EndCalculating();
    if (!selfCreated)
    {
        QUIL_WARN(L"创建自身尺寸标注失败");
        return false;
    }

    s_createReferenceDimensionTimer.BeginCalculating();
    const bool referenceCreated = m_opTemporaryDimensionCreator->CreateReferenceDimension(
        pCurrentView, m_opTemporaryDimensionReferenceSelector.get(), m_opDriveObject.get());
    s_createReferenceDimensionTimer.EndCalculating();
    if (!referenceCreated)
    {
        QUIL_WARN(L"创建参照尺寸标注失败");
        return false;
    }
    return true;
}

void TemporaryDimensionManager::OnCameraChanged()
{
    // Candidates that have not been built yet are left alone; the next mouse move builds them
    // through NeedUpdateSelector.
    if (!m_opTemporaryDimensionReferenceSelector || !m_opTemporaryDimensionReferenceSelector->m_bUpdated)
    {
        return;
    }
    // For a selected element the candidates are gathered once, when the selection is processed,
    // and a camera change does not gather them again.
    if (!m_opDriveObject || m_opDriveObject->m_driveObjectStatus == Selected)
    {
        return;
    }
    m_opTemporaryDimensionReferenceSelector->UpdateCandidates(m_uiView);
}

bool TemporaryDimensionManager::IsDimensionBoxDebugOn()
{
    return s_modelLineForDimension.IsOn();
}

// Drawing mode.

void TemporaryDimensionManager::SetDriveObjectStatus(DriveObjectStatus status)
{
    // The new status is stored before the candidates are refreshed, so the selector, which was
    // built on this same drive object, runs with it in place. After Clear both members are null
    // and the call does nothing.
    if (m_opDriveObject)
    {
        m_opDriveObject->SetDriveObjectStatus(status);
    }
    if (m_opTemporaryDimensionReferenceSelector)
    {
        m_opTemporaryDimensionReferenceSelector->UpdateCandidates(m_uiView);
    }
}

// Keeps ProcessMouseMove from searching again on every move. Candidates are rebuilt when they have
// not been built yet or when an object on a host has changed host; an object without a host reuses
// its first result until something else updates it. IsHostChanged is asked only when the object is
// on a host.
bool TemporaryDimensionManager::NeedUpdateSelector()
{
    if (!m_opTemporaryDimensionReferenceSelector || !m_opDriveObject)
    {
        return false;
    }
    if (!m_opTemporaryDimensionReferenceSelector->m_bUpdated)
    {
        return true;
    }
    return m_opDriveObject->IsOnHost() && m_opDriveObject->IsHostChanged();
}

// Handles one mouse move while drawing. It refreshes the candidates if needed, then runs the step
// that matches the drive object's status. The return value is false when a required member is
// missing or the step fails; in a 3D view it is true with nothing done.
bool TemporaryDimensionManager::ProcessMouseMove(zorv::IUiView* pCurrentView, const zorv::Vector3d& point,
                                                 const zorv::ISnap* snap, zorv::Vector3d* pointOut)
{
    if (GetIsIn3DView(pCurrentView))
    {
        return true;
    }
    if (!m_opDriveObject)
    {
        QUIL_WARN(L"m_opDriveObject为空");
        return false;
    }
    if (!m_opTemporaryDimensionReferenceSelector)
    {
        QUIL_WARN(L"m_opTemporaryDimensionReferenceSelector为空");
        return false;
    }

    // Started after the early returns above, so each start is matched by the FinishTopTimer call
    // after the switch.
    s_createTemporaryDimensionTimer.BeginCalculating();
    if (NeedUpdateSelector())
    {
        s_updateSelectorTimer.BeginCalculating();
        m_opTemporaryDimensionReferenceSelector->UpdateCandidates(pCurrentView);
        s_updateSelectorTimer.EndCalculating();
    }

    const DriveObjectStatus status = m_opDriveObject->m_driveObjectStatus;
    // From here on a null snap means either no snap at all or one that does not fix the point.
    const zorv::ISnap* pEffectiveSnap = GetEffectiveSnap(snap);
    bool succeeded = true;
    switch (status)
    {
    // These statuses have no point to follow, so the move succeeds without touching the
    // dimensions.
    case 0:
    case 5:
    case 6:
        break;
    case SelectingFirstPoint:
        // Only the first point is reported back to the caller, so the other two steps do not
        // receive pointOut.
        succeeded = ProcessSelectingFirstPointStatus(pCurrentView, point, pEffectiveSnap, pointOut);
        break;
    case SelectingSecondPoint:
        succeeded = ProcessSelectingSecondPointStatus(pCurrentView, point, pEffectiveSnap);
        break;
    case SelectingThirdPoint:
        succeeded = ProcessSelectingThirdPointStatus(pCurrentView, point, pEffectiveSnap);
        break;
    // An unexpected status is logged, but succeeded stays true and the caller sees a successful
    // move.
    default:
        QUIL_WARN(L"异常状态");
        break;
    }
    FinishTopTimer();

    if (!succeeded)
    {
        QUIL_WARN(L"状态更新失败");
        return false;
    }
    return true;
}

// Moves point 0 of the proxy to the cursor and creates reference dimensions for it. Self
// dimensions begin with the second point.
bool TemporaryDimensionManager::ProcessSelectingFirstPointStatus(zorv::IUiView* pCurrentView,
                                                                 const zorv::Vector3d& point,
                                                                 const zorv::ISnap* snap,
                                                                 zorv::Vector3d* pointOut)
{
    if (!m_opDriveObject)
    {
        QUIL_WARN(L"m_opDriveObject为空");
        return false;
    }
    if (m_opDriveObject->m_driveObjectStatus != SelectingFirstPoint)
    {
        QUIL_WARN(L"状态不匹配");
        return false;
    }
    if (!m_opTemporaryDimensionCreator)
    {
        QUIL_WARN(L"m_opTemporaryDimensionCreator为空");
        return false;
    }
    // Cleared before the proxy is looked up, so the previous move's dimensions disappear even if
    // the steps below fail.
    ClearTemporaryDimensions();

    TemporaryDimensionProxyDriveObjectBase* pProxyDriveObject = AsProxy(m_opDriveObject.get());
    if (!pProxyDriveObject)
    {
        QUIL_WARN(L"proxyDriveObject为空");
        return false;
    }
    pProxyDriveObject->UpdatePoint(0, point, snap);

    s_createReferenceDimensionTimer.BeginCalculating();
    const bool created = m_opTemporaryDimensionCreator->CreateReferenceDimension(
        pCurrentView, m_opTemporaryDimensionReferenceSelector.get(), m_opDriveObject.get());
    s_createReferenceDimensionTimer.EndCalculating();
    if (!created)
    {
        QUIL_WARN(L"创建参照尺寸标注失败");
        return false;
    }
    // Read back from the proxy instead of copied from the input, so the caller gets the position
    // the proxy actually holds. On each failing path pointOut keeps its old value.
    if (pointOut)
    {
        *pointOut = pProxyDriveObject->GetPoint(0);
    }
    return true;
}

// Moves point 1 of the proxy and creates the object's own dimensions in place of the reference
// dimensions of the first step.
bool TemporaryDimensionManager::ProcessSelectingSecondPointStatus(zorv::IUiView* pCurrentView,
                                                                  const zorv::Vector3d& point,
                                                                  const zorv::ISnap* snap)
{
    if (!m_opDriveObject)
    {
        QUIL_WARN(L"m_opDriveObject为空");
        return false;
    }
    if (m_opDriveObject->m_driveObjectStatus != SelectingSecondPoint)
    {
        QUIL_WARN(L"状态不匹配");
        return false;
    }
    if (!m_opTemporaryDimensionCreator)
    {
        QUIL_WARN(L"m_opTemporaryDimensionCreator为空");
        return false;
    }
    TemporaryDimensionProxyDriveObjectBase* pProxyDriveObject = AsProxy(m_opDriveObject.get());
    if (!pProxyDriveObject)
    {
        QUIL_WARN(L"proxyDriveObject为空");
        return false;
    }
    // The proxy is checked and updated before the old dimensions are cleared, so an object that is
    // not a proxy leaves the earlier dimensions on screen.
    pProxyDriveObject->UpdatePoint(1, point, snap);
    ClearTemporaryDimensions();

    s_createSelfDimensionTimer.BeginCalculating();
    const bool created = m_opTemporaryDimensionCreator->CreateSelfDimension(
        pCurrentView, m_opTemporaryDimensionReferenceSelector.get(), m_opDriveObject.get());
    s_createSelfDimensionTimer.EndCalculating();
    if (!created)
    {
        QUIL_WARN(L"创建自身尺寸标注失败");
        return false;
    }
    return true;
}

// Works like the second step but moves point 2; this method itself does not set points 0 and 1.
bool TemporaryDimensionManager::ProcessSelectingThirdPointStatus(zorv::IUiView* pCurrentView,
                                                                 const zorv::Vector3d& point,
                                                                 const zorv::ISnap* snap)
{
    if (!m_opDriveObject)
    {
        QUIL_WARN(L"m_opDriveObject为空");
        return false;
    }
    if (m_opDriveObject->m_driveObjectStatus != SelectingThirdPoint)
    {
        QUIL_WARN(L"状态不匹配");
        return false;
    }
    if (!m_opTemporaryDimensionCreator)
    {
        QUIL_WARN(L"m_opTemporaryDimensionCreator为空");
        return false;
    }
    TemporaryDimensionProxyDriveObjectBase* pProxyDriveObject = AsProxy(m_opDriveObject.get());
    if (!pProxyDriveObject)
    {
        QUIL_WARN(L"proxyDriveObject为空");
        return false;
    }
    pProxyDriveObject->UpdatePoint(2, point, snap);
    ClearTemporaryDimensions();

    s_createSelfDimensionTimer.BeginCalculating();
    const bool created = m_opTemporaryDimensionCreator->CreateSelfDimension(
        pCurrentView, m_opTemporaryDimensionReferenceSelector.get(), m_opDriveObject.get());
    s_createSelfDimensionTimer.EndCalculating();
    if (!created)
    {
        QUIL_WARN(L"创建自身尺寸标注失败");
        return false;
    }
    return true;
}

bool TemporaryDimensionManager::AddHorizontalOrVerticalIndicator(zorv::IUiView* pCurrentView,
                                                                 bool sameCategory)
{
    (void)sameCategory;
    if (!pCurrentView)
    {
        QUIL_WARN(L"pCurrentView为空");
        return false;
    }
    zorv::IUiDocument* pUiDoc = pCurrentView->GetUiDocument();
    if (!pUiDoc || !pUiDoc->GetDbDocument())
    {
        QUIL_WARN(L"pDoc为空");
        return false;
    }
    ITemporaryDimensionDriveObject* pDriveObject = GetDriveObject();
    if (!pDriveObject || !pDriveObject->QueryObject(ITemporaryDimensionProxyDriveObject::ClassType()))
    {
        return false;
    }
    // The cast gives null both when no action is running and when the running one is not a pick
    // point action, so one test covers both.
    auto* pAction = dynamic_cast<zorv::IPickPointAction*>(zorv::IActionManager::CurrentAction());
    if (!pAction)
    {
        return false;
    }
    if (zorv::IPickPointActionAuxiliary* pAuxiliary = pAction->GetAuxiliary())
    {
        pAuxiliary->Enable(false);
    }
    return false;
}

} // namespace quil

// Handlers.

TemporaryDimensionInputEventHandler::TemporaryDimensionInputEventHandler(
    quil::TemporaryDimensionManager* pManager)
    : m_pManager(pManager)
{
}

TemporaryDimensionInputEventHandler::~TemporaryDimensionInputEventHandler() = default;

// The arguments are passed on unchecked, so a null reaches the manager's method. A handler built
// without a manager ignores the event.
void TemporaryDimensionInputEventHandler::On(quil::ITemporaryDimensionInputEventArgs* args)
{
    if (m_pManager)
    {
        m_pManager->OnTemporaryDimensionInputEvent(args);
    }
}

TemporaryDimensionSelectionChangeEventHandler::TemporaryDimensionSelectionChangeEventHandler(
    quil::TemporaryDimensionManager* pManager)
    : m_pManager(pManager)
{
}

TemporaryDimensionSelectionChangeEventHandler::~TemporaryDimensionSelectionChangeEventHandler() = default;

// The arguments only have to be present. Their content is not used, because InitBySelection reads
// the current selection itself.
void TemporaryDimensionSelectionChangeEventHandler::On(zorv::ISelectionChangeEventArgs* args)
{
    if (m_pManager && args)
    {
        m_pManager->InitBySelection();
    }
}

TemporaryDimensionUiViewEventHandler::TemporaryDimensionUiViewEventHandler(
    quil::TemporaryDimensionManager* pManager)
    : m_pManager(pManager)
{
}

TemporaryDimensionUiViewEventHandler::~TemporaryDimensionUiViewEventHandler() = default;

// Passes the view event on as it came, null arguments included.
void TemporaryDimensionUiViewEventHandler::On(zorv::IUiViewEventArgs* args)
{
    if (m_pManager)
    {
        m_pManager->OnUiViewEvent(args);
    }
}

TemporaryDimensionPropertyPanelEventHandler::TemporaryDimensionPropertyPanelEventHandler(
    quil::TemporaryDimensionManager* pManager)
    : m_pManager(pManager)
{
}

TemporaryDimensionPropertyPanelEventHandler::~TemporaryDimensionPropertyPanelEventHandler() = default;

// Like the view handler, it leaves checking the arguments to the manager.
void TemporaryDimensionPropertyPanelEventHandler::On(zorv::IPropertyPanelEventArgs* args)
{
    if (m_pManager)
    {
        m_pManager->OnPropertyPanelEvent(args);
    }
}

TemporaryDimensionCameraEventHandler::TemporaryDimensionCameraEventHandler(
    quil::TemporaryDimensionManager* pManager)
    : m_pManager(pManager)
{
}

TemporaryDimensionCameraEventHandler::~TemporaryDimensionCameraEventHandler() = default;

// The arguments are not needed, since OnCameraChanged works on the view remembered by Init.
void TemporaryDimensionCameraEventHandler::On(zorv::ICameraChangedEventArgs* args)
{
    (void)args;
    if (m_pManager)
    {
        m_pManager->OnCameraChanged();
    }
}
