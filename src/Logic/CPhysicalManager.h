#pragma once
// Owner of every live physical, found by unique id. Physicals are made with Create and end with DestroyPhysical
// (or when the manager goes); weak pointers to them turn null then.

#include "Utils/CSingleton.h"

#include <memory>
#include <string>
#include <vector>

class CDetector;
class CPhysical;

class CPhysicalManager : public CSingleton<CPhysicalManager>
{
public:
    CPhysicalManager();
    ~CPhysicalManager() override;

    // A new physical of class T under the id (anonymous when empty); the manager owns it.
    template <typename T> T* Create(const std::wstring& id = L"")
    {
        auto* physical = new T();
        Adopt(physical, id);
        return physical;
    }

    // A new detector under the id (anonymous when empty).
    CDetector* CreateDetector(const std::wstring& id);

    // Every live physical, oldest first.
    const std::vector<std::unique_ptr<CPhysical>>& GetPhysicals() const { return mPhysicals; }

    // The first live physical with that id, or null; an empty id finds nothing.
    CPhysical* GetPhysicalById(const std::wstring& id);
    void DestroyPhysical(CPhysical* physical);

private:
    void Adopt(CPhysical* physical, const std::wstring& id);

    std::vector<std::unique_ptr<CPhysical>> mPhysicals;
};
