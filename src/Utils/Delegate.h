#pragma once
// A callback: an object pointer bound to one of its member functions. The loading routine of CGame and every
// widget callback use it. Delegates compare equal when they bind the same member function of the same object.
//
//     CDelegate<bool(const void*)> d = MakeDelegate(this, &CMapManager::PerformSetMap);
//     if (d) d(data);

#include <cstring>
#include <utility>

template <typename Signature> class CDelegate;

template <typename R, typename... Args> class CDelegate<R(Args...)>
{
public:
    CDelegate() = default;

    template <typename T> CDelegate(T* object, R (T::*method)(Args...)) { Bind(object, method); }
    template <typename T> CDelegate(const T* object, R (T::*method)(Args...) const) { Bind(object, method); }

    R operator()(Args... args) const { return mInvoke(mObject, mMethod, std::forward<Args>(args)...); }

    explicit operator bool() const { return mInvoke != nullptr; }

    bool operator==(const CDelegate& o) const
    {
        return mObject == o.mObject && mInvoke == o.mInvoke && std::memcmp(mMethod, o.mMethod, sizeof(mMethod)) == 0;
    }

    void Clear() { *this = CDelegate(); }

private:
    // Member function pointers are two words under the Itanium C++ ABI, whatever the inheritance.
    static constexpr std::size_t METHOD_SIZE = 2 * sizeof(void*);
    using Invoker = R (*)(const void*, const unsigned char*, Args...);

    template <typename Obj, typename Method> void Bind(Obj* object, Method method)
    {
        static_assert(sizeof(Method) <= METHOD_SIZE);
        mObject = object;
        std::memcpy(mMethod, &method, sizeof(Method));
        mInvoke = [](const void* o, const unsigned char* m, Args... args) -> R {
            Method fn;
            std::memcpy(&fn, m, sizeof(Method));
            return (const_cast<Obj*>(static_cast<const Obj*>(o))->*fn)(std::forward<Args>(args)...);
        };
    }

    const void* mObject = nullptr;
    unsigned char mMethod[METHOD_SIZE] = {};
    Invoker mInvoke = nullptr;
};

template <typename T, typename R, typename... Args>
CDelegate<R(Args...)> MakeDelegate(T* object, R (T::*method)(Args...))
{
    return CDelegate<R(Args...)>(object, method);
}

template <typename T, typename R, typename... Args>
CDelegate<R(Args...)> MakeDelegate(const T* object, R (T::*method)(Args...) const)
{
    return CDelegate<R(Args...)>(object, method);
}
