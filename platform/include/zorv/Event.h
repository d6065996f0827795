#pragma once
// One event source template for every host event.
//
// Contract: handlers are held weakly (expired ones are skipped); the removal of a handler that is not
// held is ignored; duplicates are kept (each registration is called once); handlers are called in
// registration order over a snapshot, so a handler may add or remove handlers during a call.
// H must derive from WeakReferenceable and have On(A*).

#include "zorv/ObjectModel.h"
#include "zorv/WeakPtr.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zorv
{

template <class H, class A> class Event
{
public:
    void AddHandler(H* handler)
    {
        if (handler)
        {
            DropExpired();
            m_handlers.push_back(Entry{handler, WeakPtr<H>(handler)});
        }
    }

    // Removes one live registration of the handler, the earliest; nothing when it is not held. A registration
    // of a destroyed handler never matches, even when a new handler sits at its address.
    void RemoveHandler(H* handler)
    {
        DropExpired();
        for (auto it = m_handlers.begin(); it != m_handlers.end(); ++it)
        {
            if (it->pHandler == handler)
            {
                m_handlers.erase(it);
                return;
            }
        }
    }

    void Fire(A* args)
    {
        std::vector<Entry> snapshot = m_handlers;
        for (const Entry& entry : snapshot)
        {
            if (H* handler = entry.weak.Get())
            {
                handler->On(args);
            }
        }
    }

    // Live registrations, duplicates counted.
    std::size_t HandlerCount() const
    {
        std::size_t count = 0;
        for (const Entry& entry : m_handlers)
        {
            if (entry.weak.Get())
            {
                ++count;
            }
        }
        return count;
    }

    // Live registrations of one handler.
    std::size_t HandlerCount(const H* handler) const
    {
        std::size_t count = 0;
        for (const Entry& entry : m_handlers)
        {
            if (entry.pHandler == handler && entry.weak.Get())
            {
                ++count;
            }
        }
        return count;
    }

private:
    struct Entry
    {
        H* pHandler;
        WeakPtr<H> weak;
    };

    void DropExpired()
    {
        std::vector<Entry> live;
        live.reserve(m_handlers.size());
        for (Entry& entry : m_handlers)
        {
            if (entry.weak.Get())
            {
                live.push_back(std::move(entry));
            }
        }
        m_handlers.swap(live);
    }

    std::vector<Entry> m_handlers;
};

// Base of event arguments that carry an opaque value for the host. Its QueryObject answers its own
// class type, else null.
class IEventArgs : public IObject
{
public:
    ZORV_DECLARE_CLASS_TYPE("zorv::IEventArgs")
    virtual ~IEventArgs() = default;
    const char* ObjectKind() const override { return ClassType(); }
    void* QueryObject(const char* classType) const override
    {
        return IsSameClassType(classType, ClassType()) ? const_cast<IEventArgs*>(this) : nullptr;
    }
    virtual uint64_t GetOpaqueValue() const = 0;
};

} // namespace zorv
