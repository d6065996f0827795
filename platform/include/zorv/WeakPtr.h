#pragma once
// Weak references: a WeakReferenceable object expires every WeakPtr to it when it is destroyed.

#include <memory>

namespace zorv
{

class WeakReferenceable
{
public:
    WeakReferenceable() : m_alive(std::make_shared<bool>(true)) {}
    // A copy is a new object with its own identity.
    WeakReferenceable(const WeakReferenceable&) : m_alive(std::make_shared<bool>(true)) {}
    WeakReferenceable& operator=(const WeakReferenceable&) { return *this; }
    virtual ~WeakReferenceable() { *m_alive = false; }

    const std::shared_ptr<bool>& GetAliveFlag() const { return m_alive; }

private:
    std::shared_ptr<bool> m_alive;
};

template <class T> class WeakPtr
{
public:
    WeakPtr() = default;
    WeakPtr(std::nullptr_t) {}
    WeakPtr(T* object)
        : m_pObject(object), m_alive(object ? static_cast<const WeakReferenceable*>(object)->GetAliveFlag()
                                            : std::shared_ptr<bool>())
    {
    }

    // Null once the object is destroyed (or when none was given).
    T* Get() const { return (m_pObject && m_alive && *m_alive) ? m_pObject : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsValid() const { return Get() != nullptr; }
    void Reset()
    {
        m_pObject = nullptr;
        m_alive.reset();
    }

private:
    T* m_pObject = nullptr;
    std::shared_ptr<bool> m_alive;
};

} // namespace zorv
