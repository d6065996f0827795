#pragma once
// The host's owning pointer: the object plus a deleter bound to the class it was made as, so that
// an object held through an interface without a virtual destructor is still destroyed whole.
//
// Contract: converting moves (OwnerPtr<Derived> into OwnerPtr<Base>) and DynamicCastOwnerPtr keep the
// original deleter.

#include <cstddef>
#include <type_traits>
#include <utility>

namespace zorv
{

namespace detail
{
template <class T> void DeleteAs(void* object)
{
    delete static_cast<T*>(object);
}
} // namespace detail

template <class T> class OwnerPtr
{
public:
    using Deleter = void (*)(void*);

    OwnerPtr() = default;
    OwnerPtr(std::nullptr_t) {}

    // Takes ownership of an object made with new as D; it is deleted as D.
    template <class D, class = std::enable_if_t<std::is_convertible_v<D*, T*>>>
    explicit OwnerPtr(D* object)
        : m_pObject(object), m_pOwned(const_cast<void*>(static_cast<const void*>(object))),
          m_deleter(object ? &detail::DeleteAs<std::remove_cv_t<D>> : nullptr)
    {
    }

    // Takes ownership with an explicit deleter, which receives `owned`.
    OwnerPtr(T* object, void* owned, Deleter deleter) : m_pObject(object), m_pOwned(owned), m_deleter(deleter)
    {
    }

    OwnerPtr(const OwnerPtr&) = delete;
    OwnerPtr& operator=(const OwnerPtr&) = delete;

    OwnerPtr(OwnerPtr&& other) noexcept { Swap(other); }

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    OwnerPtr(OwnerPtr<U>&& other) noexcept
        : m_pObject(other.m_pObject), m_pOwned(other.m_pOwned), m_deleter(other.m_deleter)
    {
        other.m_pObject = nullptr;
        other.m_pOwned = nullptr;
        other.m_deleter = nullptr;
    }

    OwnerPtr& operator=(OwnerPtr&& other) noexcept
    {
        if (this != &other)
        {
            OwnerPtr moved(std::move(other));
            Swap(moved);
        }
        return *this;
    }

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    OwnerPtr& operator=(OwnerPtr<U>&& other) noexcept
    {
        OwnerPtr moved(std::move(other));
        Swap(moved);
        return *this;
    }

    OwnerPtr& operator=(std::nullptr_t)
    {
        reset();
        return *this;
    }

    ~OwnerPtr() { reset(); }

    T* get() const { return m_pObject; }
    T* operator->() const { return m_pObject; }
    T& operator*() const { return *m_pObject; }
    explicit operator bool() const { return m_pObject != nullptr; }

    // Destroys the object with its stored deleter; empty afterwards.
    void reset()
    {
        void* owned = m_pOwned;
        Deleter deleter = m_deleter;
        m_pObject = nullptr;
        m_pOwned = nullptr;
        m_deleter = nullptr;
        if (owned && deleter)
        {
            deleter(owned);
        }
    }

    // Gives up the object and its deleter (for the platform layer only).
    T* release()
    {
        T* object = m_pObject;
        m_pObject = nullptr;
        m_pOwned = nullptr;
        m_deleter = nullptr;
        return object;
    }

    void Swap(OwnerPtr& other) noexcept
    {
        std::swap(m_pObject, other.m_pObject);
        std::swap(m_pOwned, other.m_pOwned);
        std::swap(m_deleter, other.m_deleter);
    }

private:
    template <class U> friend class OwnerPtr;
    template <class U, class S> friend OwnerPtr<U> DynamicCastOwnerPtr(OwnerPtr<S>&& source);
    template <class U, class S> friend OwnerPtr<U> StaticCastOwnerPtr(OwnerPtr<S>&& source);

    T* m_pObject = nullptr;
    void* m_pOwned = nullptr;
    Deleter m_deleter = nullptr;
};

template <class T, class U> bool operator==(const OwnerPtr<T>& a, const OwnerPtr<U>& b)
{
    return a.get() == b.get();
}
template <class T> bool operator==(const OwnerPtr<T>& a, std::nullptr_t)
{
    return !a;
}
template <class T> bool operator!=(const OwnerPtr<T>& a, std::nullptr_t)
{
    return static_cast<bool>(a);
}

// Makes a new T owned by an OwnerPtr<T> whose deleter deletes a T.
template <class T, class... Args> OwnerPtr<T> MakeOwner(Args&&... args)
{
    return OwnerPtr<T>(new T(std::forward<Args>(args)...));
}

// Checked cast that moves ownership and keeps the original deleter. On failure the result is empty
// and `source` still owns the object.
template <class U, class S> OwnerPtr<U> DynamicCastOwnerPtr(OwnerPtr<S>&& source)
{
    U* target = dynamic_cast<U*>(source.m_pObject);
    if (!target)
    {
        return OwnerPtr<U>();
    }
    OwnerPtr<U> result(target, source.m_pOwned, source.m_deleter);
    source.m_pObject = nullptr;
    source.m_pOwned = nullptr;
    source.m_deleter = nullptr;
    return result;
}

// Unchecked cast for a target known to be of class U; keeps the original deleter.
template <class U, class S> OwnerPtr<U> StaticCastOwnerPtr(OwnerPtr<S>&& source)
{
    U* target = static_cast<U*>(source.m_pObject);
    OwnerPtr<U> result(target, source.m_pOwned, source.m_deleter);
    source.m_pObject = nullptr;
    source.m_pOwned = nullptr;
    source.m_deleter = nullptr;
    return result;
}

} // namespace zorv
