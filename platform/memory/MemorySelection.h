#pragma once
// The in-memory selection.

#include "zorv/Pick.h"

namespace platform
{
namespace memory
{

class MemorySelection final : public zorv::ISelection
{
public:
    // Made on first use and never destroyed.
    static MemorySelection* Instance();

    const std::vector<zorv::OwnerPtr<zorv::IGraphicsNodeReference>>&
    GetGraphicsNodeReferences() const override
    {
        return m_references;
    }
    void
    SetGraphicsNodeReferences(std::vector<zorv::OwnerPtr<zorv::IGraphicsNodeReference>> references) override;
    zorv::ISelectionChangeEvent* GetSelectionChangeEvent() override { return &m_event; }

    // Empties the selection without raising the event.
    void ClearSilently();

private:
    MemorySelection() = default;

    std::vector<zorv::OwnerPtr<zorv::IGraphicsNodeReference>> m_references;
    zorv::ISelectionChangeEvent m_event;
};

} // namespace memory
} // namespace platform
