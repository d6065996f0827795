/*
 * Gives the rest of the program one place to ask for reference rules, reporters and the editor's
 * creator. Other modules install their parts through the three setters; the query methods have the
 * same signatures as those of the dispatcher, apart from GetReferenceReporter, which takes a
 * category as the factory's method does. Callers therefore do not depend on which module supplied
 * a part. Because Get returns one shared object, a replacement affects every user in the process.
 */
#pragma once

#include "ITemporaryDimensionEditorCreator.h"
#include "ITemporaryDimensionReferenceReporter.h"
#include "ITemporaryDimensionReferenceReporterFactory.h"
#include "ITemporaryDimensionReferenceStrategyDispatcher.h"
#include "ITemporaryDimensionReferenceStrategyGroup.h"
#include "QuilTemporaryDimensionInteractionExport.h"

#include "zorv/Identity.h"
#include "zorv/OwnerPtr.h"

#include <string>
#include <vector>

namespace zorv
{
class IElement;
class IModelView;
} // namespace zorv

namespace quil
{

// The process-wide policy object: it holds the strategy dispatcher, the reporter factory and the value
// editor's creator, each replaceable by other modules.
class QUIL_TDI_EXPORT ITemporaryDimensionReferenceStrategyManager
{
public:
    static const char* ClassType();
    // Made on the first call; the same object afterwards.
    static ITemporaryDimensionReferenceStrategyManager* Get();

    ITemporaryDimensionReferenceStrategyManager() = default;
    ITemporaryDimensionReferenceStrategyManager(const ITemporaryDimensionReferenceStrategyManager&) = default;
    ITemporaryDimensionReferenceStrategyManager(ITemporaryDimensionReferenceStrategyManager&&) = default;
    ITemporaryDimensionReferenceStrategyManager&
    operator=(const ITemporaryDimensionReferenceStrategyManager&) = default;
    ITemporaryDimensionReferenceStrategyManager&
    operator=(ITemporaryDimensionReferenceStrategyManager&&) = default;

    virtual const char* ObjectKind() const = 0;
    virtual void* QueryObject(const char* classType) const = 0;
    // Ownership of the new dispatcher passes to the manager with the by-value OwnerPtr; the two
    // setters below work the same way.
    virtual void
    SetStrategyDispatcher(zorv::OwnerPtr<ITemporaryDimensionReferenceStrategyDispatcher> dispatcher) = 0;
    virtual void
    SetReferenceReporterFactory(zorv::OwnerPtr<ITemporaryDimensionReferenceReporterFactory> factory) = 0;
    virtual void SetEditorCreator(zorv::OwnerPtr<ITemporaryDimensionEditorCreator> editorCreator) = 0;
    // Borrowed: use the pointer at once and do not store it, because a later SetEditorCreator may
    // replace the creator.
    virtual ITemporaryDimensionEditorCreator* GetEditorCreator() const = 0;
    virtual std::vector<zorv::UniIdentity>
    GetReferenceCategories(const std::wstring& strategyName,
                           const zorv::UniIdentity& driveCategory) const = 0;
    // The group is handed over to the caller, unlike the creator above.
    virtual zorv::OwnerPtr<ITemporaryDimensionReferenceStrategyGroup>
    GetStrategyGroup(const zorv::IElement* element) const = 0;
    virtual zorv::OwnerPtr<ITemporaryDimensionReferenceStrategyGroup>
    GetStrategyGroup(const zorv::UniIdentity& category) const = 0;
    virtual bool NeedToCreateTemporaryDimension(const zorv::IModelView* modelView,
                                                const zorv::IElement* element) const = 0;
    // Combine it with GetReferenceCategories: that call yields the categories for a reference
    // type, and this one yields a reporter for one of them.
    virtual zorv::OwnerPtr<ITemporaryDimensionReferenceReporter>
    GetReferenceReporter(const zorv::UniIdentity& category) const = 0;

protected:
    // Protected, so code that obtained the shared object from Get cannot delete it.
    ~ITemporaryDimensionReferenceStrategyManager() = default;
};

} // namespace quil
