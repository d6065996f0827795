// Snaps and the global snap settings.

#include "MemorySnap.h"

#include <utility>

namespace platform
{
namespace memory
{

namespace
{

class MemorySnapContext final : public zorv::ISnapContext
{
public:
    explicit MemorySnapContext(const zorv::Vector3d& point) : m_point(point) {}
    zorv::Vector3d GetPoint() const override { return m_point; }

private:
    zorv::Vector3d m_point;
};

class MemorySnap final : public zorv::ISnap
{
public:
    MemorySnap(int snapType, const zorv::Vector3d& snapPoint, const zorv::Vector3d& cursorPoint,
               std::vector<zorv::OwnerPtr<zorv::IGraphicsNodeReference>> snappedNodes, bool hasContext)
        : m_snapType(snapType), m_snapPoint(snapPoint), m_cursorPoint(cursorPoint),
          m_snappedNodes(std::move(snappedNodes)), m_context(cursorPoint), m_hasContext(hasContext)
    {
    }

    int GetSnapType() const override { return m_snapType; }

    zorv::OwnerPtr<zorv::ISnap> Clone() const override
    {
        std::vector<zorv::OwnerPtr<zorv::IGraphicsNodeReference>> nodes;
        nodes.reserve(m_snappedNodes.size());
        for (const auto& node : m_snappedNodes)
        {
            nodes.push_back(node ? node->Clone() : zorv::OwnerPtr<zorv::IGraphicsNodeReference>());
        }
        return zorv::OwnerPtr<zorv::ISnap>(
            new MemorySnap(m_snapType, m_snapPoint, m_cursorPoint, std::move(nodes), m_hasContext));
    }

    const zorv::ISnapContext* GetSnapContext() const override { return m_hasContext ? &m_context : nullptr; }
    zorv::Vector3d GetSnapPoint() const override { return m_snapPoint; }

    // The references held, empty entries left out.
    std::vector<const zorv::IGraphicsNodeReference*> GetSnappedGraphicsNodeReference() const override
    {
        std::vector<const zorv::IGraphicsNodeReference*> nodes;
        for (const auto& node : m_snappedNodes)
        {
            if (node)
            {
                nodes.push_back(node.get());
            }
        }
        return nodes;
    }

private:
    int m_snapType;
    zorv::Vector3d m_snapPoint;
    zorv::Vector3d m_cursorPoint;
    std::vector<zorv::OwnerPtr<zorv::IGraphicsNodeReference>> m_snappedNodes;
    MemorySnapContext m_context;
    bool m_hasContext;
};

} // namespace

MemorySnapSettings* MemorySnapSettings::Instance()
{
    // Leaked on purpose: module statics may use it during static destruction.
    static MemorySnapSettings* const s_instance = new MemorySnapSettings();
    return s_instance;
}

void MemorySnapSettings::Restore()
{
    m_enabled = true;
    m_disabled = false;
    m_increments.clear();
    m_available = true;
}

} // namespace memory
} // namespace platform

namespace zorv
{

OwnerPtr<ISnap> ISnap::Create(int snapType, const Vector3d& snapPoint, const Vector3d& cursorPoint,
                              std::vector<OwnerPtr<IGraphicsNodeReference>> snappedNodes, bool hasContext)
{
    return OwnerPtr<ISnap>(new platform::memory::MemorySnap(snapType, snapPoint, cursorPoint,
                                                            std::move(snappedNodes), hasContext));
}

ISnapSettings* ISnapSettings::GetGlobalSnapSettings()
{
    platform::memory::MemorySnapSettings* settings = platform::memory::MemorySnapSettings::Instance();
    return settings->IsAvailable() ? settings : nullptr;
}

void ISnapSettings::SetGlobalSnapSettingsAvailable(bool available)
{
    platform::memory::MemorySnapSettings::Instance()->SetAvailable(available);
}

} // namespace zorv
