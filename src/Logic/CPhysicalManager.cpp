#include "Logic/CPhysicalManager.h"

#include "Logic/CDetector.h"
#include "Logic/CPhysical.h"

#include <algorithm>
#include <cstdio>

CPhysicalManager::CPhysicalManager()
{
    fprintf(stderr, "CPhysicalManager::CPhysicalManager()\n");
}

CPhysicalManager::~CPhysicalManager()
{
    fprintf(stderr, "CPhysicalManager::~CPhysicalManager()\n");
}

void CPhysicalManager::Adopt(CPhysical* physical, const std::wstring& id)
{
    physical->SetUniqueId(id);
    mPhysicals.emplace_back(physical);
}

CDetector* CPhysicalManager::CreateDetector(const std::wstring& id)
{
    return Create<CDetector>(id);
}

CPhysical* CPhysicalManager::GetPhysicalById(const std::wstring& id)
{
    if (id.empty())
        return nullptr;
    for (const auto& physical : mPhysicals)
        if (physical->GetUniqueId() == id)
            return physical.get();
    return nullptr;
}

void CPhysicalManager::DestroyPhysical(CPhysical* physical)
{
    auto it = std::find_if(mPhysicals.begin(), mPhysicals.end(),
                           [physical](const std::unique_ptr<CPhysical>& p) { return p.get() == physical; });
    if (it != mPhysicals.end())
        mPhysicals.erase(it);
}
