/*
 * Answers questions about temporary-dimension references by passing them on to replaceable parts:
 * a dispatcher, a reporter factory and an editor creator. One instance is made on the first Get()
 * and shared by its callers, so replacing a part changes the later answers for all of them. The
 * setters take ownership; those of the dispatcher and the factory also record whether the new part
 * is the module's own type, which HoldsOwnPartsOnly reads. When a part is missing, the queries
 * give an empty or false result instead of calling through null.
 */
#include "references/QuilTemporaryDimensionReferenceStrategyManager.h"

#include "ITemporaryDimensionReferenceTypeContainer.h"
#include "references/QuilTemporaryDimensionReferenceReporter.h"
#include "references/QuilTemporaryDimensionReferenceStrategyDispatcher.h"

#include <utility>

namespace
{

// The manager, made on first use and destroyed when the module unloads.
zorv::OwnerPtr<quil::ITemporaryDimensionReferenceStrategyManager> s_opReferenceStrategyManager;

} // namespace

namespace quil
{

const char* ITemporaryDimensionReferenceStrategyManager::ClassType()
{
    static const char* const s_classType =
        zorv::UniqueString::Find("ITemporaryDimensionReferenceStrategyManager");
    return s_classType;
}

// The static holder keeps ownership, so callers must not delete the result.
ITemporaryDimensionReferenceStrategyManager* ITemporaryDimensionReferenceStrategyManager::Get()
{
    if (!s_opReferenceStrategyManager)
    {
        s_opReferenceStrategyManager = zorv::OwnerPtr<ITemporaryDimensionReferenceStrategyManager>(
            new TemporaryDimensionReferenceStrategyManager());
    }
    return s_opReferenceStrategyManager.get();
}

// The two own-part flags start as true in the class, which fits the parts made here. The setter is
// not used, so no customised types go to the type container at this point.
TemporaryDimensionReferenceStrategyManager::TemporaryDimensionReferenceStrategyManager()
    : m_opDispatcher(new TemporaryDimensionReferenceStrategyDispatcher()),
      m_opReporterFactory(ITemporaryDimensionReferenceReporterFactory::Get())
{
}

const char* TemporaryDimensionReferenceStrategyManager::ObjectKind() const
{
    return ClassType();
}

void* TemporaryDimensionReferenceStrategyManager::QueryObject(const char* classType) const
{
    if (zorv::IsSameClassType(classType, ClassType()))
    {
        return const_cast<TemporaryDimensionReferenceStrategyManager*>(this);
    }
    if (zorv::IsSameClassType(classType, ITemporaryDimensionReferenceStrategyManager::ClassType()))
    {
        return static_cast<ITemporaryDimensionReferenceStrategyManager*>(
            const_cast<TemporaryDimensionReferenceStrategyManager*>(this));
    }
    return nullptr;
}

void TemporaryDimensionReferenceStrategyManager::SetStrategyDispatcher(
    zorv::OwnerPtr<ITemporaryDimensionReferenceStrategyDispatcher> dispatcher)
{
    // The move comes first: the cast and the type query below read the member, because the
    // parameter no longer holds the dispatcher.
    m_opDispatcher = std::move(dispatcher);
    // Both classes are final: the cast succeeds for the module's own object alone.
    m_ownDispatcher =
        dynamic_cast<TemporaryDimensionReferenceStrategyDispatcher*>(m_opDispatcher.get()) != nullptr;
    // A null dispatcher leaves the customised names of the one before in the container; a
    // dispatcher that brings none clears them.
    if (m_opDispatcher)
    {
        if (ITemporaryDimensionReferenceTypeContainer* pTypeContainer =
                ITemporaryDimensionReferenceTypeContainer::Get())
        {
            pTypeContainer->SetCustomizedReferenceTypes(m_opDispatcher->GetCustomizedReferenceTypes());
        }
    }
}

void TemporaryDimensionReferenceStrategyManager::SetReferenceReporterFactory(
    zorv::OwnerPtr<ITemporaryDimensionReferenceReporterFactory> factory)
{
    m_opReporterFactory = std::move(factory);
    // A null factory casts to null too, so the flag turns false just as it does for a foreign
    // factory.
    m_ownReporterFactory =
        dynamic_cast<TemporaryDimensionReferenceReporterFactory*>(m_opReporterFactory.get()) != nullptr;
}

void TemporaryDimensionReferenceStrategyManager::SetEditorCreator(
    zorv::OwnerPtr<ITemporaryDimensionEditorCreator> editorCreator)
{
    m_opEditorCreator = std::move(editorCreator);
}

// Null until a creator is set, and again once an empty pointer is set. The manager stays the
// owner.
ITemporaryDimensionEditorCreator* TemporaryDimensionReferenceStrategyManager::GetEditorCreator() const
{
    return m_opEditorCreator.get();
}

std::vector<zorv::UniIdentity> TemporaryDimensionReferenceStrategyManager::GetReferenceCategories(
    const std::wstring& strategyName, const zorv::UniIdentity& driveCategory) const
{
    if (!m_opDispatcher)
    {
        return std::vector<zorv::UniIdentity>();
    }
    return m_opDispatcher->GetReferenceCategories(strategyName, driveCategory);
}

zorv::OwnerPtr<ITemporaryDimensionReferenceStrategyGroup>
TemporaryDimensionReferenceStrategyManager::GetStrategyGroup(const zorv::IElement* element) const
{
    // Without a dispatcher the caller gets a real group with no strategies, so HasStrategy can be
    // asked of it.
    if (!m_opDispatcher)
    {
        return ITemporaryDimensionReferenceStrategyGroup::Create();
    }
    return m_opDispatcher->GetStrategyGroup(element);
}

zorv::OwnerPtr<ITemporaryDimensionReferenceStrategyGroup>
TemporaryDimensionReferenceStrategyManager::GetStrategyGroup(const zorv::UniIdentity& category) const
{
    if (!m_opDispatcher)
    {
        return ITemporaryDimensionReferenceStrategyGroup::Create();
    }
    return m_opDispatcher->GetStrategyGroup(category);
}

bool TemporaryDimensionReferenceStrategyManager::NeedToCreateTemporaryDimension(
    const zorv::IModelView* modelView, const zorv::IElement* element) const
{
    if (!m_opDispatcher)
    {
        return false;
    }
    return m_opDispatcher->NeedToCreateTemporaryDimension(modelView, element);
}

zorv::OwnerPtr<ITemporaryDimensionReferenceReporter>
TemporaryDimensionReferenceStrategyManager::GetReferenceReporter(const zorv::UniIdentity& category) const
{
    if (!m_opReporterFactory)
    {
        // There is no neutral reporter as there is a neutral group: callers must test for the
        // empty pointer.
        return zorv::OwnerPtr<ITemporaryDimensionReferenceReporter>();
    }
    return m_opReporterFactory->CreateReferenceReporter(category);
}

} // namespace quil
