// The process-wide document manager.

#include "MemoryDocumentManager.h"

#include "MemoryElement.h"

namespace platform
{
namespace memory
{

// Maps each live document to the integer id it takes in its constructor and gives up in its
// destructor, and serves the model interface's global lookup from that same single registry.
MemoryDocumentManager* MemoryDocumentManager::Instance()
{
    // Leaked on purpose: module statics use it during static destruction.
    static MemoryDocumentManager* const s_instance = new MemoryDocumentManager();
    return s_instance;
}

int MemoryDocumentManager::Register(MemoryDocument* document)
{
    const int runtimeId = m_nextRuntimeId++;
    m_documents[runtimeId] = document;
    return runtimeId;
}

// Searches by pointer, since the caller passes no id; a document that is not registered leaves the
// map as it is. A freed id is not handed out again.
void MemoryDocumentManager::Unregister(MemoryDocument* document)
{
    for (auto it = m_documents.begin(); it != m_documents.end(); ++it)
    {
        if (it->second == document)
        {
            m_documents.erase(it);
            return;
        }
    }
}

zorv::IDocument* MemoryDocumentManager::GetDocumentByRuntimeId(int runtimeId) const
{
    auto it = m_documents.find(runtimeId);
    return it == m_documents.end() ? nullptr : it->second;
}

} // namespace memory
} // namespace platform

zorv::IDocumentManager* zorv::IDocumentManager::Get()
{
    return platform::memory::MemoryDocumentManager::Instance();
}
