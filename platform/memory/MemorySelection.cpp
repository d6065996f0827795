// The process-wide selection.

#include "MemorySelection.h"

#include <utility>

namespace platform
{
namespace memory
{

MemorySelection* MemorySelection::Instance()
{
    // Leaked on purpose: module statics may use it during static destruction.
    static MemorySelection* const s_instance = new MemorySelection();
    return s_instance;
}

void MemorySelection::SetGraphicsNodeReferences(
    std::vector<zorv::OwnerPtr<zorv::IGraphicsNodeReference>> references)
{
    // The previous references are released only after the handlers ran, so a handler never sees them dangle.
    std::vector<zorv::OwnerPtr<zorv::IGraphicsNodeReference>> previous = std::move(m_references);
    m_references = std::move(references);
    zorv::SelectionChangeEventArgs args;
    m_event.Fire(&args);
}

void MemorySelection::ClearSilently()
{
    std::vector<zorv::OwnerPtr<zorv::IGraphicsNodeReference>> previous = std::move(m_references);
    m_references.clear();
}

} // namespace memory
} // namespace platform

zorv::ISelection* zorv::ISelection::Get()
{
    return platform::memory::MemorySelection::Instance();
}
