#pragma once
// The host's object model: interned class-type strings and run-time queries of sub-objects.

namespace zorv
{

// Interns class-type names: equal contents give the same stable pointer for the life of the process.
class UniqueString
{
public:
    static const char* Find(const char* name);
};

// Compares two class types by content; null-safe (a null never equals anything, not even another null).
bool IsSameClassType(const char* a, const char* b);

// Base of the host's queryable objects. ObjectKind is the class type of the most derived class;
// QueryObject answers the sub-object of the asked class or interface (the adjusted pointer), or null,
// also for a null class type.
class IObject
{
public:
    virtual const char* ObjectKind() const = 0;
    virtual void* QueryObject(const char* classType) const = 0;

protected:
    ~IObject() = default;
};

// Null-safe downcast through QueryObject.
template <class T, class S> T* Query(S* object)
{
    return object ? static_cast<T*>(object->QueryObject(T::ClassType())) : nullptr;
}

} // namespace zorv

// Declares ClassType() for a class with the interned name given.
#define ZORV_DECLARE_CLASS_TYPE(NAME)                                                                        \
    static const char* ClassType()                                                                           \
    {                                                                                                        \
        static const char* const s_classType = ::zorv::UniqueString::Find(NAME);                             \
        return s_classType;                                                                                  \
    }
