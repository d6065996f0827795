#pragma once
// The in-memory document manager: the registry of live documents by runtime id and the document event source.

#include "zorv/Model.h"

#include <map>

namespace platform
{
namespace memory
{

class MemoryDocument;

class MemoryDocumentManager final : public zorv::IDocumentManager
{
public:
    // Made on first use and never destroyed.
    static MemoryDocumentManager* Instance();

    // A new runtime id, unique for the life of the process.
    int Register(MemoryDocument* document);
    void Unregister(MemoryDocument* document);

    zorv::IDocument* GetDocumentByRuntimeId(int runtimeId) const override;
    zorv::IDocumentEvent* GetDocumentEvent() override { return &m_documentEvent; }

private:
    MemoryDocumentManager() = default;

    int m_nextRuntimeId = 1;
    std::map<int, MemoryDocument*> m_documents;
    zorv::IDocumentEvent m_documentEvent;
};

} // namespace memory
} // namespace platform
