#pragma once

#include "ITemporaryDimensionReferenceStrategyManager.h"

#include "zorv/ObjectModel.h"

namespace quil
{

// Holds the dispatcher, the reporter factory and the editor creator; answers through them, or with a
// neutral value when one is missing.
class TemporaryDimensionReferenceStrategyManager final : public ITemporaryDimensionReferenceStrategyManager
{
public:
    ZORV_DECLARE_CLASS_TYPE("TemporaryDimensionReferenceStrategyManager")

    // With the default dispatcher, a new reporter factory and no editor creator.
    TemporaryDimensionReferenceStrategyManager();

    const char* ObjectKind() const override;
    void* QueryObject(const char* classType) const override;
    void
    SetStrategyDispatcher(zorv::OwnerPtr<ITemporaryDimensionReferenceStrategyDispatcher> dispatcher) override;
    void
    SetReferenceReporterFactory(zorv::OwnerPtr<ITemporaryDimensionReferenceReporterFactory> factory) override;
    void SetEditorCreator(zorv::OwnerPtr<ITemporaryDimensionEditorCreator> editorCreator) override;
    ITemporaryDimensionEditorCreator* GetEditorCreator() const override;
    std::vector<zorv::UniIdentity>
    GetReferenceCategories(const std::wstring& strategyName,
                           const zorv::UniIdentity& driveCategory) const override;
    zorv::OwnerPtr<ITemporaryDimensionReferenceStrategyGroup>
    GetStrategyGroup(const zorv::IElement* element) const override;
    zorv::OwnerPtr<ITemporaryDimensionReferenceStrategyGroup>
    GetStrategyGroup(const zorv::UniIdentity& category) const override;
    bool NeedToCreateTemporaryDimension(const zorv::IModelView* modelView,
                                        const zorv::IElement* element) const override;
    zorv::OwnerPtr<ITemporaryDimensionReferenceReporter>
    GetReferenceReporter(const zorv::UniIdentity& category) const override;

    // True while the dispatcher and the reporter factory are the module's own (set by the setters): their
    // answers then depend only on the model, so the selector may keep what it reported.
    bool HoldsOwnPartsOnly() const { return m_ownDispatcher && m_ownReporterFactory; }

private:
    // Released in reverse order: editor creator, reporter factory, dispatcher.
    zorv::OwnerPtr<ITemporaryDimensionReferenceStrategyDispatcher> m_opDispatcher;
    zorv::OwnerPtr<ITemporaryDimensionReferenceReporterFactory> m_opReporterFactory;
    zorv::OwnerPtr<ITemporaryDimensionEditorCreator> m_opEditorCreator;
    bool m_ownDispatcher = true;
    bool m_ownReporterFactory = true;
};

} // namespace quil
