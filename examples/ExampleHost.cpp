/*
 * Plays a list of scripted steps against a temporary dimension manager and writes down what each
 * one caused, as text and, if a picture folder is given, as pictures. The constructor hooks the
 * manager to the selection, view and property panel events; Run then executes the steps, and after
 * each one lists the dimensions and warnings and closes the block. Callbacks from the value editor
 * and the client handler write into the same buffer, so their lines land inside the block being
 * built. The last printed list also gives meaning to the "#n" numbers: a step that names a
 * dimension refers to the list printed before it. Release must unhook the manager before it is
 * destroyed, and may be called twice.
 */
#include "ExampleHost.h"
#include "ExamplePicture.h"

#include "ITemporaryDimensionArcProxyDriveObject.h"
#include "ITemporaryDimensionDriveObject.h"
#include "ITemporaryDimensionLinearProxyDriveObject.h"
#include "ITemporaryDimensionPointProxyDriveObject.h"
#include "ITemporaryDimensionProxyDriveObject.h"
#include "ITemporaryDimensionReferenceStrategyManager.h"
#include "ITemporaryDimensionSelectedDriveObject.h"
#include "TemporaryDimensionInteractionUtils.h"

#include "brask/Brask.h"
#include "quil/Models.h"
#include "quil/TemporaryDimension.h"
#include "zorv/DevService.h"
#include "zorv/Graphics.h"
#include "zorv/Model.h"
#include "zorv/ObjectModel.h"
#include "zorv/Pick.h"
#include "zorv/Snap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace
{

using platform::testing::Scene;

// Encodes each wide character as one whole code point, choosing one to four bytes by its size.
// U+00E9 takes the two-byte branch and becomes C3 A9; U+20AC takes the three-byte branch and
// becomes E2 82 AC.
std::string ToUtf8(const std::wstring& text)
{
    std::string result;
    for (wchar_t wc : text)
    {
        // The cast to an unsigned type keeps the comparisons and shifts below free of sign effects
        // where wchar_t is signed.
        const auto c = static_cast<uint32_t>(wc);
        if (c < 0x80)
        {
            result += static_cast<char>(c);
        }
        else if (c < 0x800)
        {
            result += static_cast<char>(0xC0 | (c >> 6));
            result += static_cast<char>(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            result += static_cast<char>(0xE0 | (c >> 12));
            result += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (c & 0x3F));
        }
        else
        {
            result += static_cast<char>(0xF0 | (c >> 18));
            result += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            result += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return result;
}

// Widens byte by byte without decoding, so the text keeps its meaning for ASCII input.
std::wstring Widen(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// Two decimals; "-0.00" is written as "0.00".
std::string FormatValue(double value)
{
    // Infinities take this branch as well as NaN, so the text below is a plain decimal number.
    if (!std::isfinite(value))
    {
        return "not a number";
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string text = buffer;
    // Small negative values round to this text: -0.004 prints as "-0.00" and would otherwise
    // differ from a true zero in the output.
    if (text == "-0.00")
    {
        text = "0.00";
    }
    return text;
}

// Up to two decimals, trailing zeros dropped.
std::string FormatCoordinate(double value)
{
    std::string text = FormatValue(value);
    // The test for a point protects the zeros of a text without decimals. With a point, "1200.50"
    // becomes "1200.5" and "1200.00" loses both zeros and then the point, giving "1200".
    if (text.find('.') != std::string::npos)
    {
        while (!text.empty() && text.back() == '0')
        {
            text.pop_back();
        }
        if (!text.empty() && text.back() == '.')
        {
            text.pop_back();
        }
    }
    return text == "-0" ? "0" : text;
}

std::string FormatPoint(const zorv::Vector3d& point)
{
    std::string text = "(" + FormatCoordinate(point.X) + ", " + FormatCoordinate(point.Y);
    // Points in the plan print as a pair, such as (1200.5, 300); the height is added only when it
    // differs from zero by more than the tolerance.
    if (std::fabs(point.Z) > 1e-9)
    {
        text += ", " + FormatCoordinate(point.Z);
    }
    return text + ")";
}

// The returned words are more than labels: PrintDimensions adds the degree unit by comparing with
// "angle" and "arc", so a change here must be made there too.
std::string DimensionKind(const zorv::IElement* element)
{
    using Utils = quil::QuilTemporaryDimensionCommonUtils;
    if (Utils::IsLengthTemporaryDimension(element))
    {
        return "length";
    }
    if (Utils::IsArcTemporaryDimension(element))
    {
        return "angle";
    }
    if (Utils::IsArc3PtsDimension(element))
    {
        return "arc";
    }
    if (Utils::IsRadiumsDimension(element))
    {
        return "radius";
    }
    return "dimension";
}

// Any name not listed, a misspelled one included, falls through to the piping curve category at
// the end.
const zorv::UniIdentity& CategoryOf(const std::string& name)
{
    namespace Categories = zorv::BuiltInCategoryUniIdentities;
    if (name == "duct")
    {
        return Categories::BICU_HVAC_CURVE;
    }
    if (name == "cabletray")
    {
        return Categories::BICU_ELECTRICAL_CURVE;
    }
    if (name == "device")
    {
        return Categories::BICU_PIPING_DEVICE;
    }
    if (name == "hvacdevice")
    {
        return Categories::BICU_HVAC_DEVICE;
    }
    if (name == "electricaldevice")
    {
        return Categories::BICU_ELECTRICAL_DEVICE;
    }
    if (name == "pointfamily")
    {
        return Categories::BICU_POINT_FAMILY;
    }
    return Categories::BICU_PIPING_CURVE;
}

// The temporary dimensions that the drive object lists, null entries dropped.
std::vector<quil::ITemporaryDimension*> ListedDimensions(quil::ITemporaryDimensionDriveObject* driveObject)
{
    std::vector<quil::ITemporaryDimension*> listed;
    if (!driveObject)
    {
        return listed;
    }
    // A drive object is asked first as a selection and then as a proxy; one that is neither yields
    // an empty list.
    if (auto* selected = zorv::Query<quil::ITemporaryDimensionSelectedDriveObject>(driveObject))
    {
        listed = selected->GetTemporaryDimensions();
    }
    else if (auto* proxy = zorv::Query<quil::ITemporaryDimensionProxyDriveObject>(driveObject))
    {
        listed = proxy->GetTemporaryDimensions();
    }
    // PrintDimensions calls through each listed pointer without a test of its own, so the null
    // entries have to be gone by then.
    listed.erase(std::remove(listed.begin(), listed.end(), nullptr), listed.end());
    return listed;
}

} // namespace

// The picture folder is kept as a raw pointer and must outlive the host's use of it; null means
// text output only.
ExampleHost::ExampleHost(ExampleScene& scene, std::ostream& out, ExamplePictureFolder* pictures)
    : m_scene(scene), m_sink(out), m_pPictures(pictures), m_clientHandler(this), m_activeView(scene.firstView)
{
    // The value editor's module registers its creator before the first Init.
    quil::ITemporaryDimensionReferenceStrategyManager::Get()->SetEditorCreator(
        zorv::OwnerPtr<quil::ITemporaryDimensionEditorCreator>(new ExampleValueEditorCreator(this)));

    m_opManager = quil::ITemporaryDimensionManager::Create();
    zorv::IUiDocumentViewManager* viewManager = zorv::IUiDocumentViewManager::Get();
    // The three event hooks made here are undone one by one in Release, so a hook added here needs
    // its counterpart there. The handler below is a member of this host, and Release destroys the
    // manager while that member still exists.
    m_opManager->AddToSelectionChangeEvent(zorv::ISelection::Get()->GetSelectionChangeEvent());
    m_opManager->AddToUiViewEvent(viewManager->GetUiViewEvent());
    m_opManager->AddPropertyPanelEvent(viewManager->GetPropertyPanelEvent());
    m_opManager->AddDimensionEventHandler(&m_clientHandler);
}

ExampleHost::~ExampleHost()
{
    // Covers a host whose Run was not called or was left early by an exception; after a complete
    // Run this call finds no manager and returns.
    Release();
}

void ExampleHost::Release()
{
    if (!m_opManager)
    {
        return;
    }
    zorv::IUiDocumentViewManager* viewManager = zorv::IUiDocumentViewManager::Get();
    // The event sources are reached through global accessors and do not belong to the host. The
    // manager is therefore taken off them while it still exists, and reset only afterwards.
    m_opManager->RemoveFromSelectionChangeEvent(zorv::ISelection::Get()->GetSelectionChangeEvent());
    m_opManager->RemoveFromUiViewEvent(viewManager->GetUiViewEvent());
    m_opManager->RemoveFromPropertyPanelEvent(viewManager->GetPropertyPanelEvent());
    m_opManager.reset();
    // The editor module goes with the host.
    quil::ITemporaryDimensionReferenceStrategyManager::Get()->SetEditorCreator(
        zorv::OwnerPtr<quil::ITemporaryDimensionEditorCreator>());
}

void ExampleHost::Run(const std::vector<ExampleStep>& steps)
{
    // The loaded scene gets a block of its own before the first step. Its list also fills the
    // numbers that the first step may use to name a dimension.
    m_out << "[scene] " << m_scene.elements.size() << " elements, active view " << m_activeView << "\n";
    PrintDimensions();
    PrintWarnings();
    EndBlock("scene", "[scene] the loaded scene");
    for (const ExampleStep& step : steps)
    {
        m_out << "[" << step.line << "] " << step.text << "\n";
        RunStep(step);
        PrintDimensions();
        PrintWarnings();
        EndBlock("step-" + std::to_string(step.line), "[" + std::to_string(step.line) + "] " + step.text);
    }
    m_out << "[end] the host unhooks and releases the manager\n";
    // Releasing before the last list shows which dimensions remain in the document once the
    // manager is gone. With no manager, none of them can be marked as listed.
    Release();
    PrintDimensions();
    PrintWarnings();
    EndBlock("end", "[end] the host unhooks and releases the manager");
    if (m_pPictures)
    {
        // The page is written last, after each block has been added to the folder.
        m_pPictures->WritePage();
    }
}

void ExampleHost::EndBlock(const std::string& name, const std::string& heading)
{
    // The block is copied out before the buffer is emptied. Replacing the string removes the text,
    // and clear() resets the stream's state flags, so the next block starts from nothing.
    const std::string block = m_out.str();
    m_out.str(std::string());
    m_out.clear();
    m_sink << block;
    if (!m_pPictures)
    {
        return;
    }
    // Completes the snapshot that Build reads; its dimensions were already filled by
    // PrintDimensions, which must therefore run before the block ends.
    ReadPictureState();
    auto it = m_scene.views.find(m_activeView);
    // After the active view has been closed there is no entry, and the picture is built with a
    // null view.
    zorv::IUiView* view = it != m_scene.views.end() ? it->second : nullptr;
    const ExamplePicture picture =
        ExamplePictureBuilder::Build(m_scene, view, m_activeView, m_snapshot, heading);
    m_pPictures->Add(name, heading, block, picture);
}

// What a picture shows beside the dimensions; read only for pictures.
void ExampleHost::ReadPictureState()
{
    // The snapshot is reused from block to block, so each list is emptied before it is filled
    // again.
    m_snapshot.editedDimensions.clear();
    if (ExampleValueEditor* editor = ExampleValueEditor::GetCurrent())
    {
        if (editor->IsEditing())
        {
            m_snapshot.editedDimensions = editor->GetEditedDimensionIds();
        }
    }
    m_snapshot.selectedElements.clear();
    for (const zorv::OwnerPtr<zorv::IGraphicsNodeReference>& reference :
         zorv::ISelection::Get()->GetGraphicsNodeReferences())
    {
        if (reference)
        {
            m_snapshot.selectedElements.push_back(reference->GetElementId());
        }
    }
    quil::ITemporaryDimensionDriveObject* driveObject = m_opManager ? m_opManager->GetDriveObject() : nullptr;
    m_snapshot.drawing = zorv::Query<quil::ITemporaryDimensionProxyDriveObject>(driveObject) != nullptr;
    m_snapshot.proxyShape = m_proxyShape;
    m_snapshot.proxyPoints.clear();
    // A cursor is shown only while a proxy is being drawn and a Move step has come since the last
    // successful Start.
    m_snapshot.hasCursor = m_snapshot.drawing && m_hasCursor;
    m_snapshot.cursor = m_cursor;
    // This flag is set only when the query on the drive object succeeded, so the pointer can be
    // used below without another test.
    if (m_snapshot.drawing)
    {
        for (int i = 0; i < driveObject->GetReferencePointCount(); ++i)
        {
            m_snapshot.proxyPoints.push_back(driveObject->GetReferencePoint(i));
        }
    }
}

// Reports a missing view in the output and returns null, so callers need only leave their step.
// After CloseView this is the answer until an Activate step names a view the scene has.
zorv::IUiView* ExampleHost::ActiveView()
{
    auto it = m_scene.views.find(m_activeView);
    if (it == m_scene.views.end())
    {
        m_out << "  ! no active view\n";
        return nullptr;
    }
    return it->second;
}

// Turns a number from the last printed list into a live dimension. With three dimensions printed,
// 0 to 2 are accepted and 3 is reported as not in the list.
const quil::ITemporaryDimension* ExampleHost::DimensionAt(int index)
{
    if (index < 0 || index >= static_cast<int>(m_printedDimensions.size()))
    {
        m_out << "  ! no dimension #" << index << " in the last list\n";
        return nullptr;
    }
    // Only ids are kept between steps, and the element is looked up afresh, because a step may
    // have deleted it since the list was printed. A stored pointer could be dangling here.
    const zorv::IElement* element = m_scene.scene->GetDocument()->GetElement(m_printedDimensions[index]);
    const quil::ITemporaryDimension* dimension =
        quil::QuilTemporaryDimensionCommonUtils::IsTemporaryDimension(element);
    if (!dimension)
    {
        m_out << "  ! dimension #" << index << " is gone\n";
    }
    return dimension;
}

void ExampleHost::RunStep(const ExampleStep& step)
{
    // A step that cannot be carried out prints a line beginning with "!" and breaks, so the script
    // goes on with the next step.
    switch (step.kind)
    {
    case ExampleStep::Select:
    {
        std::vector<const zorv::IElement*> elements;
        for (const std::string& name : step.names)
        {
            // at() throws std::out_of_range for a name the scene does not hold, so names must be
            // valid before they get here.
            elements.push_back(m_scene.elements.at(name));
        }
        // A Select step without names is how a script clears the selection.
        if (elements.empty())
        {
            Scene::ClearSelection();
        }
        else
        {
            Scene::Select(elements);
        }
        break;
    }
    case ExampleStep::Start:
    {
        zorv::IUiView* view = ActiveView();
        if (!view)
        {
            break;
        }
        // Needs at least one name in the step, since front() on an empty vector is undefined.
        const zorv::UniIdentity& category = CategoryOf(step.names.front());
        zorv::OwnerPtr<quil::ITemporaryDimensionDriveObject> proxy;
        if (step.word == "line")
        {
            proxy = quil::ITemporaryDimensionLinearProxyDriveObject::Create(category);
        }
        else if (step.word == "point")
        {
            proxy = quil::ITemporaryDimensionPointProxyDriveObject::Create(category);
        }
        else if (step.word == "arc3")
        {
            proxy = quil::ITemporaryDimensionArcProxyDriveObject::CreateArcBy3PtS(category);
        }
        else
        {
            // Any shape word other than the three above ends up here, as an arc by centre and
            // ends.
            proxy = quil::ITemporaryDimensionArcProxyDriveObject::CreateArcByCenterAndEnd(category);
        }
        if (!proxy)
        {
            m_out << "  ! no proxy was made\n";
            break;
        }
        // Set only once a proxy exists, so a failed Start leaves the previous shape in place. The
        // cursor is dropped because it belonged to the earlier drawing.
        m_proxyShape = step.word;
        m_hasCursor = false;
        // Ownership of the proxy passes to the manager here; later steps have to reach it through
        // GetDriveObject.
        const bool initialised = m_opManager->Init(view, std::move(proxy));
        m_out << "  Init -> " << (initialised ? "true" : "false") << "\n";
        break;
    }
    case ExampleStep::State:
        m_opManager->SetDriveObjectStatus(static_cast<quil::DriveObjectStatus>(step.number));
        break;
    case ExampleStep::Input:
    {
        // The manager may hold a selection's drive object or none at all, so the proxy is asked
        // for anew and its absence is reported.
        auto* proxy = zorv::Query<quil::ITemporaryDimensionProxyDriveObject>(m_opManager->GetDriveObject());
        if (!proxy)
        {
            m_out << "  ! the manager holds no proxy\n";
            break;
        }
        proxy->SetInputEnabled(step.number != 0);
        break;
    }
    case ExampleStep::Move:
    {
        zorv::IUiView* view = ActiveView();
        if (!view)
        {
            break;
        }
        const zorv::Vector3d point(step.x, step.y, 0.0);
        // The picture's cursor is the raw point from the script, not the point the manager may
        // place instead.
        m_hasCursor = true;
        m_cursor = point;
        zorv::OwnerPtr<zorv::ISnap> snap;
        if (step.hasSnap)
        {
            // An empty element name means a snap that belongs to no element; without hasSnap the
            // manager gets a null snap.
            const zorv::IElement* snapped =
                step.snapElement.empty() ? nullptr : m_scene.elements.at(step.snapElement);
            snap = Scene::MakeSnap(step.snapType, point, snapped);
        }
        // NaN marks the output point as unwritten. Starting from zero would make an untouched
        // point look like one placed at the origin. The test below is separate from the returned
        // flag, so a point is printed whenever one was written.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        zorv::Vector3d pointOut(nan, nan, nan);
        const bool moved = m_opManager->ProcessMouseMove(view, point, snap.get(), &pointOut);
        m_out << "  ProcessMouseMove -> " << (moved ? "true" : "false");
        if (!std::isnan(pointOut.X))
        {
            m_out << ", point placed at " << FormatPoint(pointOut);
        }
        m_out << "\n";
        break;
    }
    case ExampleStep::Live:
    case ExampleStep::Type:
    {
        const quil::ITemporaryDimension* dimension = DimensionAt(step.number);
        if (!dimension)
        {
            break;
        }
        ExampleValueEditor* editor = ExampleValueEditor::GetCurrent();
        if (!editor)
        {
            m_out << "  ! no value editor\n";
            break;
        }
        // Live and Type differ only in this event type. The client handler below merely reports a
        // changed value, whereas a finished entry is also applied to the element.
        const auto eventType = step.kind == ExampleStep::Live
                                   ? quil::TemporaryDimensionInputEventType::ValueChanged
                                   : quil::TemporaryDimensionInputEventType::EnterFinished;
        if (!editor->RaiseInput(eventType, dimension->GetElementId(), step.value))
        {
            m_out << "  ! the editor could not make the input event\n";
        }
        break;
    }
    case ExampleStep::Key:
    {
        // The view is not tested here: without an active one the message is printed and the key
        // still goes to the manager, with a null view.
        zorv::IUiView* view = ActiveView();
        const bool handled = m_opManager->ProcessKeyEvent(view, step.number);
        m_out << "  ProcessKeyEvent -> " << (handled ? "true" : "false") << "\n";
        break;
    }
    case ExampleStep::Click:
    case ExampleStep::ClickAt:
    {
        zorv::IUiView* view = ActiveView();
        if (!view)
        {
            break;
        }
        // ClickAt uses this point as it stands; Click replaces it with one computed from the
        // dimension's text.
        zorv::Vector3d point(step.x, step.y, 0.0);
        if (step.kind == ExampleStep::Click)
        {
            const quil::ITemporaryDimension* dimension = DimensionAt(step.number);
            if (!dimension)
            {
                break;
            }
            // The text stands one character height above its frame's origin.
            const zorv::Coordinate3d frame = dimension->GetTextCoordinate();
            // The conversion takes whole pixels, so the character size is rounded down first: 12.7
            // becomes 12. The result is a world length at this view's scale.
            const double charHeight = zorv::UiViewUtility::ComputeWorldWidthFromPixel(
                view, static_cast<int>(std::floor(quil::TemporaryDimensionGraphicsUtils::GetTextCharSize())));
            // Moving along the frame's own Y axis also works for turned text. With a height of 300
            // and the origin at (1000, 500), upright text is clicked at (1000, 800), and text
            // whose Y axis is (-1, 0, 0) at (700, 500).
            point = frame.GetOrigin() + frame.GetY() * charHeight;
            m_out << "  clicking at " << FormatPoint(point) << "\n";
        }
        bool clicked = false;
        m_opManager->MouseClick(view, point, clicked);
        m_out << "  clicked a dimension: " << (clicked ? "yes" : "no") << "\n";
        break;
    }
    case ExampleStep::ViewEvent:
        if (zorv::IUiView* view = ActiveView())
        {
            Scene::FireUiViewEvent(view, step.number);
        }
        break;
    case ExampleStep::Property:
        Scene::FirePropertyPanelEvent(Widen(step.word));
        break;
    case ExampleStep::Camera:
        if (zorv::IUiView* view = ActiveView())
        {
            Scene::FireCameraChanged(view);
        }
        break;
    case ExampleStep::Activate:
        // The name is stored before it is looked up. If the scene has no such view, the current
        // view stays as it was and later steps report that none is active.
        m_activeView = step.word;
        if (zorv::IUiView* view = ActiveView())
        {
            m_scene.scene->SetCurrentView(view);
        }
        break;
    case ExampleStep::CloseView:
        if (zorv::IUiView* view = ActiveView())
        {
            // The view is closed while its pointer is still at hand; then the map entry and the
            // active name go, so that no later step or picture reaches the closed view.
            m_scene.scene->CloseView(view);
            m_scene.views.erase(m_activeView);
            m_activeView.clear();
        }
        break;
    }
}

// Lists the temporary dimensions found in the scene, not just those the manager knows, and marks
// in each record whether the drive object lists it too. The same records serve the text and the
// picture.
void ExampleHost::PrintDimensions()
{
    zorv::IDocument* document = m_scene.scene->GetDocument();
    const std::vector<zorv::IElement*> elements = m_scene.scene->GetTemporaryDimensionElements();
    const std::vector<quil::ITemporaryDimension*> listed =
        m_opManager ? ListedDimensions(m_opManager->GetDriveObject())
                    : std::vector<quil::ITemporaryDimension*>();

    // From here on the numbers of the previous list are void; both lists are rebuilt together.
    m_printedDimensions.clear();
    m_snapshot.dimensions.clear();
    for (const zorv::IElement* element : elements)
    {
        const quil::ITemporaryDimension* dimension =
            quil::QuilTemporaryDimensionCommonUtils::IsTemporaryDimension(element);
        if (!dimension)
        {
            // Elements skipped here take no number, so the printed numbers run without gaps.
            continue;
        }
        ExampleDimensionRecord record;
        // The size before the push is the position the id is about to take, which keeps the
        // printed number equal to the index DimensionAt uses.
        record.index = static_cast<int>(m_printedDimensions.size());
        record.id = dimension->GetElementId();
        m_printedDimensions.push_back(record.id);

        const zorv::IElement* viewElement = document->GetElement(dimension->GetModelViewId());
        const zorv::IModelView* modelView = zorv::Query<zorv::IModelView>(viewElement);
        record.kind = DimensionKind(element);
        record.owner = dimension->GetDrivedType() == 1 ? "own" : dimension->GetDrivedType() == 2 ? "ref" : "";
        record.value = dimension->GetValue();
        // A right angle prints as "90.00 deg", while a length of 90 prints as "90.00".
        record.valueText =
            FormatValue(record.value) + (record.kind == "angle" || record.kind == "arc" ? " deg" : "");
        for (int i = 0; i < dimension->GetReferenceCount(); ++i)
        {
            record.ends.push_back(DescribeReference(dimension->GetReference(i), modelView));
        }
        // Matched by element id, so it does not matter whether both sides hand out the same
        // pointer.
        record.listed = std::any_of(listed.begin(), listed.end(),
                                    [&](const quil::ITemporaryDimension* candidate)
                                    { return candidate->GetElementId() == dimension->GetElementId(); });
        record.valid = dimension->IsValid();
        record.ReadGeometry(*dimension, modelView);
        m_snapshot.dimensions.push_back(record);
    }

    if (elements.empty())
    {
        m_out << "  dimensions: none\n";
        return;
    }
    m_out << "  dimensions:\n";
    for (const ExampleDimensionRecord& record : m_snapshot.dimensions)
    {
        m_out << "    " << record.PrintedLine() << "\n";
    }
}

void ExampleHost::PrintWarnings()
{
    // The messages are held in a vector of their own before the store is cleared. Clearing it each
    // time keeps a warning from being repeated in the next block.
    const std::vector<std::wstring> messages = zorv::DebugMessageMgr::GetWarningMessages();
    zorv::DebugMessageMgr::ClearWarnings();
    if (messages.empty())
    {
        m_out << "  warnings: none\n";
        return;
    }
    for (const std::wstring& message : messages)
    {
        m_out << "  warning: " << ToUtf8(message) << "\n";
    }
}

std::string ExampleHost::DescribeReference(const quil::ITemporaryDimensionReference* reference,
                                           const zorv::IModelView* modelView) const
{
    if (!reference)
    {
        return "nothing";
    }
    std::string text;
    // The more specific kinds of reference are tried first; an end of a proxy is named by its
    // point index, since the proxy's points have no label in the scene.
    if (auto* proxy = zorv::Query<quil::ITemporaryDimensionProxyReference>(reference))
    {
        text = "point " + std::to_string(proxy->GetPointIndex());
    }
    else if (zorv::Query<quil::ITemporaryDimensionDirectionReference>(reference))
    {
        text = "direction";
    }
    else
    {
        // The scene's label is preferred; an unlabelled but valid id gives, for example, "element
        // 42", and an invalid one "no element".
        auto it = m_scene.labels.find(reference->GetElementId().AsInt64());
        const std::string label = it != m_scene.labels.end() ? it->second
                                  : reference->GetElementId().IsValid()
                                      ? "element " + std::to_string(reference->GetElementId().AsInt64())
                                      : "no element";
        text = label;
        if (auto* node = zorv::Query<quil::ITemporaryDimensionGraphicsNodeReference>(reference))
        {
            const zorv::IGraphicsNodeReference* nodeReference = node->GetGraphicsNodeReference();
            const zorv::IGraphicsNode* graphicsNode =
                nodeReference ? nodeReference->GetGraphicsNode() : nullptr;
            // A missing reference or node is tolerated here and leaves the plain label, as does a
            // node that is neither a face nor a curve.
            if (graphicsNode && graphicsNode->GetNodeType() == zorv::IGraphicsNode::BRepFaceNodeType)
            {
                text = "face of " + label;
            }
            else if (graphicsNode && graphicsNode->GetNodeType() == zorv::IGraphicsNode::CurveNodeType)
            {
                text = "edge of " + label;
            }
        }
    }
    if (modelView)
    {
        const zorv::Coordinate3d frame = reference->GetCoordinate(modelView);
        // A frame whose X and Z axes are both zero is taken as having no position in this view,
        // and the point is left out.
        if (frame.GetZ() != zorv::Vector3d::Zero || frame.GetX() != zorv::Vector3d::Zero)
        {
            text += " " + FormatPoint(frame.GetOrigin());
        }
    }
    return text;
}

// The inverse of DimensionAt's numbering. During a step it still refers to the list printed before
// that step, so a dimension made since then appears by its id, such as "id 57".
std::string ExampleHost::DescribeDimensionId(const zorv::ElementId& id) const
{
    for (std::size_t i = 0; i < m_printedDimensions.size(); ++i)
    {
        if (m_printedDimensions[i] == id)
        {
            return "#" + std::to_string(i);
        }
    }
    return "id " + std::to_string(id.AsInt64());
}

// Called back while a step is running, so the line appears between the step's heading and the
// dimension list that follows it.
void ExampleHost::OnEditorOpened(const std::vector<zorv::ElementId>& dimensionIds,
                                 const std::wstring& initialText)
{
    std::string line = "  editor: opened on";
    for (const zorv::ElementId& id : dimensionIds)
    {
        line += " " + DescribeDimensionId(id);
    }
    line += initialText.empty() ? ", empty" : ", text \"" + ToUtf8(initialText) + "\"";
    m_out << line << "\n";
}

void ExampleHost::OnEditorClosed()
{
    m_out << "  editor: closed\n";
}

void ExampleHost::PrintHeard(const char* what, quil::ITemporaryDimensionDriveObject* driveObject)
{
    std::string line = std::string("  client: ") + what;
    // A selection's drive object is described by the dimension and its typed value, any other by
    // its reference points; null is allowed and is reported as such.
    if (auto* selected = zorv::Query<quil::ITemporaryDimensionSelectedDriveObject>(driveObject))
    {
        line += ", dimension " + DescribeDimensionId(selected->GetDimensionId()) + " typed " +
                FormatValue(selected->GetDimensionValue());
    }
    else if (driveObject)
    {
        line += ", points";
        for (int i = 0; i < driveObject->GetReferencePointCount(); ++i)
        {
            line += " " + FormatPoint(driveObject->GetReferencePoint(i));
        }
    }
    else
    {
        line += ", no drive object";
    }
    m_out << line << "\n";
}

void ExampleHost::ClientHandler::OnEnterFinished(zorv::IUiView* view,
                                                 quil::ITemporaryDimensionDriveObject* driveObject)
{
    // Reported first, so the output shows the typed value before the line telling whether it was
    // applied.
    m_pHost->PrintHeard("entry finished", driveObject);
    m_pHost->ApplyTypedValue(view, driveObject);
}

// A client module applies a finished value to the selected element through the editing service, inside
// a transaction of its own.
void ExampleHost::ApplyTypedValue(zorv::IUiView* view, quil::ITemporaryDimensionDriveObject* driveObject)
{
    auto* selected = zorv::Query<quil::ITemporaryDimensionSelectedDriveObject>(driveObject);
    zorv::IModelView* modelView = view ? view->GetModelView() : nullptr;
    // While a proxy is drawn there is no selected element to edit, so a finished entry then ends
    // here, as does one without a model view.
    if (!selected || !modelView)
    {
        return;
    }
    // The drive object holds the id of the dimension typed into; it is resolved now, and nothing
    // is edited if it no longer resolves.
    const quil::ITemporaryDimension* dimension = selected->GetTemporaryDimension(selected->GetDimensionId());
    if (!dimension)
    {
        return;
    }
    zorv::OwnerPtr<zorv::IUserTransaction> transaction =
        zorv::IUserTransaction::Create(modelView->GetDocument(), L"Edit by temporary dimension", true);
    std::wstring error;
    const bool applied = quil::TemporaryDimensionInteractionUtils::EditElementByTemporaryDimension(
        modelView, dimension, selected->GetDimensionValue(), error);
    if (transaction)
    {
        transaction->Commit();
    }
    m_out << "  client: applied to the element: " << (applied ? "yes" : "no") << "\n";
}

void ExampleHost::ClientHandler::OnValueChanged(zorv::IUiView* view,
                                                quil::ITemporaryDimensionDriveObject* driveObject)
{
    (void)view;
    // Only reports: this client leaves the element unchanged until the entry is finished.
    m_pHost->PrintHeard("value changed", driveObject);
}
