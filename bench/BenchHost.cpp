#include "BenchHost.h"

#include "ITemporaryDimensionDriveObject.h"
#include "ITemporaryDimensionProxyDriveObject.h"
#include "ITemporaryDimensionReferenceStrategyManager.h"
#include "ITemporaryDimensionSelectedDriveObject.h"

#include "quil/TemporaryDimension.h"
#include "zorv/Any.h"
#include "zorv/ObjectModel.h"
#include "zorv/Pick.h"
#include "zorv/Ui.h"

#include <algorithm>
#include <utility>

namespace bench
{

namespace
{

std::vector<BenchValueEditor*>& LiveEditors()
{
    static std::vector<BenchValueEditor*> s_editors;
    return s_editors;
}

class BenchValueEditorCreator final : public quil::ITemporaryDimensionEditorCreator
{
public:
    zorv::OwnerPtr<quil::ITemporaryDimensionEditor> CreateEditor() override
    {
        return zorv::OwnerPtr<quil::ITemporaryDimensionEditor>(new BenchValueEditor());
    }
};

std::vector<quil::ITemporaryDimension*> Listed(quil::ITemporaryDimensionManager* manager)
{
    std::vector<quil::ITemporaryDimension*> listed;
    quil::ITemporaryDimensionDriveObject* driveObject = manager ? manager->GetDriveObject() : nullptr;
    if (!driveObject)
    {
        return listed;
    }
    if (auto* selected = zorv::Query<quil::ITemporaryDimensionSelectedDriveObject>(driveObject))
    {
        listed = selected->GetTemporaryDimensions();
    }
    else if (auto* proxy = zorv::Query<quil::ITemporaryDimensionProxyDriveObject>(driveObject))
    {
        listed = proxy->GetTemporaryDimensions();
    }
    listed.erase(std::remove(listed.begin(), listed.end(), nullptr), listed.end());
    return listed;
}

} // namespace

BenchValueEditor::BenchValueEditor()
{
    LiveEditors().push_back(this);
}

BenchValueEditor::~BenchValueEditor()
{
    auto& editors = LiveEditors();
    editors.erase(std::remove(editors.begin(), editors.end(), this), editors.end());
}

const char* BenchValueEditor::ObjectKind() const
{
    return quil::ITemporaryDimensionEditor::ClassType();
}

void* BenchValueEditor::QueryObject(const char* classType) const
{
    if (zorv::IsSameClassType(classType, quil::ITemporaryDimensionEditor::ClassType()))
    {
        return static_cast<quil::ITemporaryDimensionEditor*>(const_cast<BenchValueEditor*>(this));
    }
    return nullptr;
}

void BenchValueEditor::SetEditorInput(const quil::TemporaryDimensionEditorInput&) {}

void BenchValueEditor::BeginEdit(const std::vector<zorv::ElementId>& dimensionIds, const std::wstring&)
{
    m_editing = true;
    m_dimensionIds = dimensionIds;
}

void BenchValueEditor::EndEdit()
{
    m_editing = false;
    m_dimensionIds.clear();
}

bool BenchValueEditor::Raise(quil::TemporaryDimensionInputEventType eventType,
                             const zorv::ElementId& dimensionId, double value)
{
    zorv::OwnerPtr<quil::ITemporaryDimensionInputEventArgs> opArgs =
        quil::ITemporaryDimensionInputEventArgs::Create(
            eventType, std::make_pair(std::wstring(L"value"), zorv::Any(std::make_pair(dimensionId, value))));
    if (!opArgs)
    {
        return false;
    }
    m_inputEvent.Fire(opArgs.get());
    return true;
}

BenchValueEditor* BenchValueEditor::GetCurrent()
{
    auto& editors = LiveEditors();
    return editors.empty() ? nullptr : editors.back();
}

BenchHost::BenchHost()
{
    quil::ITemporaryDimensionReferenceStrategyManager::Get()->SetEditorCreator(
        zorv::OwnerPtr<quil::ITemporaryDimensionEditorCreator>(new BenchValueEditorCreator()));
    m_opManager = quil::ITemporaryDimensionManager::Create();
    zorv::IUiDocumentViewManager* viewManager = zorv::IUiDocumentViewManager::Get();
    m_opManager->AddToSelectionChangeEvent(zorv::ISelection::Get()->GetSelectionChangeEvent());
    m_opManager->AddToUiViewEvent(viewManager->GetUiViewEvent());
    m_opManager->AddPropertyPanelEvent(viewManager->GetPropertyPanelEvent());
    m_opManager->AddDimensionEventHandler(&m_client);
}

BenchHost::~BenchHost()
{
    m_opManager->Clear();
    zorv::IUiDocumentViewManager* viewManager = zorv::IUiDocumentViewManager::Get();
    m_opManager->RemoveFromSelectionChangeEvent(zorv::ISelection::Get()->GetSelectionChangeEvent());
    m_opManager->RemoveFromUiViewEvent(viewManager->GetUiViewEvent());
    m_opManager->RemoveFromPropertyPanelEvent(viewManager->GetPropertyPanelEvent());
    m_opManager.reset();
    quil::ITemporaryDimensionReferenceStrategyManager::Get()->SetEditorCreator(
        zorv::OwnerPtr<quil::ITemporaryDimensionEditorCreator>());
}

std::size_t BenchHost::CountListedDimensions() const
{
    return Listed(m_opManager.get()).size();
}

zorv::ElementId BenchHost::FirstListedDimensionId() const
{
    const std::vector<quil::ITemporaryDimension*> listed = Listed(m_opManager.get());
    return listed.empty() ? zorv::ElementId::InvalidID : listed.front()->GetElementId();
}

} // namespace bench
